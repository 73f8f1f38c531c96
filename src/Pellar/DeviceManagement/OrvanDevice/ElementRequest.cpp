#include <Pellar/DeviceManagement/OrvanDevice/ElementRequest.h>

#include <Pellar/DeviceManagement/Common/DeviceAblityMgr.h>
#include <Pellar/DeviceManagement/Common/Private/ElementQueries.h>
#include <Pellar/DeviceManagement/Common/Private/ErrorPairs.h>
#include <Pellar/Private/Log.h>

namespace pel {

bool OrvanDeviceElementData::RequestElementData(OrvanDeviceElementData& out, int userId, unsigned int firstChannel,
                                                unsigned int analogChannelCount, unsigned int ipChannelCount,
                                                unsigned int zeroChannelCount, unsigned int localAlarmInputCount,
                                                unsigned int eventAlarmInputCount, unsigned int zoneCount,
                                                unsigned int alarmOutputCount, int /*unused*/, int deviceType,
                                                bool useZoneConfig)
{
    const auto failed = [&](const char* query, const char* userLabel) {
        PELLAR_LOG(Warn, "[pel]", "Failed to %s, error code: %d, %s: %d", query, out.code, userLabel, userId);
        return false;
    };
    if (userId == kNoUser)
        SetError(out, kInvalidArgument);

    // These come from the login result's ints, where a device may have left a negative one.
    for (unsigned int* count : {&analogChannelCount, &ipChannelCount, &zeroChannelCount, &localAlarmInputCount,
                                &eventAlarmInputCount, &zoneCount, &alarmOutputCount})
        *count = utils::ToCount(static_cast<int>(*count));

    const auto type = static_cast<unsigned short>(deviceType);
    OrvanDeviceElementData found;
    unsigned int firstIpChannel = 0;
    if (!utils::IsNoChannelDevice(type) &&
        !utils::GetChannelFromNetSDK(found.channels, firstIpChannel, out.module, out.code, userId, firstChannel,
                                     analogChannelCount, ipChannelCount, zeroChannelCount))
        return failed("GetChannelFromNetSDK", "UserID");

    if (!utils::GetAlarmInputFromNetSDK(found.alarmInputs, found.wirelessAlarmInputs, found.pirAlarmInputs, out.module,
                                        out.code, localAlarmInputCount, eventAlarmInputCount, ipChannelCount, zoneCount,
                                        userId))
        return failed("GetAlarmInputFromNetSDK", "UserID");

    if (!utils::GetRegoinFromNetSDK(found.zones, out.module, out.code, zoneCount, userId, useZoneConfig))
        return failed("GetRegoinFromNetSDK", "userID");

    const CDeviceAbilityMgr& types = CDeviceAbilityMgr::Instance();
    if (types.IsAccessControlDevice(type) || types.IsAlarmDevice(type)) {
        if (!utils::GetAlarmOutputFromNetSDK(found.alarmOutputs, out.module, out.code, alarmOutputCount, userId))
            return failed("GetAlarmOutputFromNetSDK", "userID");
    } else if (types.IsEncodeDevice(type) || types.IsDecoderDevice(type)) {
        if (!utils::GetAlarmOutputFromNetSDKEx(found.alarmOutputs, out.module, out.code, alarmOutputCount, userId))
            return failed("GetAlarmOutputFromNetSDKEx", "userID");
    }

    SetError(found, {out.module, out.code});
    out = std::move(found);
    return true;
}

} // namespace pel
