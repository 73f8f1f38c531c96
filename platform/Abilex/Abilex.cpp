/*
 * Answers capability queries from the simulated site instead of a real device. Each public method
 * hands its own name, the user id and its further arguments to Query, which has the site serve the
 * call and copies the record that the logged-in device offers. The type of the output picks the
 * record. The name comes from __func__, so renaming a method also changes the call that the site
 * sees, and with it the faults that match.
 */
#include <Abilex/Abilex.h>

#include <Simulator/Site.h>

namespace Abilex {
namespace {

using namespace Simulator;

/// The call's text lists the query's further arguments.
template <class Capability, class... Arguments>
bool Query(const char* function, Capability& out, std::uint32_t& error, int userId, Arguments... arguments)
{
    // GetWallAbility for user 3, wall 1 and channel 2 arrives as "GetWallAbility", "3" and the
    // list of 1 and 2. The further arguments only describe the call: the lambda copies the same
    // record whatever they are.
    const Answer answer =
        Site::Instance().Serve({function, std::to_string(userId), Listed(arguments...)},
                               [&](Network& network) { out = network.LoggedIn(userId).Offered<Capability>(); });
    // Runs on failure only, so after a success both the caller's error and the SDK's last error
    // keep their old values.
    if (!answer.Ok())
        error = Site::LastSdkError() = answer.error;
    return answer.Ok();
}

} // namespace

bool BasicCapability::GetBasicCapability(BasicCapability& out, std::uint32_t& error, int userId)
{
    return Query(__func__, out, error, userId);
}

bool DeviceCap::GetDeviceCapability(DeviceCap& out, std::uint32_t& error, int userId)
{
    return Query(__func__, out, error, userId);
}

bool AlarmAbility::GetAlarmAbility(AlarmAbility& out, std::uint32_t& error, int userId, int channel)
{
    return Query(__func__, out, error, userId, channel);
}

bool AlarmHostAbility::GetAlarmHostAbility(AlarmHostAbility& out, std::uint32_t& error, int userId, bool isLoginMode1)
{
    return Query(__func__, out, error, userId, isLoginMode1);
}

bool JsonConfigApp::GetAlarmHostZoneConfiguration(AlarmHostZoneConfig& out, std::uint32_t& error, int userId)
{
    return Query(__func__, out, error, userId);
}

bool DecoderAbility::GetDecoderAbility(DecoderAbility& out, std::uint32_t& error, int userId)
{
    return Query(__func__, out, error, userId);
}

bool WallAbility::GetWallAbility(WallAbility& out, std::uint32_t& error, int userId, int wall, int channel)
{
    return Query(__func__, out, error, userId, wall, channel);
}

bool ClusterCapability::GetClusterCap(ClusterCapability& out, std::uint32_t& error, int userId)
{
    return Query(__func__, out, error, userId);
}

bool ManualClickThermCap::GetManualClickThermCapability(ManualClickThermCap& out, std::uint32_t& error, int userId,
                                                        int channel)
{
    return Query(__func__, out, error, userId, channel);
}

bool IntercomNoticeVideoAbility::GetNoticeVideoCapability(IntercomNoticeVideoAbility& out, std::uint32_t& error,
                                                          int userId, int channel)
{
    return Query(__func__, out, error, userId, channel);
}

bool VideoIntercomCapAbility::GetVideoIntercomCapability(VideoIntercomCapAbility& out, std::uint32_t& error, int userId,
                                                         int channel)
{
    return Query(__func__, out, error, userId, channel);
}

bool AlarmForHelpAbility::GetAlarmForHelpAbility(AlarmForHelpAbility& out, std::uint32_t error, int userId, int channel)
{
    // Query sets only this method's copy of the error, but the number can still be found in
    // Site::LastSdkError().
    return Query(__func__, out, error, userId, channel);
}

bool AudioVideoCompressInfo::GetAudioVideoCompressInfo(AudioVideoCompressInfo& out, std::uint32_t& error, int userId,
                                                       int audioChannel, int talkChannel, int videoChannel)
{
    return Query(__func__, out, error, userId, audioChannel, talkChannel, videoChannel);
}

} // namespace Abilex
