#include <Pellar/DeviceManagement/OrvanDevice/WorkState.h>

#include <Pellar/DeviceManagement/Common/Private/ErrorPairs.h>
#include <Pellar/DeviceManagement/Common/Private/SdkRecords.h>
#include <Pellar/Private/Log.h>

#include <Groundel/Markers.h>
#include <KRT/KRT.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <utility>

namespace pel {
namespace {

constexpr std::chrono::seconds kClusterWait{10};

int SaturatingAdd(int total, std::uint32_t amount)
{
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{total} + amount, std::numeric_limits<int>::max()));
}

/// Stores a record whose channel 1 is the device's channel `channelsBefore` + 1.
template <std::size_t Channels>
void Merge(DeviceStateData<Channels>& out, const RecordView& record, std::int64_t channelsBefore)
{
    using Record = WorkStateRecord;
    for (std::size_t i = 0; i < Record::kDisks.entries; ++i) {
        const RecordView disk = record.Entry(Record::kDisks, i);
        out.diskTotalVolume = SaturatingAdd(out.diskTotalVolume, disk.U32(Record::kVolume));
        out.diskTotalFree = SaturatingAdd(out.diskTotalFree, disk.U32(Record::kFree));
    }

    for (std::size_t i = 0; i < Record::kChannels.entries; ++i) {
        const RecordView channel = record.Entry(Record::kChannels, i);
        const int number = channel.S32(Record::kNumber);
        if (number == Record::kEndOfChannels)
            break;
        if (number < 1 || channelsBefore + number > std::int64_t{Channels})
            continue;
        const auto index = static_cast<std::size_t>(channelsBefore + number - 1);
        out.ipChanStateRead = false;
        out.recordStatus[index] = channel.U8(Record::kRecording);
        out.signalStatus[index] = channel.U8(Record::kSignal);
        out.hardwareStatus[index] = channel.U8(Record::kHardware);
        out.linkCount[index] = channel.U32(Record::kLinks);
        out.ipLinkCount[index] = channel.U32(Record::kIpLinks);
    }
}

template <std::size_t Channels>
void ShowAllFaulty(DeviceStateData<Channels>& out, ErrorCode error)
{
    std::fill_n(out.signalStatus, Channels, 1);
    std::fill_n(out.hardwareStatus, Channels, 1);
    SetError(out, error);
}

/// A failure is logged as written at the requester's `location`.
template <std::size_t Channels>
bool ReadLoopRecording(DeviceStateData<Channels>& out, int userId, const LogLocation& location)
{
    SdkReply<DeviceConfigRecord> config;
    if (!config.Get(userId, kWholeDevice)) {
        SetError(out, LastSdkError());
        PELLAR_LOG_AT(Error, "[pel]", location, "Failed to set %s, userID: %d", DeviceConfigRecord::kCall, userId);
        return false;
    }
    out.recycleRecord = config.U32(DeviceConfigRecord::kLoopRecording) != 0;
    return true;
}

void ReadIpChannelStates(EncodeDeviceStateData& out, int userId)
{
    using Record = IpChannelStateRecord;
    constexpr std::size_t kPerGroup = Record::kChannels.entries;
    SdkReply<Record> group;
    for (std::size_t index = 0; index < std::size(out.ipChanFlag); ++index) {
        if (index % kPerGroup == 0)
            out.ipChanStateRead = group.Get(userId, static_cast<unsigned int>(index / kPerGroup));
        if (!out.ipChanStateRead)
            return;
        const RecordView channel = group.Entry(Record::kChannels, index % kPerGroup);
        out.ipChanFlag[index] = channel.U8(Record::kFlag) != 0;
        out.recordStatus[index] = channel.U8(Record::kRecording);
        out.ipChanValue[index] = channel.U8(Record::kValue);
    }
}

/// One remote-configuration session with a cluster. Each record is merged as it arrives, so that a device that never
/// stops sending costs no memory.
///
/// The SDK may call back after the session has gone. So its user pointer is not the session but a number that is used
/// once, and the callback looks that up among the open sessions.
class ClusterStatusSession : Groundel::CNoncopyable {
public:
    /// `out` belongs to the SDK's thread until the session has been stopped.
    ClusterStatusSession(ClusterDeviceStateData& out, int userId) : userId(userId), out(out) {}
    ~ClusterStatusSession() { StopClusterStatusSession(); }

