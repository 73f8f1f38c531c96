#pragma once

#include <Pellar/DeviceManagement/Common/Private/RecordView.h>

// The network SDK's commands and the layouts of their records, in bytes. Offsets that follow a table count from the
// start of one of its entries. `kCall` is how a failure of the command is named in the log.
namespace pel {

/// The channel argument of a command that is about no channel.
inline constexpr unsigned int kWholeDevice = 0xFFFFFFFF;

/// Errors that tell that an element is not there.
inline constexpr int kSdkNoSuchOutput = 16, kSdkNotSupported = 23;

/// One group of 64 analog and 64 IP channels. The channel argument is the group's number.
struct ChannelGroupRecord {
    static constexpr std::uint32_t kCommand = 1062;
    static constexpr const char* kCall = "NET_DVR_GetDVRConfig(NET_DVR_GET_IPPARACFG_V40)";
    static constexpr unsigned int kChannels = 64;
    static constexpr std::size_t kSize = 50792, kFirstIpChannel = 16, kAnalogEnabled = 20;
    static constexpr RecordTable kStreams{19028, 496, kChannels};
    static constexpr std::size_t kStreamType = 0, kOnline = 4, kDeviceIdLow = 5, kWideDeviceId = 6, kDeviceIdHigh = 7;
};

struct ZeroChannelRecord {
    static constexpr std::uint32_t kCommand = 1102;
    static constexpr std::size_t kSize = 48, kEnabled = 4;
};

struct IpAlarmInputsRecord {
    static constexpr std::uint32_t kCommand = 6183;
    static constexpr const char* kCall = "NET_DVR_GetDVRConfig(NET_DVR_GET_IPALARMINCFG_V40)";
    static constexpr std::size_t kSize = 164104;
    static constexpr RecordTable kInputs{8, 40, 128};
    static constexpr std::size_t kDeviceId = 0;
};

struct AuxAlarmRecord {
    static constexpr std::uint32_t kCommand = 3209;
    static constexpr const char* kCall = "NET_DVR_GetDVRConfig(NET_IPC_GET_AUX_ALARMCFG)";
    static constexpr std::size_t kSize = 15332;
    static constexpr RecordTable kAlarms{4, 1908, 8};
    static constexpr std::size_t kType = 0;
    static constexpr int kWirelessGroup = 2, kPir = 3;
    static constexpr RecordTable kWirelessInputs{37, 232, 8};
    static constexpr std::size_t kNumber = 0;
};

struct ZoneRecord {
    static constexpr std::uint32_t kCommand = 1201;
    static constexpr const char* kCall = "NET_DVR_GetDVRConfig(NET_DVR_GET_ALARMIN_PARAM)";
    static constexpr std::size_t kSize = 1268, kName = 4, kPartition = 678;
};

struct PartitionRecord {
    static constexpr std::uint32_t kCommand = 2030;
    static constexpr const char* kCall = "NET_DVR_GetDVRConfig(NET_DVR_GET_ALARMHOST_SUBSYSTEM_CFG_EX)";
    static constexpr std::size_t kSize = 848;
};

/// An output of an alarm host or an access controller.
struct HostOutputRecord {
    static constexpr std::uint32_t kCommand = 1185;
    static constexpr const char* kCall = "NET_DVR_GetDVRConfig(NET_DVR_GET_ALARMOUT_PARAM)";
    static constexpr std::size_t kSize = 612, kName = 4;
};

/// An alarm output of an encoder or a decoder.
struct VideoDeviceOutputRecord {
    static constexpr std::uint32_t kCommand = 1026;
    static constexpr const char* kCall = "NET_DVR_GetDVRConfig(NET_DVR_GET_ALARMOUTCFG_V30)";
    static constexpr std::size_t kSize = 280, kName = 4;
};

struct IpAlarmOutputsRecord {
    static constexpr std::uint32_t kCommand = 6185;
    static constexpr std::size_t kSize = 164104, kCount = 4;
    static constexpr RecordTable kOutputs{8, 40, 4096};
    static constexpr std::size_t kDeviceId = 0;
};

struct DeviceConfigRecord {
    static constexpr std::uint32_t kCommand = 1100;
    static constexpr const char* kCall = "NET_DVR_GetDVRConfig(NET_DVR_GET_DEVICECFG_V40)";
    static constexpr std::size_t kSize = 180, kLoopRecording = 40, kVersion = 92, kBuildDate = 96;
};

struct BaseMapRecord {
    static constexpr std::uint32_t kCommand = 9127;
    static constexpr std::size_t kSize = 68, kName = 4, kNameWidth = 64;
};

struct VirtualLedRecord {
    static constexpr std::uint32_t kCommand = 1739;
    static constexpr std::size_t kSize = 684;

    /// The channel argument holds the wall in its top byte and the LED in its low half.
    static constexpr unsigned int ChannelOf(unsigned int id) { return (id & 0xFFFF) | 1U << 24; }
};

struct GroupedOutputsAbility {
    static constexpr std::uint32_t kCommand = 624;
    static constexpr std::size_t kSize = 4032, kGroupCount = 4, kNumberOffset = 5;
    static constexpr RecordTable kGroups{8, 660, 6};
    static constexpr std::size_t kType = 0, kOutputCount = 2, kFirstOutput = 4;
};

struct DecoderOutputsAbility {
    static constexpr std::uint32_t kCommand = 608;
    static constexpr const char* kCall = "NET_DVR_GetDeviceAbility(MATRIXDECODER_ABILITY_V41)";
    static constexpr std::size_t kSize = 1184;
    static constexpr RecordTable kGroups{12, 132, 4};
    static constexpr std::size_t kOutputCount = 0, kFirstOutput = 1;
    static constexpr int kKindOfGroup[] = {1, 0, 2, 3};
};

struct HttpRecord {
    static constexpr std::uint32_t kCommand = 6111;
    static constexpr std::size_t kSize = 360, kFlag = 4, kPort = 154;
};

struct WorkStateRecord {
    static constexpr std::uint32_t kCommand = 6189, kClusterCommand = 6200;
    static constexpr std::size_t kSize = 490264, kConditionSize = 2252;
    static constexpr RecordTable kDisks{8, 12, 33};
    static constexpr std::size_t kVolume = 0, kFree = 4;
    static constexpr RecordTable kChannels{404, 892, 512};
    static constexpr std::size_t kRecording = 0, kSignal = 1, kHardware = 2, kLinks = 8, kIpLinks = 876, kNumber = 888;
    static constexpr int kEndOfChannels = -1;
};

/// The state of one group of IP channels. The channel argument is the group's number.
struct IpChannelStateRecord {
    static constexpr std::uint32_t kCommand = 6013;
    static constexpr std::size_t kSize = 1028;
    static constexpr RecordTable kChannels{4, 16, 64};
    static constexpr std::size_t kFlag = 0, kRecording = 1, kValue = 8;
};

inline constexpr std::uint32_t kSetClockCommand = 432;

} // namespace pel
