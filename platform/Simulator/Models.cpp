#include <Simulator/Models.h>

// The layouts here are the devices' side of the protocol. They are deliberately not shared with any reader, so that a
// wrong offset on either side shows.
namespace Simulator::Models {
namespace {

using namespace Abilex;

constexpr int kWholeDevice = -1;

RangeCapability Range(int min, int max)
{
    return {{true}, min, max};
}

Record Named(std::size_t size, std::string_view name)
{
    constexpr std::size_t kName = 4;
    return Record(size).Text(kName, name);
}

void AddGeneralSettings(Device& device)
{
    constexpr std::size_t kLoopRecording = 40, kVersion = 92, kBuildDate = 96;
    device.records[{1100, kWholeDevice}] =
        Record(180).U32(kLoopRecording, 1).U32(kVersion, 0x05040003).U32(kBuildDate, 0x00140A1E);

    constexpr std::size_t kHttpFlag = 4, kHttpPort = 154;
    device.records[{6111, kWholeDevice}] = Record(360).U16(kHttpFlag, 1).U16(kHttpPort, 8480);

    device.configurations[{4145, 0}] = {{"supportlock", "1"}, {"retrylogintime", "5"}, {"locktime", "1800"}};
}

Device MakeDevice(const std::string& name, int host, int deviceClass, int deviceType, const Values& information)
{
    Device device;
    device.name = name;
    device.serialNumber = "SN-" + std::to_string(1000 + host);
    device.address = "192.0.2." + std::to_string(host);
    device.userName = kUserName;
    device.password = kPassword;
    device.Information() = information;
    device.Information().insert({{"deviceName", name},
                                 {"serialNumber", device.serialNumber},
                                 {"deviceClass", std::to_string(deviceClass)},
                                 {"deviceType", std::to_string(deviceType)}});
    AddGeneralSettings(device);

    device.Offer<BasicCapability>();
    device.Offer<AlarmHostAbility>();
    device.Offer<ClusterCapability>().capable = false;
    device.Offer<IntercomNoticeVideoAbility>().capable = false;
    device.Offer<VideoIntercomCapAbility>().capable = false;
    device.records[{608, 0}] = Record(1184);
    return device;
}

Record Zone(std::string_view name, int partition)
{
    constexpr std::size_t kPartition = 678;
    return Named(1268, name).U8(kPartition, partition);
}

/// The list of IP alarm inputs or outputs; a device id of 0 leaves its place empty.
Record IpAlarmList(const std::vector<std::uint32_t>& deviceIds)
{
    constexpr std::size_t kCount = 4, kEntries = 8, kEntrySize = 40;
    Record record(164104);
    record.U32(kCount, static_cast<std::uint32_t>(deviceIds.size()));
    for (std::size_t k = 0; k < deviceIds.size(); ++k)
        record.U32(kEntries + kEntrySize * k, deviceIds[k]);
    return record;
}

} // namespace

tessera::LoginParam LoginTo(const Device& device)
{
    tessera::LoginParam login;
    login.address = device.address;
    login.port = device.port;
    login.userName = device.userName;
    login.password = device.password;
    return login;
}

Record WorkState(const std::vector<Disk>& disks, const std::vector<ChannelState>& channels)
{
    constexpr std::size_t kDisks = 8, kDiskSize = 12, kChannels = 404, kChannelSize = 892, kMaxChannels = 512;
    constexpr std::size_t kLinks = 8, kIpLinks = 876, kNumber = 888;
    Record record(490264);
    std::size_t at = kDisks;
    for (const Disk& disk : disks) {
        record.U32(at, disk.volume).U32(at + 4, disk.free);
        at += kDiskSize;
    }
    at = kChannels;
    for (const ChannelState& channel : channels) {
        record.U8(at, channel.recording).U8(at + 1, channel.signalLost).U8(at + 2, channel.hardwareFault);
        record.U32(at + kLinks, channel.links).U32(at + kIpLinks, channel.ipLinks).U32(at + kNumber, channel.number);
        at += kChannelSize;
    }
    if (channels.size() < kMaxChannels)
        record.U32(at + kNumber, -1);
    return record;
}

Device Recorder()
{
    Device device = MakeDevice("recorder", 10, 12, 1207,
                               {{"startChannelNo", "1"},
                                {"channelNumber", "2"},
                                {"digitalChannelNumber", "3"},
                                {"zeroChannelNumber", "1"},
                                {"analogAlarmInNum", "2"},
                                {"alarmOutNum", "2"}});
    device.cloud = Device::Cloud::Own;
    device.Offer<BasicCapability>().wantsTimeSync = true;

    // The first analog channel is enabled. Of the IP channels one is online, one offline and one unassigned.
    constexpr std::size_t kFirstIpChannel = 16, kAnalogEnabled = 20, kStreams = 19028, kStreamSize = 496;
    constexpr std::size_t kOnline = 4, kDeviceId = 5;
    device.records[{1062, 0}] = Record(50792)
                                    .U32(kFirstIpChannel, 33)
                                    .U8(kAnalogEnabled, 1)
                                    .U8(kStreams + kOnline, 1)
                                    .U8(kStreams + kDeviceId, 1)
                                    .U8(kStreams + kStreamSize + kDeviceId, 2);
    constexpr std::size_t kZeroChannelEnabled = 4;
    device.records[{1102, 1}] = Record(48).U8(kZeroChannelEnabled, 1);

    device.records[{6183, 0}] = IpAlarmList({1, 0, 2});
    device.records[{6185, 0}] = IpAlarmList({1, 0, 2});
    device.records[{1026, 0}] = Named(280, "Floodlight");
    device.records[{1026, 1}] = Named(280, "");
    device.records[{1026, 32}] = Named(280, "Yard horn");

    device.records[{6189, 0}] = WorkState({{2000, 500}, {4000, 1500}}, {{1, 1, 0, 0, 2, 3}, {2, 0, 1, 1}});
    device.records[{6013, Device::kAnyChannel}] = Record(1028);
    return device;
}

Device Camera()
{
    Device device = MakeDevice("camera", 11, 66, 1158,
                               {{"startChannelNo", "1"}, {"channelNumber", "1"}, {"analogAlarmInNum", "1"}});
    device.cloud = Device::Cloud::Shared;
    device.Offer<AlarmAbility>().auxAlarmChannel = 1;
    device.Offer<ManualClickThermCap>().supported = true;

    constexpr std::size_t kEntries = 4, kEntrySize = 1908, kWireless = 37, kWirelessSize = 232;
    constexpr int kWirelessGroup = 2, kPir = 3;
    device.records[{3209, 1}] = Record(15332)
                                    .U8(kEntries, kWirelessGroup)
                                    .U8(kEntries + kWireless, 1)
                                    .U8(kEntries + kWireless + kWirelessSize, 4)
                                    .U8(kEntries + kEntrySize, kPir);
    return device;
}

Device Decoder()
{
    Device device = MakeDevice("decoder", 12, 253, 710, {});
    auto& inputs = device.Offer<DecoderAbility>();
    inputs.hasDecodeInputs = true;
    inputs.vgaInputs = Range(1, 1);
    inputs.dviInputs = Range(5, 5);
    inputs.hdmiInputs = Range(9, 10);

    // Four groups of outputs, each a count followed by the first number.
    device.records[{608, 0}].U8(12, 1).U8(13, 1).U8(144, 2).U8(145, 9).U8(276, 1).U8(277, 25).U8(409, 41);

    auto& wall = device.Offer<WallAbility>();
    wall.baseMaps = Range(1, 3);
    wall.virtualLeds = Range(1, 2);
    device.records[{9127, 1}] = Named(68, "Site plan");
    device.records[{9127, 3}] = Named(68, "Logo");
    constexpr int kFirstWall = 1 << 24;
    device.records[{1739, kFirstWall | 2}] = Record(684);
    return device;
}

Device MatrixDecoder()
{
    Device device = MakeDevice("matrix-decoder", 13, 253, 201, {});
    constexpr std::size_t kGroupCount = 4, kNumberOffset = 5, kGroups = 8, kGroupSize = 660;
    Record& record = device.records[{624, 0}] = Record(4032).U8(kGroupCount, 4).U8(kNumberOffset, 10);
    const struct {
        int type, count, first;
    } groups[] = {{0, 2, 1}, {2, 1, 5}, {7, 3, 6}, {1, 1, 9}};
    std::size_t at = kGroups;
    for (const auto& group : groups) {
        record.U8(at, group.type).U8(at + 2, group.count).U8(at + 4, group.first);
        at += kGroupSize;
    }
    return device;
}

Device StorageServer()
{
    return MakeDevice("storage-server", 14, 201, 202,
                      {{"channelNumber", "16"}, {"digitalChannelNumber", "128"}, {"zeroChannelNumber", "1"}});
}

Device AlarmHost()
{
    Device device = MakeDevice("alarm-host", 15, 301, 610, {{"alarmInNum", "16"}, {"analogAlarmInNum", "16"}});
    auto& basic = device.Offer<BasicCapability>();
    basic.zones = {{true}, Range(0, 2), Range(3, 4)};
    basic.alarmOutputs = {{true}, Range(1, 2), {}};
    device.Offer<AlarmHostAbility>().partitionCount = 3;

    // Zone 3 and partition 3 sit on a module that is not fitted.
    device.records[{1201, 0}] = Zone("Front door", 1);
    device.records[{1201, 1}] = Zone("Loading bay", 1);
    device.records[{1201, 2}] = Zone("", 2);
    device.records[{1201, 4}] = Zone("Safe", 2);
    device.records[{2030, 1}] = Record(848);
    device.records[{2030, 2}] = Record(848);
    device.records[{1185, 0}] = Named(612, "Siren");
    device.records[{1185, 1}] = Named(612, "");
    return device;
}

Device WirelessAlarmHost()
{
    Device device = MakeDevice("wireless-alarm-host", 16, 301, 620, {{"LoginMode", "1"}});
    device.Offer<AlarmHostAbility>().loginMode1 = {2, 1, 1, 1};
    device.Offer<AlarmHostZoneConfig>().zones = {{"Hall", 1}, {"", 1}, {"Garage", 2}};
    device.Offer<DeviceCap>().deviceCapFlag = true;
    return device;
}

Device DoorController()
{
    Device device = MakeDevice("door-controller", 17, 351, 850,
                               {{"doorNum", "2"},
                                {"readerNum", "4"},
                                {"alarmInNum", "1"},
                                {"analogAlarmInNum", "1"},
                                {"caseSensorNum", "2"},
                                {"alarmOutNum", "1"},
                                {"snapshotType", "linkageSnapshot,manualSnapshot"}});
    device.comPort = 3;
    device.account = "gatehouse";
    device.records[{1201, 0}] = Zone("Tamper", 1);
    device.records[{1185, 0}] = Named(612, "Door buzzer");
    for (const auto& [door, name] : {std::pair{1, "Main entrance"}, std::pair{2, "Server room"}}) {
        device.configurations[{1001, door}] = {
            {"doorName", name}, {"sensor", "1"}, {"openTime", "5"}, {"disabledTime", "15"}, {"openTimeOut", "30"}};
    }
    return device;
}

Device Turnstile()
{
    return MakeDevice(
        "turnstile", 18, 351, 870,
        {{"doorNum", "1"}, {"readerNum", "2"}, {"channelControllerNum", "2"}, {"gateOpenDirectionNum", "2"}});
}

Device ElevatorController()
{
    return MakeDevice(
        "elevator-controller", 19, 351, 864,
        {{"doorNum", "3"}, {"readerNum", "2"}, {"floorNum", "3"}, {"distractControllerNum", "1"}, {"relayNum", "16"}});
}

Device Intercom()
{
    Device device = MakeDevice("intercom", 20, 301, 149, {{"startChannelNo", "1"}, {"channelNumber", "1"}});
    device.Offer<AlarmHostAbility>().outputTypes = {"electricLock", "siren"};
    device.Offer<AlarmForHelpAbility>().callAnswers = {"centerBusy", "refuse"};
    auto& audio = device.Offer<AudioVideoCompressInfo>();
    audio.audioInputs = {1};
    audio.audioOutput.capable = true;
    device.Offer<IntercomNoticeVideoAbility>().capable = true;
    device.Offer<VideoIntercomCapAbility>().capable = true;
    return device;
}

Device Cluster()
{
    Device device = MakeDevice("cluster", 21, 12, 1288, {});
    device.Offer<ClusterCapability>().capable = true;
    device.remoteReports = {{kQvRemoteData, WorkState({{8000, 1000}}, {{1, 1, 0, 0, 4, 5}})},
                            {kQvRemoteData, WorkState({{8000, 3000}}, {{1, 0, 1, 0}, {512, 1, 0, 1, 6, 7}})},
                            {kQvRemoteStatus, Record()}};
    return device;
}

} // namespace Simulator::Models
