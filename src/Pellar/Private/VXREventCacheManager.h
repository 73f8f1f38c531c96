#pragma once

#include <Pellar/Private/EventQueue.h>
#include <Pellar/Private/database/EventCacheOperate.h>

#include <Groundel/Singleton.h>

#include <boost/thread/shared_mutex.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace pel {

/// Where gateway threads leave events while caching is on.
class CVXREventCacheManager : Groundel::CNonThreadSafe, public Groundel::CSingleton<CVXREventCacheManager> {
public:
    /// Queues a copy of the event. At the bound of what is held in memory it waits for a file that works, and refuses
    /// the event once the file has failed. Returns false: the event has not reached the host.
    bool AppendToCache(const VXR::struVxrEventInfo& event, const char* extra);

private:
    /// Taken before the queue's mutex.
    boost::shared_mutex mutex;
};

/// Moves queued events to the file: a worker thread takes all that is queued and posts it, as one batch, to the
/// message-loop thread, which writes it. While the file does not take a batch, its events are held in memory, ahead of
/// later ones, and tried again; all that is queued or held stays within `kHeldBytes`. Beyond it a gateway thread waits
/// for a file that works, and has its event refused by one that fails.
class CEventHardDiskCacheManager : Groundel::CNonThreadSafe {
public:
    /// Records with their pictures and extra texts, queued or held, in all.
    static constexpr std::size_t kHeldBytes = std::size_t{128} << 20;

    static CEventHardDiskCacheManager& Instance();

    ~CEventHardDiskCacheManager();

    /// Whether a record of this size stays within the bound. Past it, this starts the threads unless they run, and
    /// waits for the save that makes room while the file takes what it is given; once a save of the running threads
    /// has failed, it refuses at once. Threads that start again know nothing of the file, so that the first event
    /// after a new start waits for their first save. A refusal is counted, and logged when its run ends.
    bool Accepts(std::size_t size);

    /// Queues a copy of the event and starts the threads unless they run or are being stopped. Called by one thread at
    /// a time, after `Accepts`; it never waits for the file.
    void Queue(const VXR::struVxrEventInfo& event, const char* extra);

    /// Held by a thread from the start of `PellarHandleCacheEvents` to its end. While one is held by another thread,
    /// `FlushAndStop` waits for it, so that a stop that comes at any point of a replay returns after its last event.
    class [[nodiscard]] ReplayClaim {
    public:
        explicit ReplayClaim(CEventHardDiskCacheManager& manager);
        ReplayClaim(const ReplayClaim&) = delete;
        ReplayClaim& operator=(const ReplayClaim&) = delete;
        ~ReplayClaim();

    private:
        CEventHardDiskCacheManager& manager;
    };

    /// Ends both threads and gives all that is queued or held one more try at the file, on the calling thread. What
    /// still cannot be written stays held, and is counted in the log. Waits for the replays that other threads have
    /// claimed; on a thread that holds a claim itself, it does nothing, since that replay flushes.
    void FlushAndStop();

    /// On a thread that holds a claim, once no event will be queued any more: flushes as `FlushAndStop` does, then
    /// hands over the file's events and then the held ones, in their order of arrival and each `Guid` once, and closes
    /// the file for good.
    void HandOver(const CEventCacheOperate::Receiver& receive);

    /// Runs on the replaying thread between the flush and the first event handed over: a seam for a stop that comes
    /// just there. Empty unless set.
    std::function<void()> beforeReplay;

private:
    using Clock = std::chrono::steady_clock;
    class SaveTask;

    void Start();
    void CacheWorkerProc();

    /// For a change that the worker reads without its mutex: `arrived`, or a first refusal.
    void WakeWorker();

    /// `FlushAndStop` without the wait, under `control`.
    void FlushLogged();

    /// `FlushLogged` without the log. Returns how many records are still held.
    std::size_t Flush();

    /// Whether this thread holds a claim. Under `control`.
    bool ClaimedHere() const;

    void ReplayAndDelete(const CEventCacheOperate::Receiver& receive);

    /// Runs on the message-loop thread, or on a thread that has stopped it. `bytes` is what `TakeAll` returned for the
    /// batch. True if nothing is held any more.
    bool SaveToDB(EventBatch&& batch, std::size_t bytes);

    void EndSave(bool stored);

    /// Wakes the threads that wait for room, after a save.
    void NoteRoom(bool stored);

    /// Logs the refused events since the last line.
    void ReportRefused();

    EventQueue queue{10'000'000};
    std::atomic<std::size_t> heldBytes{0};
    std::atomic<std::size_t> refused{0};

    // Where a gateway thread waits for room while the file works.
    std::mutex roomMutex;
    std::condition_variable room;
    bool failing = false;

    /// Only the thread that saves touches these.
    EventBatch held;
    std::size_t heldSize = 0;

    // `Start`, `FlushAndStop`, the flush of `HandOver` and the claims take turns. A gateway thread only tries, and
    // never waits for a stop.
    std::mutex control;
    std::atomic<bool> running{false};
    std::thread worker;
    /// The threads that hold a claim, once for each. While one replays, the file and the held events are its own.
    std::vector<std::thread::id> claims;
    std::condition_variable claimEnded;

    // The worker waits for one of these. `arrived` is set without the mutex, which the setter then takes once.
    std::mutex sleepMutex;
    std::condition_variable wakeUp;
    std::atomic<bool> arrived{false};
    bool stop = false;
    bool saving = false;
    std::optional<Clock::time_point> failedAt; ///< When the last save failed, unless one has succeeded since.
    Clock::duration pause{};                   ///< How long the file rests after that failure.
    Clock::duration rest{};                    ///< How long it rests after the next.
};

} // namespace pel
