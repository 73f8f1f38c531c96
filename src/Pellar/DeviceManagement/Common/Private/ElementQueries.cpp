#include <Pellar/DeviceManagement/Common/Private/ElementQueries.h>

#include <Pellar/DeviceManagement/Common/DeviceAblityMgr.h>
#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Common/Private/ElementNames.h>
#include <Pellar/DeviceManagement/Common/Private/ErrorPairs.h>
#include <Pellar/DeviceManagement/Common/Private/SdkRecords.h>
#include <Pellar/Private/Log.h>

#include <algorithm>
#include <limits>

namespace pel::utils {
namespace {

using Channel = DeviceSDKComm::ChannelStruct;
using AlarmInput = DeviceSDKComm::AlarmInputStruct;
using DisplayOutputs = DeviceSDKComm::DeviceDecodeOutputStruct;

/// The device that a query asks, where its failures go, and the query that its records name: `LOG4CXX_LOCATION` in
/// the query's own body, whichever of the helpers below finds the failure.
struct Query : ErrorOut {
    int userId;
    LogLocation location;

    bool FailLogged(const char* call, ErrorCode error = LastSdkError()) const
    {
        PELLAR_LOG_AT(Warn, "[pel]", location, "Failed to %s, error code: %d, userID : %d", call, error.code, userId);
        return Fail(error);
    }
};

template <class... Count>
bool TooMany(Count... counts)
{
    return ((counts > unsigned{kMaxElements}) || ...);
}

/// A device's 32-bit numbers wrap rather than overflow.
int Id(unsigned int number)
{
    return static_cast<int>(number);
}

bool NotSupported()
{
    return NET_DVR_GetLastError() == kSdkNotSupported;
}

std::string NameOr(std::string name, const std::string& prefix, unsigned int number)
{
    return name.empty() ? Numbered(prefix, number) : std::move(name);
}

Channel MakeChannel(Channel::Kind kind, unsigned int number, bool usable)
{
    return {Id(number), MakeChannelName(kind, number, 0), kind, usable, usable};
}

Channel MakeIpChannel(const RecordView& stream, unsigned int number, unsigned int first)
{
    using Record = ChannelGroupRecord;
    Channel channel{Id(number), MakeChannelName(Channel::Ip, number, first), Channel::Ip, false,
                    stream.U8(Record::kOnline) == 1};
    switch (stream.U8(Record::kStreamType)) {
    case 0:
        channel.configured = stream.U8(Record::kDeviceIdLow) != 0 || stream.U8(Record::kDeviceIdHigh) != 0;
        break;
    case 1:
        channel.configured = channel.online = true;
        break;
    case 2:
    case 5:
        channel.configured = true;
        break;
    case 6:
        channel.configured = stream.U16(Record::kWideDeviceId) != 0;
        break;
    default:
        break;
    }
    return channel;
}

bool AddChannelGroups(Channels& channels, unsigned int& firstIpChannel, const Query& query, unsigned int firstAnalog,
                      unsigned int analogCount, unsigned int ipCount)
{
    using Record = ChannelGroupRecord;
    SdkReply<Record> group;
    for (unsigned int base = 0; base < ipCount; base += Record::kChannels) {
        if (!group.Get(query.userId, base / Record::kChannels))
            return query.FailLogged(Record::kCall);

        firstIpChannel = group.U32(Record::kFirstIpChannel);
        for (unsigned int j = 0; j < Record::kChannels && base + j < analogCount; ++j) {
            const bool enabled = group.U8(Record::kAnalogEnabled + j) == 1;
            channels.push_back(MakeChannel(Channel::Analog, firstAnalog + base + j, enabled));
        }
        for (unsigned int j = 0; j < Record::kChannels && base + j < ipCount; ++j)
            channels.push_back(
                MakeIpChannel(group.Entry(Record::kStreams, j), firstIpChannel + base + j, firstIpChannel));
    }
    return true;
}

AlarmInput MakeInput(AlarmInput::Kind kind, unsigned int number, int linkedChannel = -1)
{
    return {Id(number), MakeAlarmInputName(kind, number), kind, true, linkedChannel};
}

void AddEventInputs(AlarmInputs& inputs, unsigned int count)
{
    for (unsigned int number = 1; number <= count; ++number)
        inputs.push_back(MakeInput(AlarmInput::Event, number));
}

bool AddIpInputs(AlarmInputs& inputs, const Query& query)
{
    using Record = IpAlarmInputsRecord;
    SdkReply<Record> reply;
    if (!reply.Get(query.userId, 0))
        return NotSupported() || query.FailLogged(Record::kCall);

    for (unsigned int k = 0; k < Record::kInputs.entries; ++k) {
        if (reply.Entry(Record::kInputs, k).U32(Record::kDeviceId) != 0)
            inputs.push_back(MakeInput(AlarmInput::Ip, kFirstIpAlarm + k));
    }
    return true;
}

void AddWirelessGroup(AlarmInputs& wireless, const RecordView& group, int channel)
{
    using Record = AuxAlarmRecord;
    for (std::size_t i = 0; i < Record::kWirelessInputs.entries; ++i) {
        const unsigned int number = group.Entry(Record::kWirelessInputs, i).U8(Record::kNumber);
        if (number == 0)
            return;
        wireless.push_back(MakeInput(AlarmInput::Wireless, number, channel));
    }
}

bool AddAuxiliaryInputs(AlarmInputs& wireless, AlarmInputs& pir, const Query& query)
{
    Abilex::AlarmAbility ability("");
    if (std::uint32_t error = 0; !Abilex::AlarmAbility::GetAlarmAbility(ability, error, query.userId, 1)) {
        // Any other error only means that the device has no such inputs.
        const bool serious = error == 7 || error == 8 || error == 10;
        return !serious || query.FailLogged("AlarmAbility::GetAlarmAbility", ParserError(error));
    }

    using Record = AuxAlarmRecord;
    SdkReply<Record> reply;
    if (!reply.GetSized(query.userId, ability.auxAlarmChannel))
        return query.FailLogged(Record::kCall);

    for (std::size_t i = 0; i < Record::kAlarms.entries; ++i) {
        const RecordView alarm = reply.Entry(Record::kAlarms, i);
        if (alarm.U8(Record::kType) == Record::kWirelessGroup)
            AddWirelessGroup(wireless, alarm, ability.auxAlarmChannel);
        else if (alarm.U8(Record::kType) == Record::kPir)
            pir.push_back(MakeInput(AlarmInput::Pir, 0, ability.auxAlarmChannel));
    }
    return true;
}

/// Asks for `count` elements from `first` on, and calls `add(number, reply)` for each that the device supports.
template <class Record, class Add>
bool AskForEach(const Query& query, unsigned int first, unsigned int count, const Add& add)
{
    SdkReply<Record> reply;
    for (unsigned int number = first; number < first + count; ++number) {
        if (reply.GetSized(query.userId, number))
            add(number, reply);
        else if (!NotSupported())
            return query.FailLogged(Record::kCall);
    }
    return true;
}

/// Empties the list and makes room. False, with nothing allocated, if that is too much.
template <class List, class... Count>
bool Prepare(List& list, Count... counts)
{
    list.clear();
    if (TooMany(counts...))
        return false;
    list.reserve((counts + ...));
    return true;
}

DeviceSDKComm::ZoneStruct MakeZone(unsigned int index, std::string name, int partition)
{
    return {Id(index), NameOr(std::move(name), Prefixes().zone, index + 1), true, partition};
}

bool AddConfiguredZones(Zones& zones, const Query& query, unsigned int zoneCount)
{
    Abilex::AlarmHostZoneConfig config("");
    if (std::uint32_t error = 0; !Abilex::JsonConfigApp::GetAlarmHostZoneConfiguration(config, error, query.userId))
        return query.Fail(LastSdkError());
    if (!Prepare(zones, config.zones.size()))
        return query.Fail(kInvalidArgument);

    const auto listed = static_cast<unsigned int>(config.zones.size());
    if (listed != zoneCount)
        PELLAR_LOG_AT(Warn, "[tamsel]", query.location, "HostZoneConfig zone number %u, Capability zone number %u",
                      listed, zoneCount);
    for (unsigned int i = 0; i < listed; ++i)
        zones.push_back(MakeZone(i, config.zones[i].name, config.zones[i].partition));
    return true;
}

DeviceSDKComm::AlarmOutputStruct MakeLocalOutput(unsigned int index, std::string name)
{
    return {Id(index), NameOr(std::move(name), Prefixes().alarmOutput, index + 1), true};
}

bool AddIpOutputs(AlarmOutputs& outputs, const Query& query, SdkReply<VideoDeviceOutputRecord>& output)
{
    using Record = IpAlarmOutputsRecord;
    SdkReply<Record> list;
    if (!list.Get(query.userId, 0))
        return true;

    const unsigned int count = ToCount(list.S32(Record::kCount));
    for (unsigned int k = 0; k < count && k < Record::kOutputs.entries; ++k) {
        if (list.Entry(Record::kOutputs, k).U32(Record::kDeviceId) == 0)
            continue;
        std::string name;
        if (output.Get(query.userId, kFirstIpAlarm + k))
            name = output.Name32(VideoDeviceOutputRecord::kName);
        else if (!NotSupported())
            return query.FailLogged(VideoDeviceOutputRecord::kCall);
        outputs.push_back({Id(kFirstIpAlarm + k), NameOr(name, MakeIPName(Prefixes().alarmOutput), k + 1), true});
    }
    return true;
}

void AddDisplayOutputs(DisplayOutputs& display, int kind, int first, int count)
{
    if (display.start[kind] == -1)
        display.start[kind] = first;
    display.count[kind] += count;
    for (int i = 0; i < count; ++i)
        display.outputs.push_back({first + i, display.start[kind], kind, true, true});
}

bool AddGroupedDisplayOutputs(DisplayOutputs& display, const Query& query)
{
    using Record = GroupedOutputsAbility;
    SdkReply<Record> reply;
    if (!reply.GetAbility(query.userId))
        return query.Fail(LastSdkError());

    // The device can name more groups than its reply holds.
    for (std::size_t i = 0; i < reply.U8(Record::kGroupCount) && i < Record::kGroups.entries; ++i) {
        const RecordView group = reply.Entry(Record::kGroups, i);
        const int type = group.U8(Record::kType);
        const int first = group.U8(Record::kFirstOutput) + reply.U8(Record::kNumberOffset);
        if (type <= 2)
            AddDisplayOutputs(display, type == 2 ? 2 : 0, first, group.U8(Record::kOutputCount));
    }
    return true;
}

unsigned int SizeOf(const Abilex::RangeCapability& range)
{
    return ToCount(std::int64_t{range.max} - range.min + 1);
}

unsigned int InputCount(const Abilex::RangeCapability& range)
{
    return range.min == 0 ? 0 : SizeOf(range);
}

void AddDecodeInputs(LinkedElements& inputs, const char* prefix, int kind, const Abilex::RangeCapability& range)
{
    for (unsigned int i = 0; i < InputCount(range); ++i)
        inputs.push_back({Id(range.min + i), Numbered(prefix, i + 1), kind, true});
}

void AddReader(LinkedElements& readers, int door)
{
    const auto number = static_cast<unsigned int>(readers.size()) + 1;
    const std::string& prefix = number % 2 == 1 ? Prefixes().entranceCardReader : Prefixes().exitCardReader;
    readers.push_back({Id(number), Numbered(prefix, number), door, true});
}

void AddNumbered(Doors& list, const std::string& prefix, unsigned int count)
{
    for (unsigned int number = 1; number <= count; ++number)
        list.push_back({Id(number), Numbered(prefix, number), true});
}

} // namespace

unsigned int ToCount(std::int64_t number)
{
    return static_cast<unsigned int>(std::clamp<std::int64_t>(number, 0, std::numeric_limits<int>::max()));
}

unsigned int CapableSizeOf(const Abilex::RangeCapability& range)
{
    return range.Capable() ? SizeOf(range) : 0;
}

bool IsNoChannelDevice(unsigned short deviceType)
{
    const CDeviceAbilityMgr& types = CDeviceAbilityMgr::Instance();
    return types.IsStorageServer(deviceType) || types.IsVideoIntercomInDoorDevice(deviceType) ||
           types.IsDecoderDevice(deviceType);
}

bool GetChannelFromNetSDK(Channels& channels, unsigned int& firstIpChannel, int& module, int& code, int userId,
                          unsigned int firstAnalog, unsigned int analogCount, unsigned int ipCount,
                          unsigned int zeroCount)
{
    const Query query{{module, code}, userId, LOG4CXX_LOCATION};
    if (!Prepare(channels, analogCount, ipCount, zeroCount))
        return query.Fail(kInvalidArgument);

    if (ipCount == 0) {
        for (unsigned int k = 0; k < analogCount; ++k)
            channels.push_back(MakeChannel(Channel::Analog, firstAnalog + k, true));
    } else if (!AddChannelGroups(channels, firstIpChannel, query, firstAnalog, analogCount, ipCount)) {
        return false;
    }

    SdkReply<ZeroChannelRecord> zero;
    for (unsigned int number = 1; number <= zeroCount; ++number) {
        const bool enabled = zero.Get(userId, number) && zero.U8(ZeroChannelRecord::kEnabled) == 1;
        channels.push_back(MakeChannel(Channel::Zero, number, enabled));
    }
    return true;
}

void AddSnapshotChannel(int& count, Channels& channels, const std::string& snapshotTypes)
{
    count = 0;
    std::vector<std::string> types;
    SplitString(types, snapshotTypes);
    if (channels.empty() && Holds(types, "manualSnapshot")) {
        channels.push_back(MakeChannel(Channel::SnapshotOnly, 1, true));
        count = 1;
    }
}

bool GetAlarmInputFromNetSDK(AlarmInputs& inputs, AlarmInputs& wireless, AlarmInputs& pir, int& module, int& code,
                             unsigned int localCount, unsigned int eventCount, unsigned int ipCount,
                             unsigned int zoneCount, int userId)
{
    const Query query{{module, code}, userId, LOG4CXX_LOCATION};
    wireless.clear();
    pir.clear();
    if (!Prepare(inputs, localCount, eventCount))
        return query.Fail(kInvalidArgument);

    for (unsigned int i = 0; i < localCount; ++i)
        inputs.push_back(MakeInput(AlarmInput::Local, i));
    AddEventInputs(inputs, eventCount);

    if (eventCount != 0 || zoneCount != 0)
        return true;
    return ipCount > 0 ? AddIpInputs(inputs, query) : AddAuxiliaryInputs(wireless, pir, query);
}

bool GetEventAlarmInput(AlarmInputs& inputs, unsigned int eventCount)
{
    if (!Prepare(inputs, eventCount))
        return false;
    AddEventInputs(inputs, eventCount);
    return true;
}

bool GetRegoinFromNetSDK(Zones& zones, int& module, int& code, unsigned int zoneCount, int userId, bool useZoneConfig)
{
    const Query query{{module, code}, userId, LOG4CXX_LOCATION};
    if (!Prepare(zones, zoneCount))
        return query.Fail(kInvalidArgument);
    if (useZoneConfig)
        return AddConfiguredZones(zones, query, zoneCount);

    return AskForEach<ZoneRecord>(query, 0, zoneCount, [&](unsigned int index, const RecordView& zone) {
        zones.push_back(MakeZone(index, zone.Name32(ZoneRecord::kName), zone.U8(ZoneRecord::kPartition)));
    });
}

bool GetZones(Zones& zones, unsigned int zoneCount)
{
    if (!Prepare(zones, zoneCount))
        return false;
    for (unsigned int i = 0; i < zoneCount; ++i)
        zones.push_back(MakeZone(i, "", -1));
    return true;
}

bool GetSusystemFromNetSDK(Partitions& partitions, int& module, int& code, unsigned int partitionCount,
                           unsigned int /*unusedCount*/, int userId, bool withoutAsking)
{
    const Query query{{module, code}, userId, LOG4CXX_LOCATION};
    if (!Prepare(partitions, partitionCount))
        return query.Fail(kInvalidArgument);

    const auto add = [&](unsigned int number, const auto&... /*reply*/) {
        partitions.push_back({Id(number), MakePartitionName(number), true});
    };
    if (!withoutAsking)
        return AskForEach<PartitionRecord>(query, 1, partitionCount, add);
    for (unsigned int number = 1; number <= partitionCount; ++number)
        add(number);
    return true;
}

bool GetAlarmOutputFromNetSDK(AlarmOutputs& outputs, int& module, int& code, unsigned int outputCount, int userId)
{
    const Query query{{module, code}, userId, LOG4CXX_LOCATION};
    if (!Prepare(outputs, outputCount))
        return query.Fail(kInvalidArgument);

    return AskForEach<HostOutputRecord>(query, 0, outputCount, [&](unsigned int index, const RecordView& output) {
        outputs.push_back(MakeLocalOutput(index, output.Name32(HostOutputRecord::kName)));
    });
}

bool GetAlarmOutputFromNetSDKEx(AlarmOutputs& outputs, int& module, int& code, unsigned int localCount, int userId)
{
    const Query query{{module, code}, userId, LOG4CXX_LOCATION};
    if (!Prepare(outputs, localCount))
        return query.Fail(kInvalidArgument);

    using Record = VideoDeviceOutputRecord;
    SdkReply<Record> output;
    for (unsigned int i = 0; i < localCount; ++i) {
        if (output.Get(userId, i))
            outputs.push_back(MakeLocalOutput(i, output.Name32(Record::kName)));
        else if (NET_DVR_GetLastError() == kSdkNoSuchOutput)
            break;
        else
            return query.FailLogged(Record::kCall);
    }
    return AddIpOutputs(outputs, query, output);
}

bool GetOutputFromNetSDK(DisplayOutputs& outputs, int& module, int& code, int userId, unsigned short deviceType)
{
    constexpr unsigned short kDecoderWithOutputGroups = 201;
    const Query query{{module, code}, userId, LOG4CXX_LOCATION};
    if (deviceType == kDecoderWithOutputGroups)
        return AddGroupedDisplayOutputs(outputs, query);

    Abilex::BasicCapability basic("");
    if (std::uint32_t error = 0; !Abilex::BasicCapability::GetBasicCapability(basic, error, userId))
        return true;

    using Record = DecoderOutputsAbility;
    SdkReply<Record> reply;
    if (!reply.GetAbility(userId))
        return query.FailLogged(Record::kCall);
    for (std::size_t i = 0; i < Record::kGroups.entries; ++i) {
        const RecordView group = reply.Entry(Record::kGroups, i);
        AddDisplayOutputs(outputs, Record::kKindOfGroup[i], group.U8(Record::kFirstOutput),
                          group.U8(Record::kOutputCount));
    }
    return true;
}

bool GetDecodeInputFromNetSDK(LinkedElements& inputs, int userId)
{
    inputs.clear();
    Abilex::DecoderAbility ability("");
    std::uint32_t error = 0;
    if (!Abilex::DecoderAbility::GetDecoderAbility(ability, error, userId) || !ability.hasDecodeInputs)
        return true;
    if (!Prepare(inputs, InputCount(ability.vgaInputs), InputCount(ability.dviInputs), InputCount(ability.hdmiInputs)))
        return false;

    constexpr int kVga = 0, kHdmi = 1, kDvi = 2;
    AddDecodeInputs(inputs, "VGA", kVga, ability.vgaInputs);
    AddDecodeInputs(inputs, "DVI", kDvi, ability.dviInputs);
    AddDecodeInputs(inputs, "HDMI", kHdmi, ability.hdmiInputs);
    return true;
}

bool GetBaseMapAndVirtualLEDFromNetSDK(WallElements& baseMaps, WallElements& virtualLeds, int& module, int& code,
                                       int userId)
{
    const ErrorOut out{module, code};
    Abilex::WallAbility wall("");
    if (std::uint32_t error = 0; !Abilex::WallAbility::GetWallAbility(wall, error, userId, 0, 0)) {
        out.Fail(ParserError(error));
        return true;
    }
    const unsigned int mapCount = CapableSizeOf(wall.baseMaps), ledCount = CapableSizeOf(wall.virtualLeds);
    if (TooMany(mapCount, ledCount))
        return out.Fail(kInvalidArgument);

    baseMaps.reserve(baseMaps.size() + mapCount);
    SdkReply<BaseMapRecord> map;
    for (unsigned int i = 0; i < mapCount; ++i) {
        const unsigned int id = wall.baseMaps.min + i;
        if (map.GetSized(userId, id))
            baseMaps.push_back({Id(id), map.Text(BaseMapRecord::kName, BaseMapRecord::kNameWidth), true, true});
    }

    virtualLeds.reserve(virtualLeds.size() + ledCount);
    SdkReply<VirtualLedRecord> led;
    for (unsigned int i = 0; i < ledCount; ++i) {
        const unsigned int id = wall.virtualLeds.min + i;
        if (led.GetSized(userId, VirtualLedRecord::ChannelOf(id)))
            virtualLeds.push_back({Id(id), "Virtual LED" + IntToString(Id(id)), true, true});
    }
    return true;
}

bool BuildDoorsAndReaders(Doors& doors, LinkedElements& readers, unsigned int doorCount, unsigned int readerCount,
                          bool readersPerDoor)
{
    doors.clear();
    readers.clear();
    if (TooMany(doorCount, readerCount))
        return false;

    if (readersPerDoor) {
        // The first door is listed even without a reader.
        doorCount = std::min(doorCount, std::max((readerCount + 1) / 2, 1U));
        readerCount = std::min(readerCount, 2 * doorCount);
    }
    doors.reserve(doorCount);
    AddNumbered(doors, readersPerDoor ? Prefixes().door : Prefixes().floor, doorCount);
    readers.reserve(readerCount);
    for (unsigned int i = 0; i < readerCount; ++i)
        AddReader(readers, readersPerDoor ? Id(i / 2 + 1) : -1);
    return true;
}

bool GetChannelControllers(Doors& controllers, unsigned int controllerCount)
{
    if (!Prepare(controllers, controllerCount))
        return false;
    AddNumbered(controllers, Prefixes().channelController, controllerCount);
    return true;
}

bool GetDeviceSoftwareVersion(unsigned long& version, unsigned long& buildDate, int& module, int& code, int userId)
{
    using Record = DeviceConfigRecord;
    SdkReply<Record> reply;
    if (!reply.GetSized(userId, kWholeDevice))
        return Query{{module, code}, userId, LOG4CXX_LOCATION}.FailLogged(Record::kCall);
    version = reply.U32(Record::kVersion);
    buildDate = reply.U32(Record::kBuildDate);
    return true;
}

} // namespace pel::utils
