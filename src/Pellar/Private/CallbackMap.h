#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pel {

/// A call that a stop waits for, of a host's callback or of the gateway into the library, on this thread for as long as
/// it runs. The calls on a thread nest when a callback asks for the replay, or when the gateway delivers on the thread
/// of a request.
class CallbackFrame {
public:
    explicit CallbackFrame(const void* callee) : callee(callee), below(top) { top = this; }
    CallbackFrame(const CallbackFrame&) = delete;
    CallbackFrame& operator=(const CallbackFrame&) = delete;
    ~CallbackFrame() { top = below; }

    /// Whether this thread runs inside such a call.
    static bool InCallback() { return top != nullptr; }

    /// How many calls of `callee` this thread runs.
    static int CallsHere(const void* callee);

private:
    static thread_local const CallbackFrame* top;

    const void* callee;
    const CallbackFrame* below;
};

/// Lets calls through while it is open. Closing it lets no new one through, and waits for those that it has.
class CallGate {
public:
    explicit CallGate(bool open) : open(open) {}
    CallGate(const CallGate&) = delete;
    CallGate& operator=(const CallGate&) = delete;

    /// Counts a call for as long as it lasts; true if the gate let it through.
    class Pass {
    public:
        explicit Pass(CallGate& gate) : gate(gate)
        {
            ++gate.calls;
            through = gate.open;
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        ~Pass()
        {
            --gate.calls;
            if (!gate.open) {
                {
                    const std::lock_guard lock(gate.mutex);
                }
                gate.passed.notify_all();
            }
        }

        explicit operator bool() const { return through; }

    private:
        CallGate& gate;
        bool through = false;
    };

    void Open() { open = true; }

    /// From its start no call is let through. Returns once no more than `waived` of those let through still run: the
    /// ones on the closing thread, which it cannot wait for.
    void CloseAndWait(int waived = 0)
    {
        open = false;
        std::unique_lock lock(mutex);
        passed.wait(lock, [&] { return calls <= waived; });
    }

private:
    /// Counted before `open` is read, and `open` cleared before they are counted, so that a close either sees a call
    /// or the call sees the close.
    std::atomic<int> calls{0};
    std::atomic<bool> open;
    std::mutex mutex;
    std::condition_variable passed;
};

/// The host's callbacks of one kind, each with its user pointer, called in the order of their addresses. Nothing here
/// waits for a callback except a removal, and that only for the calls of the callback that it removes: so a slow
/// callback holds up no other, and a callback may change the callbacks of either kind.
template <class Callback>
class CallbackMap {
public:
    /// Null is ignored, and a callback that is registered already keeps its first user pointer. Events that are being
    /// dispatched while it registers may or may not reach it.
    void Register(Callback callback, void* user)
    {
        if (!callback)
            return;
        const std::lock_guard lock(mutex);
        const auto at = std::lower_bound(entries->begin(), entries->end(), callback, ByAddress());
        if (at != entries->end() && (*at)->callback == callback)
            return;
        auto next = std::make_shared<Entries>(entries->begin(), at);
        next->push_back(std::make_shared<Entry>(callback, user));
        next->insert(next->end(), at, entries->end());
        entries = std::move(next);
    }

    /// From its start the callback begins no new call. Returns once none runs any more, but for those on the calling
    /// thread, which it cannot wait for.
    void UnRegister(Callback callback)
    {
        std::shared_ptr<Entry> removed;
        {
            const std::lock_guard lock(mutex);
            const auto at = std::lower_bound(entries->begin(), entries->end(), callback, ByAddress());
            if (at == entries->end() || (*at)->callback != callback)
                return;
            removed = *at;
            auto next = std::make_shared<Entries>(entries->begin(), at);
            next->insert(next->end(), std::next(at), entries->end());
            entries = std::move(next);
        }
        removed->gate.CloseAndWait(CallbackFrame::CallsHere(removed.get()));
    }

    template <class... Arguments>
    void Dispatch(Arguments... arguments)
    {
        const std::shared_ptr<const Entries> current = Current();
        for (const std::shared_ptr<Entry>& entry : *current) {
            if (const CallGate::Pass pass(entry->gate); pass) {
                const CallbackFrame frame(entry.get());
                entry->callback(arguments..., entry->user);
            }
        }
    }

private:
    struct Entry {
        Entry(Callback callback, void* user) : callback(callback), user(user) {}

        const Callback callback;
        void* const user;
        CallGate gate{true}; ///< Closed by the removal.
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    struct ByAddress {
        bool operator()(const std::shared_ptr<Entry>& entry, Callback callback) const
        {
            return std::less<>()(entry->callback, callback);
        }
    };

    std::shared_ptr<const Entries> Current()
    {
        const std::lock_guard lock(mutex);
        return entries;
    }

    /// Replaced, never changed, so that a dispatch goes on through the list that it took.
    std::shared_ptr<const Entries> entries = std::make_shared<const Entries>();
    std::mutex mutex;
};

} // namespace pel
