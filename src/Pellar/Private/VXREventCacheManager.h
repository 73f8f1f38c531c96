#pragma once

#include <Pellar/Private/EventQueue.h>

#include <Groundel/Singleton.h>

#include <boost/thread/shared_mutex.hpp>

#include <atomic>
#include <thread>

namespace pel {

/// Where gateway threads leave events while caching is on.
class CVXREventCacheManager : Groundel::CNonThreadSafe, public Groundel::CSingleton<CVXREventCacheManager> {
public:
    /// Queues a copy of the event, waiting while the queue is full. Returns false: the event has not reached the host.
    bool AppendToCache(const VXR::struVxrEventInfo& event, const char* extra);

private:
    /// Taken before the queue's mutex.
    boost::shared_mutex mutex;
};

/// Moves queued events to the file: a worker thread takes all that is queued and posts it, as one batch, to the
/// message-loop thread, which writes it. `Start` and `FlushAndStop` are called from one thread at a time.
class CEventHardDiskCacheManager : Groundel::CNonThreadSafe {
public:
    static CEventHardDiskCacheManager& Instance();

    ~CEventHardDiskCacheManager();

    /// Starts both threads unless they run.
    void Start();

    /// Saves all that is queued or posted and ends both threads. Nothing may be pushed meanwhile.
    void FlushAndStop();

    /// Runs on the message-loop thread.
    static void SaveToDB(const EventBatch& batch);

    EventQueue queue{10'000'000};

private:
    void StartWorker();
    void CacheWorkerProc();

    /// False if nothing was queued.
    bool PostQueued();

    std::thread worker;
    std::atomic<bool> stop{false};

    // Only `stop` cuts the worker's sleep short; new events do not, so that a burst becomes one batch.
    std::mutex sleepMutex;
    std::condition_variable stopped;
};

} // namespace pel
