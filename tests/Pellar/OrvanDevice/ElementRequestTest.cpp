/*
 * Checks that the lists of a device can be read again after a login and that they match what the
 * login found. The tests log in a simulated device, hand the counts and user id from that login to
 * RequestElementData and compare the six lists on both sides. The request writes into one elements
 * object, which lives through a whole test, so that lists kept after a failure can be told from
 * replaced ones.
 */
#include <Support/Elements.h>
#include <Support/HostTest.h>

namespace {

using namespace pel;
using namespace Simulator;

class ElementRequest : public HostTest {
protected:
    // Passes on the numbers that the login found, so a test can alter one of them in a copy of the
    // login data and see what the request makes of it.
    bool Request(const OrvanDeviceLoginData& login)
    {
        return OrvanDeviceElementData::RequestElementData(
            elements, login.userId, login.startChannelNo, login.channelNumber, login.digitalChannelNumber,
            login.zeroChannelNumber, login.analogAlarmInNum, login.caseSensorNum, login.zoneNum, login.alarmOutNum, 0,
            login.deviceType, login.LoginMode == 1);
    }

    // A template because the login data and the element data are unrelated types with members of
    // the same names. The order of the lists is fixed, so two results compare position by
    // position.
    template <class Result>
    static std::vector<Texts> Lists(const Result& result)
    {
        return {Show(result.channels),       Show(result.alarmInputs), Show(result.wirelessAlarmInputs),
                Show(result.pirAlarmInputs), Show(result.zones),       Show(result.alarmOutputs)};
    }

    OrvanDeviceElementData elements;
};

TEST_F(ElementRequest, ReplacesTheListsWithThoseThatTheLoginFound)
{
    for (const auto model :
         {Models::Recorder, Models::Camera, Models::AlarmHost, Models::WirelessAlarmHost, Models::Decoder}) {
        OrvanDeviceLoginData login = LogIn(model());
        // The count covers the device's own outputs, not those of its IP devices. The recorder
        // lists four outputs, two of them its own, hence the cap at 2; a device with fewer gives
        // the length of its list.
        login.alarmOutNum = std::min(2, static_cast<int>(login.alarmOutputs.size()));
        ASSERT_TRUE(Request(login));
        EXPECT_EQ(Lists(elements), Lists(login));
        EXPECT_EQ(PairOf(elements), ErrorPair(0, 0));
    }
}

TEST_F(ElementRequest, AFailedQueryKeepsTheOldLists)
{
    const OrvanDeviceLoginData recorder = LogIn(Models::Recorder()), controller = LogIn(Models::DoorController());
    // Fills elements with the recorder's lists, the ones that must still be there after each
    // failure below, also when the request was for the controller.
    ASSERT_TRUE(Request(recorder));

    const struct {
        const OrvanDeviceLoginData& login;
        int command;
        std::string warning;
    } cases[] = {
        {recorder, 1062, "GetChannelFromNetSDK, error code: 7, UserID: "},
        {recorder, 6183, "GetAlarmInputFromNetSDK, error code: 7, UserID: "},
        {controller, 1201, "GetRegoinFromNetSDK, error code: 7, userID: "},
        {controller, 1185, "GetAlarmOutputFromNetSDK, error code: 7, userID: "},
        {recorder, 1026, "GetAlarmOutputFromNetSDKEx, error code: 7, userID: "},
    };
    for (const auto& [login, command, warning] : cases) {
        // Faults of the case before would otherwise stop the request at an earlier query.
        site.ClearFaults();
        site.Fail({"NET_DVR_GetDVRConfig", command}, 7);
        EXPECT_FALSE(Request(login));
        EXPECT_EQ(PairOf(elements), ErrorPair(1, 7));
        // The query's own line, whichever of its helpers met the failure, and then the request's.
        const std::string query = warning.substr(0, warning.find(','));
        const Texts lines = log.TakeLocated();
        ASSERT_GE(lines.size(), 2U);
        EXPECT_THAT(lines.end()[-2], AllOf(StartsWith("WARN [pel]: Failed to NET_DVR_GetDVRConfig("),
                                           HasSubstr(", error code: 7, userID : " + std::to_string(login.userId)),
                                           HasSubstr(" @ ElementQueries.cpp:"), testing::EndsWith(' ' + query)));
        EXPECT_THAT(lines.back(), Located("WARN [pel]: Failed to " + warning + std::to_string(login.userId),
                                          "ElementRequest.cpp", "RequestElementData"));
        EXPECT_EQ(Lists(elements), Lists(recorder));
    }

    OrvanDeviceLoginData absurd = controller;
    // One more than 65535 is refused with {0, 3}, whereas a negative count passes as "none" and
    // empties the list.
    absurd.zoneNum = 65536;
    EXPECT_FALSE(Request(absurd));
    EXPECT_EQ(PairOf(elements), ErrorPair(0, 3));
    absurd.zoneNum = -1;
    EXPECT_TRUE(Request(absurd));
    EXPECT_THAT(elements.zones, IsEmpty());
}

TEST_F(ElementRequest, GoesOnWithoutAUserId)
{
    OrvanDeviceLoginData storage;
    // Type 202 has no channels to ask for and the one alarm input follows from its count, so the
    // request succeeds without a single call. The pair nevertheless reports {0, 3}.
    storage.deviceType = 202;
    storage.channelNumber = storage.alarmOutNum = storage.caseSensorNum = 1;
    EXPECT_TRUE(Request(storage));
    EXPECT_EQ(PairOf(elements), ErrorPair(0, 3));
    EXPECT_EQ(Joined(elements.channels.size(), elements.alarmInputs.size(), site.Calls().size()), "0|1|0");

    OrvanDeviceLoginData encoder;
    // A digital channel cannot be listed without asking the device, so here the missing user id
    // fails the request.
    encoder.digitalChannelNumber = 1;
    EXPECT_FALSE(Request(encoder));
    EXPECT_EQ(PairOf(elements), ErrorPair(1, kNoSession));
}

} // namespace
