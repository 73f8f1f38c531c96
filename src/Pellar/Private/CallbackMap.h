#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pel {

/// A call of a host's callback on this thread, for as long as it runs. The calls on a thread nest when a callback
/// asks for the replay, or when the gateway delivers on the thread of a request.
class CallbackFrame {
public:
    explicit CallbackFrame(const void* callee) : callee(callee), below(top) { top = this; }
    CallbackFrame(const CallbackFrame&) = delete;
    CallbackFrame& operator=(const CallbackFrame&) = delete;
    ~CallbackFrame() { top = below; }

    /// Whether this thread runs inside a callback of the host.
    static bool InCallback() { return top != nullptr; }

    /// How many calls of `callee` this thread runs.
    static int CallsHere(const void* callee);

private:
    static thread_local const CallbackFrame* top;

    const void* callee;
    const CallbackFrame* below;
};

/// The gateway's calls of the library's own callbacks. They are let in while the gateway is started, and a stop waits
/// for those let in, whether the gateway waits for its running calls when its callbacks are removed or not.
class GatewayCalls {
public:
    /// Counts a call for as long as it lasts. It is let in while the gateway is started.
    class Call {
    public:
        explicit Call(GatewayCalls& calls) : calls(calls)
        {
            ++calls.running;
            admitted = calls.open;
        }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        ~Call()
        {
            if (--calls.running == 0 && !calls.open) {
                {
                    const std::lock_guard lock(calls.mutex);
                }
                calls.ended.notify_all();
            }
        }

        explicit operator bool() const { return admitted; }

    private:
        GatewayCalls& calls;
        bool admitted = false;
    };

    void Open() { open = true; }

    /// From its start no call is let in. Returns once none runs any more.
    void CloseAndWait()
    {
        open = false;
        std::unique_lock lock(mutex);
        ended.wait(lock, [&] { return running == 0; });
    }

private:
    /// Counted before `open` is read, and `open` cleared before they are counted, so that a stop either sees a call or
    /// the call sees the stop.
    std::atomic<int> running{0};
    std::atomic<bool> open{false};
    std::mutex mutex;
    std::condition_variable ended;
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
        std::unique_lock lock(mutex);
        const auto at = std::lower_bound(entries->begin(), entries->end(), callback, ByAddress());
        if (at == entries->end() || (*at)->callback != callback)
            return;
        const std::shared_ptr<Entry> removed = *at;
        removed->removed = true;
        auto next = std::make_shared<Entries>(entries->begin(), at);
        next->insert(next->end(), std::next(at), entries->end());
        entries = std::move(next);

        const int here = CallbackFrame::CallsHere(removed.get());
        returned.wait(lock, [&] { return removed->calls <= here; });
    }

    template <class... Arguments>
    void Dispatch(Arguments... arguments)
    {
        const std::shared_ptr<const Entries> current = Current();
        for (const std::shared_ptr<Entry>& entry : *current) {
            const Call call(*this, *entry);
            if (!entry->removed) {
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
        /// Counted before `removed` is read, and `removed` set before they are counted, so that a removal either sees
        /// a call or the call sees the removal.
        std::atomic<int> calls{0};
        std::atomic<bool> removed{false};
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    struct ByAddress {
        bool operator()(const std::shared_ptr<Entry>& entry, Callback callback) const
        {
            return std::less<>()(entry->callback, callback);
        }
    };

    /// Counts a call, or a look at the entry, while it lasts.
    class Call {
    public:
        Call(CallbackMap& map, Entry& entry) : map(map), entry(entry) { ++entry.calls; }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        ~Call()
        {
            --entry.calls;
            if (entry.removed) {
                {
                    const std::lock_guard lock(map.mutex);
                }
                map.returned.notify_all();
            }
        }

    private:
        CallbackMap& map;
        Entry& entry;
    };

    std::shared_ptr<const Entries> Current()
    {
        const std::lock_guard lock(mutex);
        return entries;
    }

    /// Replaced, never changed, so that a dispatch goes on through the list that it took.
    std::shared_ptr<const Entries> entries = std::make_shared<const Entries>();
    std::mutex mutex;
    std::condition_variable returned;
};

} // namespace pel
