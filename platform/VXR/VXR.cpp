#include <VXR/VXR.h>

#include <Simulator/Configurations.h>
#include <Simulator/Site.h>

namespace VXR {
namespace {

using namespace Simulator;

thread_local Groundel::Error::ErrorCode lastError;

int Result(const Answer& answer)
{
    if (answer.Ok())
        return 0;
    lastError = {kGatewayModule, answer.error};
    return -1;
}

/// Serves a call to the device of an open session.
template <class Handler>
Answer ServeDevice(const Call& call, const Handler& handler)
{
    return Site::Instance().Serve(call, [&](Network& network) { return handler(network.Connected(call.device)); });
}

template <class Callback>
int Install(const char* function, CallbackSlot<Callback>& slot, Callback callback, void* user)
{
    const Answer answer = Site::Instance().Serve({function, "", callback ? "install" : "remove"}, [](Network&) {});
    if (answer.Ok())
        slot.Install(callback, user);
    return Result(answer);
}

} // namespace

int VXR_Init(struVxrInitParam param)
{
    return Result(Site::Instance().Serve({__func__, "", Listed(param.gatewayMode, param.param1, param.param2)},
                                         [](Network& network) { network.StartGateway(); }));
}

int VXR_UnInit()
{
    return Result(Site::Instance().Serve({__func__}, [](Network& network) { network.StopGateway(); }));
}

int VXR_SetEventCallBack(EventCallBack callback, void* user)
{
    return Install(__func__, Site::Instance().eventCallback, callback, user);
}

int VXR_SetRawEventCallBack(RawEventCallBack callback, void* user)
{
    return Install(__func__, Site::Instance().alarmCallback, callback, user);
}

int VXR_OperateDev(enVxrOperateType operation, const struVxrDevInfo* devices, int count)
{
    int result = 0;
    for (int i = 0; i < count && result == 0; ++i) {
        const Call call{__func__, TextOf(devices[i].indexCode), TextOf(devices[i].connectionString), operation};
        result = Result(Site::Instance().Serve(call, [&](Network& network) {
            if (operation == OPT_ADD)
                network.Connect(call.device, call.text);
            else
                network.Disconnect(call.device);
        }));
    }
    return result;
}

int VXR_OperateSetupAlarm(emSetupAlarm operation, const struVXRSETUPAlarm& target)
{
    return Result(ServeDevice({__func__, TextOf(target.indexCode), "", operation},
                              [&](Device& device) { device.armed = operation == SETUP_ARM; }));
}

int VXR_SetDevTime(const struVxrDevTarget& target, struVxrDevTime time)
{
    const std::string words = Listed(time.lead, time.second, time.minute, time.hour, time.day, time.monthFromZero,
                                     time.yearsSince1900, time.tail[0], time.tail[1], time.tail[2]);
    return Result(ServeDevice({__func__, TextOf(target.indexCode), words}, [&](Device& device) {
        device.clock = {
            time.yearsSince1900 + 1900, time.monthFromZero + 1, time.day, time.hour, time.minute, time.second};
    }));
}

int VXR_QueryDevRunStatus(const struVxrDevTarget& target, struVxrDevRunStatus& status)
{
    return Result(ServeDevice({__func__, TextOf(target.indexCode)}, [&](Device& device) {
        if (device.queriesUntilOnline == 0)
            return;
        --device.queriesUntilOnline;
        status.status = 1;
        status.module = kGatewayModule;
        status.code = kOffline;
    }));
}

int VXR_GetUserId(const struVxrDevTarget& target, long& userId)
{
    const Call call{__func__, TextOf(target.indexCode)};
    return Result(Site::Instance().Serve(call, [&](Network& network) { userId = network.UserIdOf(call.device); }));
}

int VXR_GetDevConfig(const struVxrDevTarget& target, const char* request, char* reply, std::uint32_t replySize,
                     std::uint32_t* replyLength)
{
    const Call call{__func__, TextOf(target.indexCode), request};
    Answer answer = Site::Instance().Serve(
        call, [&](Network& network) { return ReadConfiguration(network, call.device, request); });
    *replyLength = answer.CopyTo(reply, replySize);
    return Result(answer);
}

int VXR_SetDevConfig(const struVxrDevTarget& target, const char* document)
{
    return Result(ServeDevice({__func__, TextOf(target.indexCode), document},
                              [&](Device& device) { WriteConfiguration(device, document); }));
}

Groundel::Error::ErrorCode VXR_GetLastError()
{
    return lastError;
}

} // namespace VXR
