// What the login finds out about a device that has been accepted.

#include <Support/Fields.h>
#include <Support/LoginTest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <future>
#include <thread>

namespace {

using namespace Abilex;
using namespace pel;
using namespace Simulator;
using testing::Contains;
using testing::IsSupersetOf;
using testing::SizeIs;

constexpr const char* kGet = "NET_DVR_GetDVRConfig";

class Login : public LoginTest {
protected:
    /// Logs in a device of which every query succeeds.
    void ExpectCleanLogin(const Device& model)
    {
        ASSERT_TRUE(Attempt(model));
        EXPECT_EQ(PairOf(data), ErrorPair(0, 0));
        EXPECT_EQ(FailedLists(), "");
        lines = log.Take();
        EXPECT_THAT(lines, testing::Each(StartsWith("INFO")));
    }

    /// The calls to the SDK and the parser, each as its function or "command|channel", and its text.
    Texts Queries()
    {
        Texts queries;
        for (const Call& call : site.Calls()) {
            // Calls whose name starts with VXR belong to the gateway and are left out; rfind with
            // position 0 is a test for that prefix. A configuration call for channel 0 reads
            // "1062|0 50792 0": command, channel, buffer size, first word.
            if (call.function.rfind("VXR", 0) != 0)
                queries.push_back((call.command ? Joined(call.command, call.channel) : call.function) + ' ' +
                                  call.text);
        }
        return queries;
    }

