// Gives a device arbitrary counts, capabilities, records and faults, and makes every request that reads them.

#include "FuzzHost.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>

namespace {

using namespace Abilex;
using namespace Simulator;

// Has a name because ChangeSomething also gives this size to remote reports, not only to the
// record of command 6189.
constexpr std::size_t kWorkStateSize = 490264;

// Commands, each with the size in bytes of the record made for it.
constexpr std::pair<int, std::size_t> kRecordSizes[] = {
    {1062, 50792}, {1102, 48},   {6183, 164104},         {3209, 15332}, {1201, 1268}, {2030, 848},
    {1185, 612},   {1026, 280},  {6185, 164104},         {1100, 180},   {9127, 68},   {1739, 684},
    {6111, 360},   {6013, 1028}, {6189, kWorkStateSize}, {624, 4032},   {608, 1184}};

// Entries of the device information that can be overwritten with arbitrary numbers, so that the
// login reads counts that need not fit the model.
constexpr const char* kNumberKeys[] = {"deviceType",
                                       "LoginMode",
                                       "doorNum",
                                       "readerNum",
                                       "floorNum",
                                       "channelControllerNum",
                                       "alarmInNum",
                                       "caseSensorNum",
                                       "alarmOutNum",
                                       "analogAlarmInNum",
                                       "startChannelNo",
                                       "channelNumber",
                                       "digitalChannelNumber",
                                       "zeroChannelNumber"};

// Functions that can be made to fail, by the name under which their calls reach the site. The
// queries of Abilex pass their own method name, so a method renamed there needs its new name here.
constexpr const char* kQueries[] = {
    "GetBasicCapability",       "GetAlarmAbility", "GetAlarmHostAbility",    "GetAlarmHostZoneConfiguration",
    "GetDecoderAbility",        "GetWallAbility",  "GetAlarmForHelpAbility", "GetAudioVideoCompressInfo",
    "NET_DVR_StartRemoteConfig"};

class Input : public FuzzedDataProvider {
public:
    using FuzzedDataProvider::FuzzedDataProvider;

    /// Mostly small or at an edge. Tens of thousands are allowed too, but only take longer.
    int Number()
    {
        // The offset lies in -128 to 127, and the outer edges leave room for it, so the sum cannot
        // overflow: INT_MAX - 127 + 127 is INT_MAX, and INT_MIN + 128 - 128 is INT_MIN. In the
        // same way the edge 128 gives 0 to 255. The 0 is listed twice to make numbers around it
        // more likely.
        const int near = ConsumeIntegral<std::int8_t>();
        const int edges[] = {0, 0, 128, 65536 + 128, INT_MAX - 127, INT_MIN + 128};
        return ConsumeIntegral<std::uint8_t>() == 255 ? ConsumeIntegral<int>() : PickValueInArray(edges) + near;
    }

    // Braces evaluate from left to right, so the same input gives the same range on every
    // compiler. The minimum may exceed the maximum.
    RangeCapability Range() { return {{ConsumeBool()}, Number(), Number()}; }

