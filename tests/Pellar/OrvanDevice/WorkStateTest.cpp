#include <Support/Elements.h>
#include <Support/HostTest.h>

#include <climits>
#include <thread>

namespace {

using namespace pel;
using namespace Simulator;
using testing::Each;

class WorkState : public HostTest {
protected:
    void ReadEncoder(int userId) { EncodeDeviceStateData::RequestDeviceStateData(encoder, userId); }
    void ReadCluster(int userId) { ClusterDeviceStateData::RequestClusterDeviceStateData(cluster, userId); }

    template <class State>
    static std::string Channel(const State& state, int number)
    {
        const int i = number - 1;
        return Joined(state.recordStatus[i], state.signalStatus[i], state.hardwareStatus[i], state.linkCount[i],
                      state.ipLinkCount[i]);
    }

    template <class State>
    static std::string Summary(const State& state)
    {
        return Joined(state.diskTotalVolume, state.diskTotalFree, state.recycleRecord, state.ipChanStateRead,
                      state.module, state.code);
    }

    EncodeDeviceStateData encoder;
    ClusterDeviceStateData cluster;
};

TEST_F(WorkState, OfAnEncoder)
{
    Device device = Models::Recorder();
    device.records[{6013, 0}] = Record(1028).U8(4 + 16 * 63, 2).U8(4 + 16 * 63 + 1, 3).U8(4 + 16 * 63 + 8, 4);
    device.records[{6013, 1}] = Record(1028).U8(4 + 1, 5);
    const int userId = LogIn(device).userId;
    ReadEncoder(userId);
    EXPECT_EQ(Summary(encoder), "6000|2000|1|1|0|0");
    EXPECT_EQ(Channel(encoder, 1), "0|0|0|2|3");
    EXPECT_EQ(Channel(encoder, 2), "0|1|1|0|0");
    EXPECT_EQ(
        Joined(encoder.ipChanFlag[63], encoder.recordStatus[63], encoder.ipChanValue[63], encoder.recordStatus[64]),
        "1|3|4|5");
    EXPECT_THAT(Calls({"NET_DVR_GetDeviceConfig", 6189}),
                ElementsAre("NET_DVR_GetDeviceConfig 0 2252 2252 490264 490264"));
    EXPECT_THAT(Sent({"", 1100, -1}), ElementsAre("180 0"));
    EXPECT_EQ(site.Calls({"", 6013}).size(), 8U);

    // Without the IP-channel states the recording status is the work state's. The totals add up.
    site.Fail({"", 6013}, 23);
    ReadEncoder(userId);
    EXPECT_EQ(Summary(encoder), "12000|4000|1|0|0|0");
    EXPECT_EQ(Channel(encoder, 1), "1|0|0|2|3");
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(WorkState, SkipsChannelsOutOfRangeAndStopsItsTotalsAtTheLargestInt)
{
    Device device = Models::Recorder();
    std::vector<Models::Disk> disks(33, {0xFFFFFFFF, 1});
    device.records[{6189, 0}] =
        Models::WorkState(disks, {{0, 1, 1}, {513, 1, 1}, {INT_MIN, 1, 1}, {512, 0, 2}, {-1}, {1, 1, 1}});
    ReadEncoder(LogIn(device).userId);
    EXPECT_EQ(Summary(encoder), "2147483647|33|1|1|0|0");
    EXPECT_EQ(encoder.signalStatus[511], 2);
    EXPECT_EQ(std::count(encoder.signalStatus, encoder.signalStatus + 512, 0), 511);
    EXPECT_THAT(encoder.hardwareStatus, Each(0));
}

TEST_F(WorkState, WithoutAnyShowsEveryChannelFaulty)
{
    ReadEncoder(-1);
    EXPECT_EQ(Summary(encoder), "0|0|0|0|1|504");
    EXPECT_THAT(encoder.signalStatus, Each(1));
    EXPECT_THAT(encoder.hardwareStatus, Each(1));
    EXPECT_THAT(log.Take(), ElementsAre("ERROR [pel]: Failed to set NET_DVR_GetDVRWorkState_V30, userID: -1"));

    Device silent = Models::Cluster();
    silent.remoteReports = {
        {kQvRemoteData, Record(490263)}, {kQvRemoteData, Record()}, {1, Record(490264)}, {kQvRemoteStatus, Record()}};
    for (const int userId : {-1, LogIn(Models::Camera()).userId, LogIn(silent).userId}) {
        cluster = {};
        ReadCluster(userId);
        EXPECT_EQ(Summary(cluster), "0|0|0|0|1|29");
        EXPECT_THAT(cluster.signalStatus, Each(1));
        EXPECT_THAT(cluster.hardwareStatus, Each(1));
        EXPECT_THAT(log.Take(), ElementsAre("ERROR [tamsel]: Failed to Get RequestClusterDeviceStateData, userID: " +
                                            std::to_string(userId)));
    }
    EXPECT_EQ(site.Calls({"NET_DVR_StartRemoteConfig"}).size(), 2U);
    EXPECT_EQ(site.Calls({"NET_DVR_StopRemoteConfig"}).size(), 1U);
}

TEST_F(WorkState, KeepsWhatItHasWhenTheDeviceConfigurationFails)
{
    const int recorderId = LogIn(Models::Recorder()).userId, clusterId = LogIn(Models::Cluster()).userId;
    site.Fail({"", 1100}, 7);
    ReadEncoder(recorderId);
    ReadCluster(clusterId);
    EXPECT_EQ(Summary(encoder), "6000|2000|0|0|1|7");
    EXPECT_EQ(Summary(cluster), "16000|4000|0|0|1|7");
    const std::string line = "ERROR [pel]: Failed to set NET_DVR_GetDVRConfig(NET_DVR_GET_DEVICECFG_V40), userID: ";
    EXPECT_THAT(
        log.TakeLocated(),
        ElementsAre(Located(line + std::to_string(recorderId), "WorkState.cpp", "RequestDeviceStateData"),
                    Located(line + std::to_string(clusterId), "WorkState.cpp", "RequestClusterDeviceStateData")));
}

TEST_F(WorkState, OfAClusterIsMergedFromItsRecords)
{
    Device device = Models::Cluster();
    device.remoteReports.insert(
        device.remoteReports.end() - 1,
        {kQvRemoteData, Models::WorkState({{1, 1}}, {{1, 9, 9}, {INT_MAX, 9, 9}, {-1023, 9, 9}})});
    ReadCluster(LogIn(device).userId);
    EXPECT_EQ(Summary(cluster), "16001|4001|1|0|0|0");
    EXPECT_EQ(Channel(cluster, 1), "1|0|0|4|5");
    EXPECT_EQ(Channel(cluster, 513), "0|1|0|0|0");
    EXPECT_EQ(Channel(cluster, 1024), "1|0|1|6|7");
    EXPECT_THAT(Sent({"NET_DVR_StartRemoteConfig", 6200}), ElementsAre("2252 2252"));

    // The SDK calls back once more after the request has returned.
    site.RepeatRemoteCallback(device.remoteReports[0]);
    site.RepeatRemoteCallback({kQvRemoteStatus, Record()});
    EXPECT_EQ(cluster.diskTotalVolume, 16001);
}

TEST_F(WorkState, AClusterThatNeverEndsItsSessionIsGivenUpWithWhatItSent)
{
    Device endless = Models::Cluster();
    endless.name = "endless";
    endless.address = "192.0.2.99";
    endless.remoteReports.resize(1);
    const int endlessId = LogIn(endless).userId, otherId = LogIn(Models::Cluster()).userId;
    std::thread waiting([&] { ReadCluster(endlessId); });

    // Meanwhile other sessions come and go, and none gets another's records.
    for (int round = 0; round < 20; ++round) {
        ClusterDeviceStateData other;
        ClusterDeviceStateData::RequestClusterDeviceStateData(other, otherId);
        EXPECT_EQ(other.diskTotalVolume, 16000);
    }
    waiting.join();
    EXPECT_EQ(Summary(cluster), "8000|1000|1|0|0|0");
}

} // namespace