    void StartClusterStatusSession()
    {
        if (userId != kNoUser) {
            RecordBuffer condition(WorkStateRecord::kConditionSize);
            condition.ResetWithSizeWord();
            handle = NET_DVR_StartRemoteConfig(userId, WorkStateRecord::kClusterCommand, condition.Data(),
                                               condition.Size(), ClusterStatusCallback, Enlist());
        }
        if (handle < 0)
            done = true;
    }

    void Wait() const
    {
        const auto deadline = std::chrono::steady_clock::now() + kClusterWait;
        while (!done && std::chrono::steady_clock::now() < deadline)
            KRT_Sleep(1);
    }

    void StopClusterStatusSession()
    {
        if (handle != kNoHandle)
            NET_DVR_StopRemoteConfig(handle);
        handle = kNoHandle;

        const std::lock_guard lock(mutex);
        if (ClusterStatusSession*& link = LinkTo(ticket))
            link = next;
    }

    /// To be asked once the session has been stopped.
    bool HasRecords() const { return records > 0; }

private:
    static constexpr int kNoHandle = -1;

    static void ClusterStatusCallback(std::uint32_t type, const void* buffer, std::uint32_t length, void* user)
    {
        const std::lock_guard lock(mutex);
        ClusterStatusSession* session = LinkTo(reinterpret_cast<std::uintptr_t>(user));
        if (!session)
            return;
        if (type == kQvRemoteStatus) {
            session->done = true;
        } else if (type == kQvRemoteData && buffer && length >= WorkStateRecord::kSize) {
            constexpr auto kPerRecord = static_cast<std::int64_t>(WorkStateRecord::kChannels.entries);
            const RecordView record({static_cast<const char*>(buffer), WorkStateRecord::kSize});
            Merge(session->out, record, kPerRecord * session->records++);
        }
    }

    /// Returns the user pointer for the SDK.
    void* Enlist()
    {
        const std::lock_guard lock(mutex);
        ticket = ++lastTicket;
        next = std::exchange(open, this);
        return reinterpret_cast<void*>(ticket);
    }

    /// The link to the open session with this ticket, or the null link that ends the list.
    static ClusterStatusSession*& LinkTo(std::uintptr_t wanted)
    {
        ClusterStatusSession** link = &open;
        while (*link && (*link)->ticket != wanted)
            link = &(*link)->next;
        return *link;
    }

    // A list through the sessions themselves: unlike a container it is still there for a callback during exit.
    static inline std::mutex mutex;
    static inline ClusterStatusSession* open = nullptr;
    static inline std::uintptr_t lastTicket = 0;

    std::atomic<bool> done{false};
    int handle = kNoHandle;
    const int userId;
    ClusterDeviceStateData& out;
    std::int64_t records = 0;
    std::uintptr_t ticket = 0;
    ClusterStatusSession* next = nullptr;
};

} // namespace

void EncodeDeviceStateData::RequestDeviceStateData(EncodeDeviceStateData& out, int userId)
{
    if (userId == kNoUser)
        SetError(out, kInvalidArgument);

    RecordBuffer condition(WorkStateRecord::kConditionSize), state(WorkStateRecord::kSize);
    condition.ResetWithSizeWord();
    state.ResetWithSizeWord();
    std::uint32_t status = 0;
    if (!NET_DVR_GetDeviceConfig(userId, WorkStateRecord::kCommand, 0, condition.Data(), condition.Size(), &status,
                                 state.Data(), state.Size())) {
        ShowAllFaulty(out, LastSdkError());
        PELLAR_LOG(Error, "[pel]", "Failed to set NET_DVR_GetDVRWorkState_V30, userID: %d", userId);
        return;
    }

    Merge(out, state, 0);
    if (ReadLoopRecording(out, userId, LOG4CXX_LOCATION))
        ReadIpChannelStates(out, userId);
}

void ClusterDeviceStateData::RequestClusterDeviceStateData(ClusterDeviceStateData& out, int userId)
{
    ClusterStatusSession session(out, userId);
    session.StartClusterStatusSession();
    session.Wait();
    session.StopClusterStatusSession();

    if (!session.HasRecords()) {
        ShowAllFaulty(out, kNoClusterRecord);
        PELLAR_LOG(Error, "[tamsel]", "Failed to Get RequestClusterDeviceStateData, userID: %d", userId);
        return;
    }
    ReadLoopRecording(out, userId, LOG4CXX_LOCATION);
}

} // namespace pel