    /// A short pattern over and over, with a few bytes changed.
    Record RecordOf(std::size_t size)
    {
        // The added NUL keeps the pattern from being empty, or the doubling below would never end.
        // A pattern of 17 bytes for a size of 48 grows to 34 and 68, and is then cut to 48.
        std::string bytes = ConsumeRandomLengthString(16) + '\0';
        while (bytes.size() < size)
            bytes += bytes;
        bytes.resize(size);
        // Ends at the latest when the input is used up, because ConsumeBool then returns false.
        while (size > 0 && ConsumeBool())
            bytes[ConsumeIntegralInRange<std::size_t>(0, size - 1)] = ConsumeIntegral<char>();
        return Record(std::move(bytes));
    }
};

void ChangeSomething(Input& input, Device& device)
{
    const auto [command, size] = input.PickValueInArray(kRecordSizes);
    switch (input.ConsumeIntegralInRange(0, 10)) {
    case 0:
        device.Information()[input.PickValueInArray(kNumberKeys)] = std::to_string(input.Number());
        break;
    case 1:
        // Removes the command's records for all channels, so that the new one, stored for any
        // channel, is the only one left.
        device.records.erase(device.records.lower_bound({command, INT_MIN}),
                             device.records.upper_bound({command, INT_MAX}));
        device.records[{command, Device::kAnyChannel}] = input.RecordOf(size);
        break;
    case 2:
        device.Offer<BasicCapability>().zones = {{input.ConsumeBool()}, input.Range(), input.Range()};
        device.Offer<BasicCapability>().alarmOutputs = {{input.ConsumeBool()}, input.Range(), input.Range()};
        break;
    case 3:
        device.Offer<AlarmHostAbility>().partitionCount = input.Number();
        device.Offer<AlarmHostAbility>().loginMode1 = {input.Number(), input.Number(), input.Number(), input.Number()};
        break;
    case 4:
        // Adds a zone instead of replacing the list, so repeated changes make it grow. Its
        // partition need not exist.
        device.Offer<AlarmHostZoneConfig>().zones.push_back({input.ConsumeRandomLengthString(8), input.Number()});
        device.Offer<AlarmAbility>().auxAlarmChannel = input.Number();
        break;
    case 5:
        device.Offer<DecoderAbility>().hasDecodeInputs = input.ConsumeBool();
        device.Offer<DecoderAbility>().vgaInputs = input.Range();
        device.Offer<DecoderAbility>().dviInputs = input.Range();
        device.Offer<DecoderAbility>().hdmiInputs = input.Range();
        break;
    case 6:
        device.Offer<WallAbility>().baseMaps = input.Range();
        device.Offer<WallAbility>().virtualLeds = input.Range();
        break;
    case 7:
        // Goes in front of the reports that are already there. Its kind is drawn independently of
        // its size.
        device.remoteReports.insert(
            device.remoteReports.begin(),
            {input.ConsumeIntegralInRange(0U, 3U), input.RecordOf(input.ConsumeBool() ? kWorkStateSize : size)});
        break;
    case 8:
        device.Information()["snapshotType"] = input.ConsumeRandomLengthString(32);
        break;
    case 9:
        Site::Instance().Fail({input.PickValueInArray(kQueries)}, input.ConsumeIntegralInRange(1, 30));
        // A fault belongs to the site and not to the device, so it lasts until ClearFaults.
        break;
    default:
        Site::Instance().Fail({"", command}, input.ConsumeIntegralInRange(1, 30));
    }
}

Device MakeDevice(Input& input)
{
    // Built once and copied for each input, so that changes to a device do not reach the models.
    static const Device kModels[] = {
        Models::Recorder(),          Models::Camera(),         Models::Decoder(),
        Models::MatrixDecoder(),     Models::StorageServer(),  Models::AlarmHost(),
        Models::WirelessAlarmHost(), Models::DoorController(), Models::ElevatorController(),
        Models::Intercom(),          Models::Cluster()};
    Device device = input.PickValueInArray(kModels);
    device.name = "device";
    device.comPort = 1;
    // Stops when the input is used up, since the provider would then give the same values over and
    // over.
    for (int changes = 0; changes < 16 && input.remaining_bytes() > 0; ++changes)
        ChangeSomething(input, device);
    // Otherwise the cluster request would wait out its time.
    device.remoteReports.push_back({kQvRemoteStatus, Record()});
    return device;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // libFuzzer calls this once, before the first input. All inputs then share the library and the
    // site.
    StartHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    Input input(bytes, size);
    Site& site = Site::Instance();
    // Has to come before MakeDevice, which may set faults for this input.
    site.ClearFaults();

    // One value in eight picks the serial port: login mode 5, with the port number that MakeDevice
    // gave the device.
    const bool overSerialPort = input.ConsumeIntegralInRange(0, 7) == 7;
    Device device = MakeDevice(input);
    // A reply that holds a NUL cannot be read: TinyXML would cut the text that holds it short.
    bool readable = true;
    for (const auto& [command, values] : device.configurations) {
        // Joined, so that one search covers both. The random snapshotType text is one that can
        // hold a NUL.
        for (const auto& [key, value] : values)
            readable = readable && (key + value).find('\0') == std::string::npos;
    }
    tessera::LoginParam login = Models::LoginTo(device);
    login.loginMode = overSerialPort ? 5 : 0;
    login.comPort = 1;
    // Comes after the login and the check above, which still read the device that is moved away
    // here.
    site.Add(std::move(device));

    pel::OrvanDeviceLoginData data;
    // Only a help-call intercom, or a device whose information cannot be read, can fail its login once it has been
    // accepted.
    Require(pel::OrvanDeviceLoginData::RequestLoginData(data, login, "device") || data.deviceType == 149 || !readable);

    // Also reached after a failed login, so the requests have to cope with whatever it left in
    // data.
    pel::OrvanDeviceElementData elements;
    pel::OrvanDeviceElementData::RequestElementData(elements, data.userId, data.startChannelNo, data.channelNumber,
                                                    data.digitalChannelNumber, data.zeroChannelNumber,
                                                    data.analogAlarmInNum, data.caseSensorNum, data.zoneNum,
                                                    data.alarmOutNum, 0, data.deviceType, data.LoginMode == 1);

    pel::EncodeDeviceStateData encoder;
    pel::EncodeDeviceStateData::RequestDeviceStateData(encoder, data.userId);
    pel::ClusterDeviceStateData cluster;
    pel::ClusterDeviceStateData::RequestClusterDeviceStateData(cluster, data.userId);
    // The records behind these totals can hold arbitrary bytes, yet neither total may come out
    // negative. Whether the two requests succeed is left open.
    Require(encoder.diskTotalVolume >= 0 && cluster.diskTotalVolume >= 0);

    // Keeps deliveries of this input from running into the next one.
    site.WaitForDelivery();
    return 0;
}
