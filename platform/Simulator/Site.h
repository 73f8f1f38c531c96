#pragma once

#include <Simulator/Network.h>
#include <VXR/VXR.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <list>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

/// An in-process site of devices behind the gateway, the network SDK, the capability parser and the cloud client.
namespace Simulator {

/// A call that reached one of the four libraries.
struct Call {
    std::string function;
    std::string device = {}; ///< The index code, or the user id in decimal.
    std::string text = {};   ///< The document or connection string, else the other arguments of interest.
    int command = 0;         ///< The command or operation.
    int channel = 0;
};

/// Picks out calls. What is left empty matches everything.
struct CallPattern {
    std::string function;
    std::optional<int> command = {};
    std::optional<int> channel = {};
};

struct PLATFORM_API Answer {
    int error = 0;
    std::string bytes;

    bool Ok() const { return error == 0; }

    /// Copies the bytes and returns their number. If they do not fit, the answer turns into a failure.
    std::uint32_t CopyTo(void* buffer, std::uint32_t size);
};

/// A device event, with the texts and pictures that its record points to.
struct PLATFORM_API Event {
    Event(std::string_view guid, std::string_view device, std::string_view description);

    VXR::struVxrEventInfo info{};
    std::optional<std::string> picture;
    std::optional<std::string> idCardPicture;
    std::optional<std::string> extra;
};

/// A callback of the gateway with its user pointer.
template <class Callback>
class CallbackSlot {
public:
    /// Waits for the running calls of the callback that it replaces.
    void Install(Callback callback, void* user)
    {
        const std::lock_guard lock(mutex);
        installed = {callback, user};
    }

    std::pair<Callback, void*> Installed()
    {
        const std::shared_lock lock(mutex);
        return installed;
    }

    template <class... Arguments>
    void Deliver(Arguments... arguments)
    {
        const std::shared_lock lock(mutex);
        if (installed.first)
            installed.first(arguments..., installed.second);
    }

private:
    std::shared_mutex mutex;
    std::pair<Callback, void*> installed{};
};

/// The one site of the process. Any thread may call any member.
class PLATFORM_API Site {
public:
    static Site& Instance();

    /// Waits for running deliveries, then forgets devices, sessions, callbacks, faults and calls.
    void Reset();

    /// Adds a device, in place of any of that name.
    void Add(Device device);

    /// Runs `action` on the network under the site's lock, and returns a copy of its result.
    template <class Action>
    auto With(const Action& action)
    {
        const std::lock_guard lock(mutex);
        return action(network);
    }

    /// From now on the matching calls fail with `error`. Of several faults that match, the newest holds.
    void Fail(CallPattern pattern, int error);

    /// From now on the matching calls succeed without reaching a device, and return `reply` if they return bytes.
    void Substitute(CallPattern pattern, std::string reply);

    void ClearFaults();

    /// Starts a new log of calls. Without this, none are kept.
    void LogCalls();
    std::vector<Call> Calls(const CallPattern& pattern = {});

    /// Each delivers on a new gateway thread, and returns at once.
    void Raise(const Event& event);
    void Raise(int count, std::function<Event(int number)> make);
    void RaiseAlarm(long command, void* alarmer, std::string info);

    /// Waits until all that has been raised or started is delivered.
    void WaitForDelivery();

    /// Calls the callback of the newest remote-configuration session again, as a late SDK would.
    void RepeatRemoteCallback(const RemoteReport& report);

    // The rest serves the four libraries.

    /// Logs the call and answers it: by a fault if one matches, else by `handler`, which takes the `Network`, may
    /// return the reply's bytes and may throw a `Refusal`. Then waits as long as the device that the handler reached
    /// takes to answer, with the site unlocked.
    template <class Handler>
    Answer Serve(const Call& call, const Handler& handler)
    {
        std::chrono::milliseconds delay{0};
        const Answer answer = [&] {
            const std::lock_guard lock(mutex);
            if (const Answer* fault = Intercept(call))
                return *fault;
            network.TakeAnswerDelay();
            const Answer served = Run(handler);
            delay = network.TakeAnswerDelay();
            return served;
        }();
        std::this_thread::sleep_for(delay);
        return answer;
    }

    /// Delivers the reports on a thread of their own, and returns the session's handle.
    int StartRemoteSession(std::vector<RemoteReport> reports, QvRemoteCallBack callback, void* user);

    /// The calling thread's last network-SDK error. The capability parser works through the SDK and shares it.
    static int& LastSdkError();

    CallbackSlot<VXR::EventCallBack> eventCallback;
    CallbackSlot<VXR::RawEventCallBack> alarmCallback;

private:
    template <class Handler>
    Answer Run(const Handler& handler)
    {
        try {
            if constexpr (std::is_void_v<decltype(handler(network))>) {
                handler(network);
                return {};
            } else {
                return {0, handler(network)};
            }
        } catch (const Refusal& refusal) {
            return {refusal.code, {}};
        }
    }

    const Answer* Intercept(const Call& call);
    void RunOnNewThread(std::function<void()> work);

    std::mutex mutex;
    Network network;
    std::list<std::pair<CallPattern, Answer>> faults;
    std::optional<std::vector<Call>> calls;
    std::pair<QvRemoteCallBack, void*> newestRemoteSession{};
    int nextRemoteHandle = 0;
    // Last, so that the threads end before what they use is destroyed.
    std::list<std::future<void>> threads;
};

/// The text in a field that need not end in a NUL.
template <std::size_t Size>
std::string TextOf(const char (&field)[Size])
{
    return {field, std::find(field, field + Size, '\0')};
}

/// The numbers in decimal with blanks between them.
template <class... Number>
std::string Listed(Number... numbers)
{
    std::string text;
    ((text += (text.empty() ? "" : " ") + std::to_string(numbers)), ...);
    return text;
}

} // namespace Simulator
