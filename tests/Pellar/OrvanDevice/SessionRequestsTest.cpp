#include <Support/Elements.h>
#include <Support/HostTest.h>

#include <ctime>

namespace {

using namespace pel;
using namespace Simulator;

class SessionRequests : public HostTest {
protected:
    /// The pair that a request leaves in a structure which held (8, 9).
    template <class Result, class Target, class Argument>
    static ErrorPair PairAfter(void (*request)(Result&, Target), const Argument& target)
    {
        Result result;
        EXPECT_EQ(PairOf(result), ErrorPair(0, 0));
        result.module = 8;
        result.code = 9;
        request(result, target);
        return PairOf(result);
    }

    void AddCloudDevices(int count, Device::Cloud cloud)
    {
        Device device;
        device.cloud = cloud;
        while (count-- > 0) {
            device.name = "cloud-" + std::to_string(nextName++);
            site.Add(device);
        }
    }

    const ErrorPair kUntouched{8, 9};
    const int userId = LogIn(Models::Camera()).userId;
    int nextName = 0;
};

TEST_F(SessionRequests, ArmDisarmAndLogOut)
{
    EXPECT_EQ(PairAfter(DeviceGuard::RequestDeviceGuard, "camera"), kUntouched);
    EXPECT_TRUE(DeviceNamed("camera").armed);
    EXPECT_EQ(PairAfter(DeviceOffGuard::RequestDeviceOffGuard, "camera"), kUntouched);
    EXPECT_FALSE(DeviceNamed("camera").armed);
    EXPECT_EQ(PairAfter(DeviceLougout::RequestDeviceLougout, "camera"), kUntouched);
    EXPECT_EQ(site.With([](Network& network) { return network.SessionCount(); }), 0U);
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(SessionRequests, SetTheClockToLocalTimeByEitherRoad)
{
    const auto clock = [&] {
        const NET_DVR_TIME set =
            site.With([](Network& network) { return std::exchange(network.devices.at("camera").clock, {}); })
                .value_or(NET_DVR_TIME{});
        std::tm local{};
        local.tm_year = set.year - 1900;
        local.tm_mon = set.month - 1;
        local.tm_mday = set.day;
        local.tm_hour = set.hour;
        local.tm_min = set.minute;
        local.tm_sec = set.second;
        local.tm_isdst = -1;
        return std::mktime(&local);
    };
    const std::time_t before = std::time(nullptr);
    EXPECT_EQ(PairAfter(DeviceSyncTime::RequestSyncTime, "camera"), kUntouched);
    const std::time_t first = clock();
    EXPECT_EQ(PairAfter(DeviceSyncTimeEx::RequestSyncTimeEx, userId), kUntouched);
    const std::time_t second = clock();
    EXPECT_TRUE(before <= first && first <= second && second <= std::time(nullptr));
    EXPECT_THAT(Sent({"VXR_SetDevTime"}), ElementsAre(testing::MatchesRegex("0( [0-9]+){6} 0 -1 -1")));
}

TEST_F(SessionRequests, AFailureLeavesItsPairAndOneLine)
{
    const std::string code(300, 'x');
    const ErrorPair noSession{kGatewayModule, kNoSession};
    EXPECT_EQ(PairAfter(DeviceLougout::RequestDeviceLougout, code), noSession);
    EXPECT_EQ(PairAfter(DeviceGuard::RequestDeviceGuard, code), noSession);
    EXPECT_EQ(PairAfter(DeviceOffGuard::RequestDeviceOffGuard, code), noSession);
    EXPECT_EQ(PairAfter(DeviceSyncTime::RequestSyncTime, code), noSession);
    for (const Call& call : site.Calls())
        EXPECT_EQ(call.device, code.substr(0, 255));
    EXPECT_EQ(PairAfter(DeviceSyncTimeEx::RequestSyncTimeEx, -1), ErrorPair(1, kNoSession));

    const std::string failed = "WARN [pel]: Failed to ";
    EXPECT_THAT(log.Take(),
                ElementsAre(failed + "DeviceLougout::RequestDeviceLougout, error code = 504, Device GUID = " + code,
                            failed + "DeviceGuard::RequestDeviceGuard, error code = 504, device = " + code,
                            failed + "DeviceOffGuard::RequestDeviceOffGuard, error code = 504, device = " + code,
                            failed + "DeviceSyncTime::RequestSyncTime, error code = 504, user id = " + code,
                            failed + "DeviceSyncTimeEx::RequestSyncTimeEx, error code = 504, user id = -1"));
}

TEST_F(SessionRequests, AnIndexCodeThatHoldsANulIsRefusedBeforeTheGatewayIsCalled)
{
    const std::string code("camera\0elsewhere", 16);
    const ErrorPair refused{0, 119};
    EXPECT_EQ(PairAfter(DeviceGuard::RequestDeviceGuard, code), refused);
    EXPECT_EQ(PairAfter(DeviceOffGuard::RequestDeviceOffGuard, code), refused);
    EXPECT_EQ(PairAfter(DeviceSyncTime::RequestSyncTime, code), refused);
    EXPECT_EQ(PairAfter(DeviceLougout::RequestDeviceLougout, code), refused);
    DeviceOnlineStateData state{true, 8, 9};
    DeviceOnlineStateData::RequestDeviceOnlineStateData(state, code);
    EXPECT_EQ(Joined(state.online, state.module, state.code), "0|0|119");
    EXPECT_THAT(site.Calls(), IsEmpty());
    EXPECT_EQ(site.With([](Network& network) { return network.SessionCount(); }), 1U);

    const auto refusal = [](const std::string& request) {
        return "WARN [pel]: Failed to " + request + ", the index code holds a NUL";
    };
    EXPECT_THAT(log.Take(),
                ElementsAre(refusal("DeviceGuard::RequestDeviceGuard"),
                            refusal("DeviceOffGuard::RequestDeviceOffGuard"),
                            refusal("DeviceSyncTime::RequestSyncTime"), refusal("DeviceLougout::RequestDeviceLougout"),
                            refusal("DeviceOnlineStateData::RequestDeviceOnlineStateData")));
    EXPECT_THAT(log.LastLocation(), testing::MatchesRegex("SessionRequests.cpp:[0-9]+ RequestDeviceOnlineStateData"));
}

TEST_F(SessionRequests, TheOnlineStateHasAPairOnlyFromTheGatewaysRecord)
{
    DeviceOnlineStateData state;
    const auto ask = [&](const char* indexCode) {
        DeviceOnlineStateData::RequestDeviceOnlineStateData(state, indexCode);
        return Joined(state.online, state.module, state.code);
    };
    EXPECT_EQ(ask("camera"), "1|0|0");
    EXPECT_EQ(ask("unknown"), "0|0|0");
    site.With([](Network& network) { network.devices.at("camera").queriesUntilOnline = 1; });
    EXPECT_EQ(ask("camera"), "0|5|505");
    EXPECT_EQ(ask("camera"), "1|5|505");
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(SessionRequests, TheCloudListHasOwnDevicesFirstAndAsksFor256InAll)
{
    OrvanConnectGetDeviceListData devices;
    const auto limits = [&] {
        site.LogCalls();
        EXPECT_TRUE(OrvanConnectGetDeviceListData::RequestDeviceList(devices));
        EXPECT_EQ(devices.list.size(), static_cast<std::size_t>(devices.count));
        return Joined(Sent({"GetDeviceInfoList", 0}).at(0), Sent({"GetDeviceInfoList", 1}).at(0), devices.count);
    };
    EXPECT_EQ(limits(), "256|256|1");
    AddCloudDevices(10, Device::Cloud::Own);
    EXPECT_EQ(limits(), "256|246|11");
    EXPECT_EQ(devices.list.back().name, "camera");
    EXPECT_EQ(PairOf(devices), ErrorPair(9, 0));

    AddCloudDevices(290, Device::Cloud::Own);
    site.With([](Network& network) { network.cloudIgnoresLimit = true; });
    EXPECT_EQ(limits(), "256|0|301");
}

TEST_F(SessionRequests, TheCloudListIsEmptyIfEitherHalfFails)
{
    AddCloudDevices(1, Device::Cloud::Own);
    for (const auto& [shared, which] : {std::pair{1, " of shared devices"}, {0, ""}}) {
        OrvanConnectGetDeviceListData devices{{{}}, 1, 0, 0};
        site.LogCalls();
        site.Fail({"GetDeviceInfoList", shared}, 12);
        EXPECT_FALSE(OrvanConnectGetDeviceListData::RequestDeviceList(devices));
        EXPECT_EQ(Joined(devices.list.size(), devices.count, devices.module, devices.code), "0|0|9|12");
        EXPECT_EQ(site.Calls().size(), 1U + shared);
        EXPECT_THAT(log.Take(), ElementsAre("ERROR [pel]: Failed to OrvanConnectGetDeviceInfo::RequestDeviceList" +
                                            std::string(which) + ", error module: 9, error code: 12."));
    }
}

} // namespace
