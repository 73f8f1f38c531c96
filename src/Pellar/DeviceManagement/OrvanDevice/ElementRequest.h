#pragma once

#include <Pellar/DeviceManagement/Common/CommonDeviceSDKComm.h>

#include <vector>

namespace pel {

/// The elements of a logged-in device, read again without a new login.
struct PELLAR_API OrvanDeviceElementData {
    /// Reads the six lists, for the user id and the counts of the device's login result. `ipChannelCount` also stands
    /// for the IP alarm inputs; `useZoneConfig` suits a device whose `LoginMode` is 1.
    ///
    /// A count that was a negative int means none. False if a query fails, as one does for a count above 65,535: that
    /// is logged, the pair tells why, and the lists are as they were. The pair is never reset, and a user id of -1 sets
    /// it to (0, 3) even if all goes well. Any thread may call, for any number of devices at once.
    static bool RequestElementData(OrvanDeviceElementData& out, int userId, unsigned int firstChannel,
                                   unsigned int analogChannelCount, unsigned int ipChannelCount,
                                   unsigned int zeroChannelCount, unsigned int localAlarmInputCount,
                                   unsigned int eventAlarmInputCount, unsigned int zoneCount,
                                   unsigned int alarmOutputCount, int unused, int deviceType, bool useZoneConfig);

    std::vector<DeviceSDKComm::ChannelStruct> channels;
    std::vector<DeviceSDKComm::AlarmInputStruct> alarmInputs; ///< Local, event and IP inputs.
    std::vector<DeviceSDKComm::AlarmInputStruct> wirelessAlarmInputs;
    std::vector<DeviceSDKComm::AlarmInputStruct> pirAlarmInputs;
    std::vector<DeviceSDKComm::ZoneStruct> zones;
    std::vector<DeviceSDKComm::AlarmOutputStruct> alarmOutputs;
    int module = 0;
    int code = 0;
};

} // namespace pel