    Texts lines;
};

TEST_F(Login, ARecorder)
{
    ExpectCleanLogin(Models::Recorder());
    // The login must end up with the session that the gateway opened for the index code "guid",
    // not with one of its own.
    EXPECT_EQ(data.userId, site.With([](Network& network) { return network.UserIdOf("guid"); }));
    EXPECT_EQ(Joined(data.softwareVersion, data.httpPort, data.httpFlag, data.startDChannelNo),
              "V5.4.3 build 201030|8480|1|33");
    // IP channels are numbered from startDChannelNo, here 33, while their names count from 1. The
    // zero channel starts again at number 1, so a number alone does not identify a channel; its
    // kind has to go with it.
    EXPECT_THAT(Show(data.channels),
                ElementsAre("1|Channel1|0|1|1", "2|Channel2|0|0|0", "33|IP Channel1|1|1|1", "34|IP Channel2|1|1|0",
                            "35|IP Channel3|1|0|0", "1|Zero Channel1|2|1|1"));
    // IP inputs are numbered from 32, the entry's index added: D3 is entry 2 and becomes 34. D2 is
    // missing without moving D3 up.
    EXPECT_THAT(Show(data.alarmInputs), ElementsAre("0|A1|0|1|-1", "1|A2|0|1|-1", "32|D1|1|1|-1", "34|D3|1|1|-1"));
    EXPECT_THAT(Show(data.alarmOutputs),
                ElementsAre("0|Floodlight|1", "1|Alarm Output2|1", "32|Yard horn|1", "34|IPAlarm Output3|1"));
    EXPECT_TRUE(DeviceNamed("recorder").clock);

    // With each command: the size of the buffer and its first word.
    EXPECT_THAT(Queries(), ElementsAre("GetNoticeVideoCapability 0", "GetVideoIntercomCapability 0",
                                       "GetBasicCapability ", StartsWith("432|0 24 "), "1062|0 50792 0", "1102|1 48 0",
                                       "6183|0 164104 0", "GetAlarmHostAbility 0", "1026|0 280 0", "1026|1 280 0",
                                       "6185|0 164104 0", "1026|32 280 0", "1026|34 280 0", "GetBasicCapability ",
                                       "608|0 1184 0", "GetWallAbility 0 0", "GetDecoderAbility ", "GetClusterCap ",
                                       "GetManualClickThermCapability 0", "1100|-1 180 180", "6111|-1 360 0"));
}

TEST_F(Login, ACamera)
{
    ExpectCleanLogin(Models::Camera());
    EXPECT_THAT(Show(data.channels), ElementsAre("1|Channel1|0|1|1"));
    EXPECT_THAT(Show(data.wirelessAlarmInputs), ElementsAre("1|W1|2|1|1", "4|W4|2|1|1"));
    EXPECT_THAT(Show(data.pirAlarmInputs), ElementsAre("0|H1|3|1|1"));
    // Without IP channels startDChannelNo stays at -1.
    EXPECT_EQ(Joined(data.startDChannelNo, data.manualClickThermSupport), "-1|1");
    EXPECT_THAT(Queries(), IsSupersetOf({"GetAlarmAbility 1", "3209|1 15332 15332"}));
    EXPECT_FALSE(DeviceNamed("camera").clock);

    // The login goes by the zone count that the record brings along.
    data.zoneNum = 1;
    // AttemptAgain uses the record as it stands, so the zone count set above is what the login
    // sees. With a count of 1 it leaves the wireless inputs out.
    ASSERT_TRUE(AttemptAgain());
    EXPECT_THAT(data.wirelessAlarmInputs, IsEmpty());
}

TEST_F(Login, ADecoderWithAVideoWall)
{
    ExpectCleanLogin(Models::Decoder());
    // Each output shows its number, the first number of its group, and its kind. The two arrays
    // below are indexed by that kind: kind 0 starts at 9 with two outputs, kind 1 at 1 and kind 2
    // at 25 with one each, and kind 3 has a start, 41, but no outputs.
    EXPECT_THAT(Show(data.decodeOutputs.outputs), ElementsAre("1|1|1|1|1", "9|9|0|1|1", "10|9|0|1|1", "25|25|2|1|1"));
    EXPECT_THAT(data.decodeOutputs.start, ElementsAre(9, 1, 25, 41));
    EXPECT_THAT(data.decodeOutputs.count, ElementsAre(2, 1, 1, 0));
    // The names count within each kind of input, while the numbers are the device's own: number 9
    // is the first HDMI input.
    EXPECT_THAT(Show(data.decodeInputs), ElementsAre("1|VGA1|0|1", "5|DVI1|2|1", "9|HDMI1|1|1", "10|HDMI2|1|1"));
    EXPECT_THAT(Show(data.baseMaps), ElementsAre("1|Site plan|1|1", "3|Logo|1|1"));
    EXPECT_THAT(Show(data.virtualLeds), ElementsAre("2|Virtual LED2|1|1"));
    EXPECT_THAT(Queries(), IsSupersetOf({"9127|2 68 68", "1739|16777217 684 684", "6185|0 164104 0"}));
}

TEST_F(Login, ADecoderThatGroupsItsOutputs)
{
    ExpectCleanLogin(Models::MatrixDecoder());
    EXPECT_THAT(Show(data.decodeOutputs.outputs),
                ElementsAre("11|11|0|1|1", "12|11|0|1|1", "15|15|2|1|1", "19|11|0|1|1"));
    // Grouped outputs need not be consecutive: 11, 12 and 19 share the start 11 and count as
    // three. A kind without outputs gets -1 as its start, unlike the 41 of the other decoder.
    EXPECT_THAT(data.decodeOutputs.start, ElementsAre(11, -1, 15, -1));
    EXPECT_THAT(data.decodeOutputs.count, ElementsAre(3, 0, 1, 0));

    // It names 255 groups; the sixth has an output, and so has what lies behind that.
    device.records[{624, 0}].U8(4, 255).U8(8 + 660 * 5 + 2, 1).U8(8 + 660 * 6 + 2, 1);
    ASSERT_TRUE(Attempt());
    EXPECT_THAT(data.decodeOutputs.outputs, SizeIs(5));
}

TEST_F(Login, AStorageServerOrIndoorStationHasNoChannels)
{
    for (const char* type : {"202", "602"}) {
        Device model = Models::StorageServer();
        model.Information()["deviceType"] = type;
        ExpectCleanLogin(model);
        // For these two types the counts in the record are zero as well, so that later steps do
        // not list channels from them. The query for IP alarm outputs is skipped along with the
        // channels.
        EXPECT_EQ(Joined(data.channelNumber, data.digitalChannelNumber, data.zeroChannelNumber), "0|0|0");
        EXPECT_THAT(data.channels, IsEmpty());
        EXPECT_THAT(Calls({kGet, 6185}), IsEmpty());
    }
}

TEST_F(Login, AnAlarmHost)
{
    Device model = Models::AlarmHost();
    // insert leaves keys alone that the model already has. The counts added here are meant to be
    // ignored: no door and no alarm input may come from them, and the outputs must follow the
    // basic capability, which gives two and not one.
    model.Information().insert({{"doorNum", "1"}, {"caseSensorNum", "1"}, {"alarmOutNum", "1"}});
    ExpectCleanLogin(model);
    EXPECT_EQ(Joined(data.zoneNum, data.subsystemNum, data.analogAlarmInNum, data.alarmHostAbility.partitionCount),
              "5|3|0|3");
    // A zone without a name gets the prefix and its index plus one, so index 2 becomes "Zone3".
    // Index 3 is asked for, as the query 1201|3 shows, but is not listed.
    EXPECT_THAT(Show(data.zones), ElementsAre("0|Front door|1|1", "1|Loading bay|1|1", "2|Zone3|1|2", "4|Safe|1|2"));
    EXPECT_THAT(Show(data.partitions), ElementsAre("1|Partition1|1", "2|Partition2|1"));
    EXPECT_THAT(Show(data.alarmOutputs), ElementsAre("0|Siren|1", "1|Alarm Output2|1"));
    EXPECT_TRUE(data.alarmInputs.empty() && data.doors.empty());
    EXPECT_THAT(Queries(), IsSupersetOf({"1201|3 1268 1268", "2030|3 848 848", "1185|1 612 612"}));

    // Without the ranges of the basic capability, the information's zone count holds but not its output count.
    model.Offer<BasicCapability>().zones.capable = model.Offer<BasicCapability>().alarmOutputs.capable = false;
    ExpectCleanLogin(model);
    EXPECT_EQ(data.zoneNum, 16);
    EXPECT_THAT(data.alarmOutputs, IsEmpty());
}

TEST_F(Login, AnAlarmHostThatHandsOverItsZonesAsOneList)
{
    ExpectCleanLogin(Models::WirelessAlarmHost());
    EXPECT_EQ(Joined(data.zoneNum, data.subsystemNum, data.deviceCapFlag), "3|2|1");
    EXPECT_THAT(Show(data.zones), ElementsAre("0|Hall|1|1", "1|Zone2|1|1", "2|Garage|1|2"));
    EXPECT_THAT(Show(data.partitions), ElementsAre("1|Partition1|1", "2|Partition2|1"));
    EXPECT_THAT(Queries(), Contains("GetAlarmHostAbility 1"));

    // The ability now adds up to 8 zones while the device hands over 3. The list handed over
    // decides, and the difference costs a warning but neither the zones nor the login.
    device.Offer<AlarmHostAbility>().loginMode1.wirelessZoneCount = 6;
    ASSERT_TRUE(Attempt());
    EXPECT_THAT(data.zones, SizeIs(3));
    EXPECT_THAT(log.TakeProblems(),
                ElementsAre("WARN [tamsel]: HostZoneConfig zone number 3, Capability zone number 8"));
}

TEST_F(Login, ADoorController)
{
    ExpectCleanLogin(Models::DoorController());
    EXPECT_THAT(Show(data.doors), ElementsAre("1|Door1|1", "2|Door2|1"));
    // Readers belong to doors in pairs, the odd one at the entrance and the even one at the exit:
    // readers 1 and 2 are at door 1, readers 3 and 4 at door 2.
    EXPECT_THAT(Show(data.cardReaders), ElementsAre("1|Entrance Card Reader1|1|1", "2|Exit Card Reader2|1|1",
                                                    "3|Entrance Card Reader3|2|1", "4|Exit Card Reader4|2|1"));
    EXPECT_THAT(Show(data.alarmInputs), ElementsAre("1|Event Alarm Input1|4|1|-1", "2|Event Alarm Input2|4|1|-1"));
    EXPECT_THAT(Show(data.zones), ElementsAre("0|Tamper|1|1"));
    EXPECT_THAT(Show(data.alarmOutputs), ElementsAre("0|Door buzzer|1"));
    EXPECT_THAT(Show(data.channels), ElementsAre("1|Channel1|5|1|1"));
    EXPECT_EQ(data.snapshotChannelNumber, 1);
    EXPECT_THAT(Calls({"GetAlarmAbility"}), IsEmpty());

    // The channel above comes from the snapshot support of a device that counts no channels. Once
    // the device reports one itself, the snapshot count is 0 and the list still holds one channel,
    // not two.
    device.Information()["channelNumber"] = "1";
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(Joined(data.snapshotChannelNumber, data.channels.size()), "0|1");
}

TEST_F(Login, DoorsEndWithTheLastReaderAndReadersWithTheLastDoor)
{
    Use(Models::DoorController());
    // Each door takes up to two readers, and the listing stops when either runs out. Three doors
    // with three readers give door 1 with readers 1 and 2, then door 2 with reader 3. With no
    // reader the first door is still listed, as the end is noticed after it; without a door there
    // are no readers either.
    for (const auto& [doors, readers, listed] :
         {std::tuple{"3", "2", "1|2"}, {"3", "3", "2|3"}, {"3", "0", "1|0"}, {"1", "5", "1|2"}, {"0", "2", "0|0"}}) {
        device.Information()["doorNum"] = doors;
        device.Information()["readerNum"] = readers;
        ASSERT_TRUE(Attempt());
        EXPECT_EQ(Joined(data.doors.size(), data.cardReaders.size()), listed) << doors << ' ' << readers;
    }

    Device station = Models::DoorController();
    // Type 603 has neither doors nor readers in its lists, even though the counts of the door
    // controller are still in the information.
    station.Information()["deviceType"] = "603";
    ExpectCleanLogin(station);
    EXPECT_TRUE(data.doors.empty() && data.cardReaders.empty());
}

TEST_F(Login, ATurnstileAndAnElevator)
{
    ExpectCleanLogin(Models::Turnstile());
    EXPECT_THAT(Show(data.channelControllers), ElementsAre("1|Channel Controller1|1", "2|Channel Controller2|1"));
    EXPECT_EQ(data.hasFloors, 0);

    ExpectCleanLogin(Models::ElevatorController());
    // On an elevator the doors are floors. Three of them stay although there are just two readers,
    // so the pairing of readers and doors does not hold here, and the readers carry -1 in place of
    // a door number.
    EXPECT_THAT(Show(data.doors), ElementsAre("1|Floor1|1", "2|Floor2|1", "3|Floor3|1"));
    EXPECT_THAT(Show(data.cardReaders), ElementsAre("1|Entrance Card Reader1|-1|1", "2|Exit Card Reader2|-1|1"));
    EXPECT_EQ(data.hasFloors, 1);
}

TEST_F(Login, AHelpCallIntercomAndACluster)
{
    // The order of the members matters for reading the strings below: lock, siren, lamp, busy,
    // refuse, audio in, audio out. "1|1|0|1|1|1|1" is an intercom without an alarm lamp.
    const auto support = [&] {
        return Joined(data.supportElectricLock, data.supportSiren, data.supportAlarmLamp, data.supportCenterBusy,
                      data.supportRefuse, data.supportAudioIn, data.supportAudioOut);
    };
    const auto note = [](const std::string& what) { return "INFO varnoth: Support " + what + ", address:192.0.2.20"; };
    ExpectCleanLogin(Models::Intercom());
    EXPECT_EQ(support(), "1|1|0|1|1|1|1");
    EXPECT_THAT(lines, IsSupersetOf({note("elec locker"), note("siren"), note("calls waiting"), note("refuse"),
                                     note("audio in"), note("audio out")}));
    EXPECT_TRUE(data.noticeVideoAbility.Capable() && data.videoIntercomCap.Capable() && !data.clusterCap.Capable());
    EXPECT_THAT(Queries(), IsSupersetOf({"GetAlarmForHelpAbility 0", "GetAudioVideoCompressInfo 1 1 1"}));

    // The names are compared exactly: neither "siren " with a blank nor "Siren" with a capital
    // counts as a siren. The lock drops out because it is no longer listed, which leaves the lamp
    // as the one output supported.
    device.Offer<AlarmHostAbility>().outputTypes = {"siren ", "Siren", "alarmLamp"};
    device.Offer<AlarmForHelpAbility>().callAnswers = {"refuse"};
    device.Offer<AudioVideoCompressInfo>().audioInputs.clear();
    ExpectCleanLogin(device);
    EXPECT_EQ(support(), "0|0|1|0|1|0|1");
    EXPECT_THAT(lines, Contains(note("alarm lamp")));

    ExpectCleanLogin(Models::Cluster());
    EXPECT_TRUE(data.clusterCap.Capable());
}

TEST_F(Login, AHelpCallIntercomMustTellItsAbilities)
{
    Use(Models::Intercom());
    // Both queries fail with 44, but the login reports that code just for the first; a failure of
    // the second ends it with code 0.
    for (const auto& [query, code] : {std::pair{"GetAudioVideoCompressInfo", 44}, {"GetAlarmForHelpAbility", 0}}) {
        site.Fail({query}, 44);
        // Seven channels serve as a mark. The login is given up before it gets to the channels, so
        // the seven must still be there, while the user id is -1.
        data.channels.resize(7);
        EXPECT_FALSE(AttemptAgain());
        EXPECT_EQ(PairOf(data), ErrorPair(1, code));
        // Turns "WARN [pel]: ..." into "WARN varnoth: ...": the five characters from position 5
        // are "[pel]".
        EXPECT_THAT(log.TakeProblems(), ElementsAre(Warning(query, code).replace(5, 5, "varnoth")));
        EXPECT_EQ(Joined(data.channels.size(), data.userId), "7|-1");
    }
}

TEST_F(Login, WithoutTcpListsComeFromCountsAlone)
{
    Use(Models::DoorController());
    // Over the serial port there is no user id, so queries to the device cannot be made. Lists
    // that follow from counts are still built, the others are marked as failed, and the login
    // succeeds all the same.
    login.loginMode = 5;
    login.comPort = 3;
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(Joined(data.userId, data.zoneNum, data.doors.size(), data.softwareVersion), "-1|1|2|");
    EXPECT_THAT(Show(data.alarmInputs), ElementsAre("1|Event Alarm Input1|4|1|-1", "2|Event Alarm Input2|4|1|-1"));
    // Without a query there is no name and no state to be had: over TCP the same zone reads
    // "0|Tamper|1|1".
    EXPECT_THAT(Show(data.zones), ElementsAre("0|Zone1|1|-1"));
    EXPECT_EQ(FailedLists(), "channels alarmOutputs partitions decodeOutputs baseMaps virtualLeds decodeInputs");
    EXPECT_THAT(Queries(), ElementsAre("6111|-1 360 0"));
    EXPECT_THAT(log.TakeProblems(), ElementsAre("WARN [kestrin]: Failed to Get HttpPort, error code: 504"));

    // 65536 is one more than a count may be. Lists that are built without asking the device have
    // to check the limit too, and report it with code 0.
    device.Information()["caseSensorNum"] = device.Information()["alarmInNum"] = "65536";
    ASSERT_TRUE(Attempt());
    EXPECT_FALSE(data.alarmInputsOk || data.zonesOk);
    EXPECT_THAT(log.Take(), IsSupersetOf({Warning("GetEventAlarmInput", 0), Warning("GetZones", 0)}));
}

TEST_F(Login, UsesTheHostsPrefixes)
{
    // Sixteen different letters, one for each prefix, so that a mixed-up pair of prefixes shows in
    // the names below.
    SetDeviceTranslation({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p"});
    std::string names;
    const auto add = [&](const auto&... element) { names += Joined(element.name...) + ' '; };
    ASSERT_TRUE(Attempt(Models::Recorder()));
    add(data.channels[0], data.channels[2], data.channels[5], data.alarmInputs[0], data.alarmInputs[2],
        data.alarmOutputs[3]);
    ASSERT_TRUE(Attempt(Models::Camera()));
    add(data.wirelessAlarmInputs[0], data.pirAlarmInputs[0]);
    ASSERT_TRUE(Attempt(Models::DoorController()));
    add(data.alarmInputs[0], data.doors[0], data.cardReaders[0], data.cardReaders[1]);
    ASSERT_TRUE(Attempt(Models::AlarmHost()));
    add(data.zones[2], data.partitions[0]);
    ASSERT_TRUE(Attempt(Models::ElevatorController()));
    add(data.doors[0]);
    ASSERT_TRUE(Attempt(Models::Turnstile()));
    add(data.channelControllers[0]);
    // The names follow the order of the add calls, with blanks between calls and bars within one.
    // "IPp3" keeps its "IP" in front of the host's prefix, and the two readers of one door, m1 and
    // n2, use different prefixes.
    EXPECT_EQ(names, "a1|b1|c1|d1|e1|IPp3 f1|g1 h1|k1|m1|n2 i3|j1 l1 o1 ");
}

TEST_F(Login, CopiesEachValueOfTheDeviceInformationToItsOwnMember)
{
    auto& p = data;
    auto& verify = p.readerVerifyAbility;
    auto& link = p.eventLinkageAbility;
    auto& ls = p.linkageSnapshotAbility;
    auto& zone = p.zoneConfigAbility;
    // A field's name doubles as the key in the device information, so the table is both the list
    // of values to send and the list of members to look at.
    const Fields fields =
        INTS(p.deviceType, p.deviceClass, p.audioChannelNumber, p.startChannelNo, p.startDTalkChannelNo,
             p.channelNumber, p.digitalChannelNumber, p.zeroChannelNumber, p.analogAlarmInNum, p.caseSensorNum,
             p.alarmOutNum, p.swipeIntervalTimeoutMin, p.swipeIntervalTimeoutMax, p.cardGroupNum, p.authGroupNum,
             p.cardGroupNumPerAuthGroup, p.remoteOpenVerify, p.offlineVerify, p.capFP, p.capFPTemp, p.capFPPic,
             p.paramFP, p.capFace, p.capFaceTemp1, p.capFaceTemp2, p.capFacePic, p.paramFace, p.paramFaceType,
             p.searchEvent, p.searchPersonName, p.searchPicture, p.getRegisterInfo, p.floorNum, p.distractControllerNum,
             p.relayNum, p.manualSnapshot, p.chanCtrlEventLinkMasterAlarmOutNum, p.chanCtrlEventLinkSlaveAlarmOutNum,
             p.checkFacePictureEnable, p.checkFacePictureNumMin, p.checkFacePictureNumMax, p.SupportMaxSerialNo,
             p.gateOpenDirectionNum, p.OutputDelayMin, p.OutputDelayMax, p.LoginMode) +
        BYTES(p.support, p.support1, p.support2, p.support4, p.multiStreamProto, p.charEncodeType) +
        FLAGS(p.SupportTriggerConfig, p.SupportTriggerControl, p.isSupportGetFailedFaceInfo, p.isSupportCardModify) +
        TEXTS(p.serialNumber, p.advancedFun, p.cardType, p.eventAlarmInlinkageType, p.snapshotType, p.submarinebackmode,
              p.submarinebackinfo, p.firstcardoormode, p.capFPPicType, p.msSize, p.msQuality,
              p.chanCtrlEventLinkEventType, p.checkFaceCheckStatus) +
        TEXTS(verify.readerVerifyTypeAbility.readerVerifyType) +
        INTS(verify.readerVerifyTypeAbility.readerVerifyWeekPlanTimeAccuracy, verify.readerVerifyTemplate) +
        INTS(link.eventLinkageNum) + INTS(ls.lsTimes) + FLAGS(zone.ZoneArmDisarm);
    // These members do not start at zero. They are checked before the first login because the loop
    // below expects "0" in them whenever the device does not send a value.
    EXPECT_EQ(Joined(p.userId, p.startChannelNo, p.startDChannelNo, p.startDTalkChannelNo, p.paramFaceType),
              "-1|-1|-1|-1|1");

    Use(Models::Cluster());
    for (const Field& given : fields) {
        // With a single key in the information, one member may read "1" and the rest must be "0"
        // or empty. As the record is used again each time, this also catches a value left over
        // from the field before.
        device.Information() = {{given.name, "1"}};
        ASSERT_TRUE(AttemptAgain());
        // The addresses are compared to recognise the field that was sent, which tells two entries
        // apart without relying on their names.
        for (const Field& field : fields)
            EXPECT_EQ(field.Get(), &field == &given ? "1"
                                   : field.IsText() ? ""
                                                    : "0")
                << field.name << " from " << given.name;
    }
}

// TinyXML hands over a control character as the device sent it, so such a device logs in as any other; only a NUL
// would cut its text short.
TEST_F(Login, ADeviceWhoseInformationHoldsAControlCharacterLogsInAndGetsItAsSent)
{
    using namespace std::string_literals;
    Use(Models::Cluster());
    // The hexadecimal escape ends at "[", which is no hexadecimal digit, so the text starts with
    // S, the escape character and "[1m". The second entry puts control characters into a key and
    // value that the login does not look for; they must not disturb it either.
    device.Information() = {{"serialNumber", "S\x1B[1m\f1"}, {"neverRead\f", "\x01"}};
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(data.serialNumber, "S\x1B[1m\f1");

    // An octal escape takes at most three digits, so "\000" is the NUL and the last 1 a character
    // of its own. The s suffix keeps the text whole on our side, and the login must fail on it.
    device.Information() = {{"serialNumber", "S\0001"s}};
    EXPECT_FALSE(Attempt());
}

TEST_F(Login, ReadsChannelsInGroupsOf64)
{
    Use(Models::Recorder());
    device.Information()["zeroChannelNumber"] = "2";
    // 73 IP channels need two groups of 64. The 200 analog channels would need four, so the count
    // runs past the groups that are read.
    device.Information()["channelNumber"] = "200";
    device.Information()["digitalChannelNumber"] = "73";
    // The second group has a first IP number of its own, 101 instead of 33. Byte 20 + 63 switches
    // on the last analog channel of the group, which is 64 + 64 = 128.
    Record& second = device.records[{1062, 1}] = Record(50792).U32(16, 101).U8(20 + 63, 1);
    const auto stream = [](std::size_t j) { return 19028 + 496 * j; };
    // The first byte of an entry is its kind, and the place of the byte that counts depends on it.
    // In kind 0 a 1 at offset 7 shows in channel 65, but at offset 6 it does nothing for channel
    // 73. Kind 6 goes by offset 6 (channel 70) and not by offset 5 (channel 71).
    second.U8(stream(0) + 7, 1).U8(stream(1), 1).U8(stream(2), 2).U8(stream(3), 3).U8(stream(3) + 5, 1);
    second.U8(stream(4), 5).U8(stream(4) + 4, 2).U8(stream(5), 6).U8(stream(5) + 6, 1);
    second.U8(stream(6), 6).U8(stream(6) + 5, 1).U8(stream(7), 7).U8(stream(7) + 4, 1).U8(stream(8) + 6, 1);
    ASSERT_TRUE(Attempt());

    // Analog channels beyond the last group of IP channels are not listed.
    const Texts channels = Show(data.channels);
    ASSERT_THAT(channels, SizeIs(128 + 73 + 2));
    // Each group numbers its channels from its own start, and the record keeps that of the second
    // group.
    EXPECT_EQ(data.startDChannelNo, 101);
    EXPECT_EQ(channels[64], "33|IP Channel1|1|1|1");
    // The groups follow one another, analog before IP: 64 analog, 64 IP, 64 analog, then 9 IP and
    // 2 zero channels. Index 191 is thus Channel128, and the next, IP channel 65, has the number
    // 101 + 64 = 165.
    EXPECT_THAT(Texts(channels.begin() + 191, channels.end()),
                ElementsAre("128|Channel128|0|1|1", "165|IP Channel65|1|1|0", "166|IP Channel66|1|1|1",
                            "167|IP Channel67|1|1|0", "168|IP Channel68|1|0|0", "169|IP Channel69|1|1|0",
                            "170|IP Channel70|1|1|0", "171|IP Channel71|1|0|0", "172|IP Channel72|1|0|1",
                            "173|IP Channel73|1|0|0", "1|Zero Channel1|2|1|1", "2|Zero Channel2|2|0|0"));
}

TEST_F(Login, ReadsNoMoreOfARecordThanItHolds)
{
    Use(Models::Recorder());
    device.Information()["alarmOutNum"] = "9";
    // The forty characters leave no room for a terminator in the name field, and the name must end
    // at its 32nd character.
    device.records[{1026, 0}].Text(4, std::string(40, 'n'));
    // The record claims INT_MAX outputs, but entry 4095 is the last to be read. It gets the number
    // 32 + 4095 = 4127, and entry 4096 must not appear.
    device.records[{6185, 0}].U32(4, INT_MAX).U32(8 + 40 * 4095, 1).U32(8 + 40 * 4096, 1);
    // The same edge for the inputs: entry 127 is the last, listed as D128 with the number 32 + 127
    // = 159.
    device.records[{6183, 0}].U32(8 + 40 * 127, 1).U32(8 + 40 * 128, 1);
    // The upper half of the word is 5 and the lower half 4, which gives "V5.4", a version of two
    // parts where the other records give three.
    device.records[{1100, -1}].U32(92, 0x00050004);
    ExpectCleanLogin(device);
    EXPECT_THAT(Show(data.alarmOutputs),
                ElementsAre("0|" + std::string(32, 'n') + "|1", "1|Alarm Output2|1", "32|Yard horn|1",
                            "34|IPAlarm Output3|1", "4127|IPAlarm Output4096|1"));
    EXPECT_EQ(Show(data.alarmInputs).back(), "159|D128|1|1|-1");
    EXPECT_EQ(data.softwareVersion, "V5.4 build 201030");
}

TEST_F(Login, AFailedQueryCostsOnlyItsOwnList)
{
    // A row breaks one query of one model and says which lists are then marked as failed and which
    // warnings appear; empty strings stand for none. Whether an error counts depends on the query:
    // 23 is tolerated for command 6183 but not for 1062, and the alarm ability puts up with 9 but
    // not with 7, 8 or 10.
    const struct {
        Device (*model)();
        CallPattern call;
        const char* failedLists;
        const char* query;        ///< As the login's warning names it.
        const char* sdkName = ""; ///< As the query's own warning names the call, if it has one.
        int error = 7;
    } cases[] = {
        {Models::Recorder,
         {kGet, 1062},
         "channels",
         "GetChannelFromNetSDK",
         "NET_DVR_GetDVRConfig(NET_DVR_GET_IPPARACFG_V40)",
         23},
        {Models::Recorder,
         {kGet, 6183},
         "alarmInputs",
         "GetAlarmInputFromNetSDK",
         "NET_DVR_GetDVRConfig(NET_DVR_GET_IPALARMINCFG_V40)"},
        {Models::Recorder, {kGet, 6183}, "", "", "", 23},
        {Models::Recorder,
         {kGet, 1026, 1},
         "alarmOutputs",
         "GetAlarmOutputFromNetSDK",
         "NET_DVR_GetDVRConfig(NET_DVR_GET_ALARMOUTCFG_V30)",
         23},
        {Models::Recorder,
         {kGet, 1026, 32},
         "alarmOutputs",
         "GetAlarmOutputFromNetSDK",
         "NET_DVR_GetDVRConfig(NET_DVR_GET_ALARMOUTCFG_V30)",
         16},
        {Models::Recorder, {kGet, 6185}, "", ""},
        {Models::Recorder,
         {kGet, 1100},
         "",
         "GetDeviceSoftwareVersion",
         "NET_DVR_GetDVRConfig(NET_DVR_GET_DEVICECFG_V40)"},
        {Models::Camera,
         {"GetAlarmAbility"},
         "alarmInputs",
         "GetAlarmInputFromNetSDK",
         "AlarmAbility::GetAlarmAbility",
         7},
        {Models::Camera,
         {"GetAlarmAbility"},
         "alarmInputs",
         "GetAlarmInputFromNetSDK",
         "AlarmAbility::GetAlarmAbility",
         8},
        {Models::Camera,
         {"GetAlarmAbility"},
         "alarmInputs",
         "GetAlarmInputFromNetSDK",
         "AlarmAbility::GetAlarmAbility",
         10},
        {Models::Camera, {"GetAlarmAbility"}, "", "", "", 9},
        {Models::Camera,
         {kGet, 3209},
         "alarmInputs",
         "GetAlarmInputFromNetSDK",
         "NET_DVR_GetDVRConfig(NET_IPC_GET_AUX_ALARMCFG)",
         23},
        {Models::Camera, {"GetManualClickThermCapability"}, "", ""},
        {Models::AlarmHost,
         {kGet, 1201, 2},
         "zones",
         "GetRegoinFromNetSDK",
         "NET_DVR_GetDVRConfig(NET_DVR_GET_ALARMIN_PARAM)"},
        {Models::AlarmHost,
         {kGet, 2030},
         "partitions",
         "GetSusystemFromNetSDK",
         "NET_DVR_GetDVRConfig(NET_DVR_GET_ALARMHOST_SUBSYSTEM_CFG_EX)"},
        {Models::AlarmHost,
         {kGet, 1185},
         "alarmOutputs",
         "GetAlarmOutputFromNetSDK",
         "NET_DVR_GetDVRConfig(NET_DVR_GET_ALARMOUT_PARAM)"},
        {Models::AlarmHost, {"GetAlarmHostAbility"}, "", "GetAlarmHostAbility"},
        {Models::WirelessAlarmHost, {"GetAlarmHostZoneConfiguration"}, "zones", "GetRegoinFromNetSDK"},
        {Models::Decoder,
         {"NET_DVR_GetDeviceAbility"},
         "decodeOutputs",
         "GetOutputFromNetSDK",
         "NET_DVR_GetDeviceAbility(MATRIXDECODER_ABILITY_V41)"},
        {Models::MatrixDecoder, {"NET_DVR_GetDeviceAbility"}, "decodeOutputs", "GetOutputFromNetSDK"},
        {Models::Decoder, {"GetBasicCapability"}, "", "GetBasicCapability"},
        {Models::Decoder, {"GetWallAbility"}, "", ""},
        {Models::Decoder, {"GetDecoderAbility"}, "", ""},
        {Models::Intercom, {"GetNoticeVideoCapability"}, "", "GetThermalCapability"},
        {Models::Intercom, {"GetVideoIntercomCapability"}, "", "GetVideoIntercomCapability"},
        {Models::Cluster, {"GetClusterCap"}, "", "GetClusterCap"},
    };
    for (const auto& [model, call, failedLists, query, sdkName, error] : cases) {
        SCOPED_TRACE(call.function + ' ' + std::to_string(call.command.value_or(0)));
        // The fault of the row before must go first, or two queries would fail at once.
        site.ClearFaults();
        site.Fail(call, error);
        ASSERT_TRUE(Attempt(model()));
        EXPECT_EQ(PairOf(data), ErrorPair(0, 0));
        EXPECT_EQ(FailedLists(), failedLists);
        // A version that could not be read is written as zeros, not left empty.
        EXPECT_EQ(data.softwareVersion, call.command == 1100 ? "V0.0 build 000000" : "V5.4.3 build 201030");

        Texts expected;
        // sdkName and query are C strings, so the first character tells whether there is one. The
        // query's own warning comes first and that of the login step after it.
        if (*sdkName)
            expected.push_back("WARN [pel]: Failed to " + std::string(sdkName) +
                               ", error code: " + std::to_string(error) + ", userID : " + std::to_string(data.userId));
        if (*query)
            expected.push_back(Warning(query, error));
        EXPECT_EQ(log.TakeProblems(), expected);
    }
}

TEST_F(Login, EachLineNamesTheStepOrQueryThatWroteIt)
{
    // Leaves out the INFO lines but keeps the locations, which TakeProblems would not show.
    const auto notInfo = [&] {
        Texts lines = log.TakeLocated();
        lines.erase(
            std::remove_if(lines.begin(), lines.end(), [](const auto& line) { return line.rfind("INFO", 0) == 0; }),
            lines.end());
        return lines;
    };
    site.Fail({kGet, 1062}, 7);
    ASSERT_TRUE(Attempt(Models::Recorder()));
    // One failure gives two lines from two places: the query names the SDK call that failed, and
    // the login step that started the query names the query.
    EXPECT_THAT(
        notInfo(),
        ElementsAre(Located("WARN [pel]: Failed to NET_DVR_GetDVRConfig(NET_DVR_GET_IPPARACFG_V40), error code: "
                            "7, userID : " +
                                std::to_string(data.userId),
                            "ElementQueries.cpp", "GetChannelFromNetSDK"),
                    Located(Warning("GetChannelFromNetSDK", 7), "Login.cpp", "ReadChannels")));

    site.ClearFaults();
    site.Fail({"GetAudioVideoCompressInfo"}, 44);
    EXPECT_FALSE(Attempt(Models::Intercom()));
    EXPECT_THAT(notInfo(), ElementsAre(Located(Warning("GetAudioVideoCompressInfo", 44).replace(5, 5, "varnoth"),
                                               "Login.cpp", "ReadHelpCallSupport")));
    site.ClearFaults();
    ASSERT_TRUE(Attempt(Models::Intercom()));
    EXPECT_THAT(log.TakeLocated(), Contains(Located("INFO varnoth: Support siren, address:" + login.address,
                                                    "Login.cpp", "ReadHelpCallSupport")));
}

TEST_F(Login, AnAbsurdCountFailsOnlyItsQueryAndANegativeOneMeansNone)
{
    using Change = std::function<void(Device&, int)>;
    // Captures the pointer and not a copy of the text, which is fine for the string literals
    // passed below because they last as long as the program.
    const auto key = [](const char* name) -> Change {
        return [name](Device& target, int count) { target.Information()[name] = std::to_string(count); };
    };
    // A range from 1 to count, so that its upper end is the number of elements.
    const auto range = [](int count) { return RangeCapability{{true}, 1, count}; };
    const struct {
        const char* failedLists;
        const char* query;
        Change change;
        Device (*model)() = Models::Cluster;
    } cases[] = {
        {"channels", "GetChannelFromNetSDK", key("channelNumber")},
        {"channels", "GetChannelFromNetSDK", key("digitalChannelNumber")},
        {"channels", "GetChannelFromNetSDK", key("zeroChannelNumber")},
        {"alarmInputs", "GetAlarmInputFromNetSDK", key("analogAlarmInNum")},
        {"alarmInputs", "GetAlarmInputFromNetSDK", key("caseSensorNum")},
        {"alarmOutputs", "GetAlarmOutputFromNetSDK", key("alarmOutNum")},
        {"zones", "GetRegoinFromNetSDK", key("alarmInNum")},
        {"doors cardReaders", "BuildDoorsAndReaders", key("doorNum")},
        {"doors cardReaders", "BuildDoorsAndReaders", key("readerNum")},
        {"", "GetChannelControllers", key("channelControllerNum")},
        {"zones", "GetRegoinFromNetSDK",
         [&](Device& d, int n) {
             // Both ranges get the same end. With INT_MAX their sum no longer fits an int, so this
             // row also covers the adding up.
             d.Offer<BasicCapability>().zones = {{true}, range(n), range(n)};
         }},
        {"zones", "GetRegoinFromNetSDK",
         [](Device& d, int n) {
             // Two of the zone counts get the value, so with INT_MAX their sum does not fit an int
             // here either.
             d.Offer<AlarmHostAbility>().loginMode1 = {0, n, n, 3};
         },
         Models::WirelessAlarmHost},
        {"partitions", "GetSusystemFromNetSDK",
         [](Device& d, int n) { d.Offer<AlarmHostAbility>().partitionCount = n; }},
        {"alarmOutputs", "GetAlarmOutputFromNetSDK",
         [&](Device& d, int n) { d.Offer<BasicCapability>().alarmOutputs.local = range(n); }, Models::AlarmHost},
        {"baseMaps virtualLeds", "GetBaseMapAndVirtualLEDFromNetSDK",
         [&](Device& d, int n) { d.Offer<WallAbility>().virtualLeds = range(n); }},
    };
    for (const auto& [failedLists, query, change, model] : cases) {
        // 65536 is the first count above the limit and INT_MAX the largest there is. The two
        // negative ones mean "none" and must pass without a warning.
        for (const int count : {65536, INT_MAX, -1, INT_MIN}) {
            // The inner parentheses matter: query is a pointer, and query + ' ' would move it by
            // 32 characters instead of adding a blank.
            SCOPED_TRACE(query + (' ' + std::to_string(count)));
            Use(model());
            change(device, count);
            ASSERT_TRUE(Attempt());
            EXPECT_EQ(FailedLists(), count > 0 ? failedLists : "");
            EXPECT_EQ(log.TakeProblems(), count > 0 ? Texts{Warning(query, 3)} : Texts{});
            // The limit on calls makes sure that an absurd count is turned down before the device
            // is asked about its elements one by one.
            EXPECT_LT(site.Calls().size(), 40U);
        }
    }
}

TEST_F(Login, RangesMayReachTheEndsOfTheIntegers)
{
    Use(Models::Decoder());
    // The largest count that is still accepted; the same key with 65536 fails its list.
    device.Information()["caseSensorNum"] = "65535";
    // Two base maps whose last number is INT_MAX. A loop that stepped past the last number before
    // comparing would overflow.
    device.Offer<WallAbility>().baseMaps = {{true}, INT_MAX - 1, INT_MAX};
    device.records[{9127, Device::kAnyChannel}] = Record(68).Text(4, std::string(64, 'm'));
    auto& inputs = device.Offer<DecoderAbility>();
    inputs.vgaInputs = {{true}, INT_MAX, INT_MAX};
    // A range that starts at 0 gives no inputs, however far it reaches, and neither does the next
    // one, which ends below its start. So the single VGA input is all that is listed.
    inputs.dviInputs = {{true}, 0, INT_MAX};
    inputs.hdmiInputs = {{true}, INT_MAX, INT_MIN};
    ExpectCleanLogin(device);
    EXPECT_THAT(data.alarmInputs, SizeIs(65535));
    EXPECT_THAT(Show(data.baseMaps),
                ElementsAre(StartsWith("2147483646|"), "2147483647|" + std::string(64, 'm') + "|1|1"));
    EXPECT_THAT(Show(data.decodeInputs), ElementsAre("2147483647|VGA1|0|1"));

    // The distance between these ends does not fit an int. The list is then marked as failed
    // instead of being taken for empty, and the login still succeeds.
    inputs.hdmiInputs = {{true}, INT_MIN, INT_MAX};
    ASSERT_TRUE(Attempt());
    EXPECT_EQ(FailedLists(), "decodeInputs");
    EXPECT_THAT(log.TakeProblems(), ElementsAre(Warning("GetDecodeInputFromNetSDK", 0)));
}

} // namespace

namespace {

// Eight logins run in threads of their own while another thread waits for a device that takes a
// second to answer. The order of the steps carries the proof: the slow read must have begun before
// the first login starts and must still be going on when the last one is done.
TEST_F(Login, DevicesLogInSideBySideWhileASlowDeviceIsRead)
{
    const std::vector<Device> models = {Models::Recorder(),      Models::DoorController(),     Models::AlarmHost(),
                                        Models::Turnstile(),     Models::ElevatorController(), Models::Decoder(),
                                        Models::StorageServer(), Models::WirelessAlarmHost()};
    for (const Device& model : models)
        site.Add(model);
    Device slow = Models::DoorController();
    slow.name = "slow";
    slow.address = "192.0.2.97";
    ASSERT_TRUE(Attempt(slow));
    // The delay is set after the slow device has logged in, so that login itself is not held up.
    site.With([](Network& network) { network.devices.at("slow").answerDelay = std::chrono::seconds(1); });
    // The login above has asked for device information too. The wait below means something because
    // the calls are logged afresh from here.
    site.LogCalls();

    // The login reads the device information through the same class.
    std::atomic<bool> slowDone = false;
    // launch::async asks for a thread of its own; with the default policy the read might not start
    // before get is called, and the wait below would not end.
    auto slowRead = std::async(std::launch::async, [&] {
        DeviceInfo info;
        const bool ok = CDeviceInfoParamsConfig::Instance().GetConfigParams(indexCode, info);
        slowDone = true;
        return ok;
    });
    // Waits until the slow read has reached the device. Logins started earlier might be through
    // before there is anything to wait for.
    while (site.Calls({"VXR_GetDevConfig"}).empty())
        std::this_thread::yield();

    std::vector<std::future<std::string>> logins;
    for (const Device& model : models) {
        // Refers to the element of models, not to a copy. The vector is declared before the
        // futures and so outlives them, and a future from std::async waits for its thread when it
        // is destroyed.
        logins.push_back(std::async(std::launch::async, [&model] {
            OrvanDeviceLoginData result;
            const bool ok = OrvanDeviceLoginData::RequestLoginData(result, Models::LoginTo(model), model.name);
            // "failed" cannot equal a serial number and type joined by a bar, so a failed login
            // shows up in the comparison below.
            return ok ? Joined(result.serialNumber, result.deviceType) : "failed";
        }));
    }
    // get waits for each login in turn, so all of them have ended when the loop does, and each
    // must have the data of its own device and not of one that was read next to it.
    for (std::size_t i = 0; i < models.size(); ++i) {
        const std::string type = site.With(
            [&](Network& network) { return network.devices.at(models[i].name).Information().at("deviceType"); });
        EXPECT_EQ(logins[i].get(), Joined(models[i].serialNumber, type));
    }
    // Has to be checked before the get below, which waits for the slow read. The delay of a second
    // is the time that the logins have to finish in.
    EXPECT_FALSE(slowDone) << "a login waited for the slow device";
    EXPECT_TRUE(slowRead.get());
}

} // namespace
