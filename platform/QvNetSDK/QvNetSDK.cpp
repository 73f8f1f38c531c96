#include <QvNetSDK/QvNetSDK.h>

#include <Simulator/Site.h>

#include <cstring>

namespace {

using namespace Simulator;

int Result(const Answer& answer)
{
    Site::LastSdkError() = answer.error;
    return answer.Ok();
}

/// The log shows the size of a buffer and the word in front, where most records state their size.
std::string Describe(const void* buffer, std::uint32_t size)
{
    std::uint32_t firstWord = 0;
    if (size >= sizeof firstWord)
        std::memcpy(&firstWord, buffer, sizeof firstWord);
    return Listed(size, firstWord);
}

Call SdkCall(const char* function, int userId, std::string text, std::uint32_t command, int channel = 0)
{
    return {function, std::to_string(userId), std::move(text), static_cast<int>(command), channel};
}

int ReadRecord(const Call& call, int userId, void* reply, std::uint32_t replySize)
{
    Answer answer = Site::Instance().Serve(call, [&](Network& network) {
        const Record& record = network.LoggedIn(userId).RecordAt(call.command, call.channel);
        if (record.Bytes().size() != replySize)
            throw Refusal{kWrongBufferSize};
        return record.Bytes();
    });
    answer.CopyTo(reply, replySize);
    return Result(answer);
}

} // namespace

int NET_DVR_GetDVRConfig(int userId, std::uint32_t command, int channel, void* reply, std::uint32_t replySize,
                         std::uint32_t* bytesReturned)
{
    const int ok =
        ReadRecord(SdkCall(__func__, userId, Describe(reply, replySize), command, channel), userId, reply, replySize);
    *bytesReturned = ok ? replySize : 0;
    return ok;
}

int NET_DVR_SetDVRConfig(int userId, std::uint32_t command, int channel, const void* input, std::uint32_t inputSize)
{
    constexpr std::uint32_t kSetClock = 432;
    const Call call = SdkCall(__func__, userId, Describe(input, inputSize), command, channel);
    return Result(Site::Instance().Serve(call, [&](Network& network) {
        Device& device = network.LoggedIn(userId);
        if (command != kSetClock)
            throw Refusal{kNotSupported};
        if (inputSize != sizeof(NET_DVR_TIME))
            throw Refusal{kWrongBufferSize};
        std::memcpy(&device.clock.emplace(), input, inputSize);
    }));
}

int NET_DVR_GetDeviceConfig(int userId, std::uint32_t command, std::uint32_t count, const void* condition,
                            std::uint32_t conditionSize, std::uint32_t* /*statusList*/, void* reply,
                            std::uint32_t replySize)
{
    const std::string text =
        Listed(count) + ' ' + Describe(condition, conditionSize) + ' ' + Describe(reply, replySize);
    return ReadRecord(SdkCall(__func__, userId, text, command), userId, reply, replySize);
}

int NET_DVR_GetDeviceAbility(int userId, std::uint32_t abilityType, const void* /*input*/, std::uint32_t /*inputSize*/,
                             void* reply, std::uint32_t replySize)
{
    return ReadRecord(SdkCall(__func__, userId, Describe(reply, replySize), abilityType), userId, reply, replySize);
}

int NET_DVR_StartRemoteConfig(int userId, std::uint32_t command, const void* condition, std::uint32_t conditionSize,
                              QvRemoteCallBack callback, void* user)
{
    std::vector<RemoteReport> reports;
    const Call call = SdkCall(__func__, userId, Describe(condition, conditionSize), command);
    const Answer answer = Site::Instance().Serve(call, [&](Network& network) {
        reports = network.LoggedIn(userId).remoteReports;
        if (reports.empty())
            throw Refusal{kNotSupported};
    });
    return Result(answer) ? Site::Instance().StartRemoteSession(std::move(reports), callback, user) : -1;
}

int NET_DVR_StopRemoteConfig(int handle)
{
    return Result(Site::Instance().Serve({__func__, "", Listed(handle)}, [](Network&) {}));
}

int NET_DVR_GetDVRIPByResolveSvr_EX(const char* serverAddress, std::uint16_t serverPort, const char* name,
                                    std::uint32_t nameLength, const char* serialNumber,
                                    std::uint32_t serialNumberLength, char* address, std::uint32_t* port)
{
    const std::string wantedName(name, nameLength);
    const std::string wantedSerial(serialNumber, serialNumberLength);
    const Call call{__func__, serverAddress + (':' + Listed(serverPort)),
                    "name=" + wantedName + " serial=" + wantedSerial};
    Answer answer = Site::Instance().Serve(call, [&](Network& network) {
        const Device& device = network.Lookup(wantedName, wantedSerial);
        *port = device.port;
        return device.address;
    });
    answer.CopyTo(address, kQvAddressSize);
    return Result(answer);
}

int NET_DVR_GetLastError()
{
    return Site::LastSdkError();
}
