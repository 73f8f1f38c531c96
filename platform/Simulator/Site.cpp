#include <Simulator/Site.h>

#include <chrono>
#include <cstring>
#include <utility>

namespace Simulator {
namespace {

bool Matches(const CallPattern& pattern, const Call& call)
{
    return (pattern.function.empty() || pattern.function == call.function) &&
           pattern.command.value_or(call.command) == call.command &&
           pattern.channel.value_or(call.channel) == call.channel;
}

void Attach(std::optional<std::string>& picture, char*& data, std::uint32_t& length)
{
    if (!picture)
        return;
    data = picture->data();
    length = static_cast<std::uint32_t>(picture->size());
}

void Deliver(const RemoteReport& report, QvRemoteCallBack callback, void* user)
{
    const std::string& bytes = report.record.Bytes();
    callback(report.type, bytes.empty() ? nullptr : bytes.data(), static_cast<std::uint32_t>(bytes.size()), user);
}

} // namespace

std::uint32_t Answer::CopyTo(void* buffer, std::uint32_t size)
{
    if (bytes.size() > size)
        *this = {kWrongBufferSize, {}};
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<std::uint32_t>(bytes.size());
}

Event::Event(std::string_view guid, std::string_view device, std::string_view description)
{
    guid.copy(info.Guid, sizeof info.Guid);
    device.copy(info.DevIndexCode, sizeof info.DevIndexCode);
    description.copy(info.Desc, sizeof info.Desc);
}

Site& Site::Instance()
{
    static Site site;
    return site;
}

void Site::Reset()
{
    WaitForDelivery();
    eventCallback.Install(nullptr, nullptr);
    alarmCallback.Install(nullptr, nullptr);
    const std::lock_guard lock(mutex);
    network = {};
    faults.clear();
    calls.reset();
}

void Site::Add(Device device)
{
    const std::lock_guard lock(mutex);
    const std::string name = device.name;
    network.devices.insert_or_assign(name, std::move(device));
}

void Site::Fail(CallPattern pattern, int error)
{
    const std::lock_guard lock(mutex);
    faults.emplace_front(std::move(pattern), Answer{error, {}});
}

void Site::Substitute(CallPattern pattern, std::string reply)
{
    const std::lock_guard lock(mutex);
    faults.emplace_front(std::move(pattern), Answer{0, std::move(reply)});
}

void Site::ClearFaults()
{
    const std::lock_guard lock(mutex);
    faults.clear();
}

void Site::LogCalls()
{
    const std::lock_guard lock(mutex);
    calls.emplace();
}

std::vector<Call> Site::Calls(const CallPattern& pattern)
{
    const std::lock_guard lock(mutex);
    std::vector<Call> matching;
    if (calls)
        std::copy_if(calls->begin(), calls->end(), std::back_inserter(matching),
                     [&](const Call& call) { return Matches(pattern, call); });
    return matching;
}

void Site::Raise(const Event& event)
{
    Raise(1, [event](int) { return event; });
}

void Site::Raise(int count, std::function<Event(int number)> make)
{
    RunOnNewThread([this, count, make = std::move(make)] {
        for (int number = 0; number < count; ++number) {
            Event event = make(number);
            Attach(event.picture, event.info.PicData, event.info.PicDataLen);
            Attach(event.idCardPicture, event.info.IDCardPicData, event.info.IDCardPicDataLen);
            eventCallback.Deliver(&event.info, event.extra ? event.extra->c_str() : nullptr);
        }
    });
}

void Site::RaiseAlarm(long command, void* alarmer, std::string info)
{
    RunOnNewThread([this, command, alarmer, info = std::move(info)]() mutable {
        alarmCallback.Deliver(command, alarmer, info.data(), info.size());
    });
}

void Site::WaitForDelivery()
{
    std::unique_lock lock(mutex);
    auto running = std::exchange(threads, {});
    lock.unlock();
    for (auto& thread : running)
        thread.get();
}

void Site::RepeatRemoteCallback(const RemoteReport& report)
{
    std::unique_lock lock(mutex);
    const auto [callback, user] = newestRemoteSession;
    lock.unlock();
    if (callback)
        Deliver(report, callback, user);
}

int Site::StartRemoteSession(std::vector<RemoteReport> reports, QvRemoteCallBack callback, void* user)
{
    RunOnNewThread([reports = std::move(reports), callback, user] {
        for (const RemoteReport& report : reports)
            Deliver(report, callback, user);
    });
    const std::lock_guard lock(mutex);
    newestRemoteSession = {callback, user};
    return nextRemoteHandle++;
}

int& Site::LastSdkError()
{
    thread_local int error = 0;
    return error;
}

const Answer* Site::Intercept(const Call& call)
{
    if (calls)
        calls->push_back(call);
    for (const auto& [pattern, answer] : faults) {
        if (Matches(pattern, call))
            return &answer;
    }
    return nullptr;
}

void Site::RunOnNewThread(std::function<void()> work)
{
    const std::lock_guard lock(mutex);
    threads.remove_if([](const std::future<void>& thread) {
        return thread.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    threads.push_back(std::async(std::launch::async, std::move(work)));
}

} // namespace Simulator
