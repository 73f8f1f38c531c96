#include <Pellar/Private/VXREventCacheManager.h>

#include <Pellar/Private/Log.h>
#include <Pellar/Private/database/EventCacheDBConn.h>
#include <Pellar/Private/database/EventCacheOperate.h>

#include <Groundel/MessageLoop.h>

#include <boost/thread/locks.hpp>

#include <chrono>

namespace pel {
namespace {

using Groundel::CMessageLoopWorkThread;

constexpr std::chrono::milliseconds kIdleSleep{100};

class CSaveCacheTask final : public Groundel::CTask {
public:
    explicit CSaveCacheTask(EventBatch batch) : batch(std::move(batch)) {}

    void Run() override { CEventHardDiskCacheManager::SaveToDB(batch); }

private:
    EventBatch batch;
};

} // namespace

bool CVXREventCacheManager::AppendToCache(const VXR::struVxrEventInfo& event, const char* extra)
{
    const boost::unique_lock<boost::shared_mutex> lock(mutex);
    PELLAR_LOG(Info, "[Event cache]", "Maxium event caches count, event will be saved to cache database .");
    try {
        CEventHardDiskCacheManager& disk = CEventHardDiskCacheManager::Instance();
        disk.queue.Push(CachedEvent(event, extra));
        disk.Start();
    } catch (const std::exception& error) {
        // Out of memory or threads. An exception would end the gateway's thread, and the process with it.
        PELLAR_LOG(Fatal, "Event cache", "Failed to cache an event, error message: %s", error.what());
    }
    return false;
}

CEventHardDiskCacheManager& CEventHardDiskCacheManager::Instance()
{
    // Singletons go newest first, and this one's destructor still saves through the other three. Creating them opens
    // no file and starts no thread.
    CEventCacheDBConn::Instance();
    CEventCacheOperate::Instance();
    CMessageLoopWorkThread::Instance();
    return Groundel::CSingleton<CEventHardDiskCacheManager>::Instance();
}

CEventHardDiskCacheManager::~CEventHardDiskCacheManager()
{
    FlushAndStop();
}

void CEventHardDiskCacheManager::Start()
{
    if (worker.joinable())
        return;
    CMessageLoopWorkThread::Instance().Start();
    StartWorker();
}

void CEventHardDiskCacheManager::FlushAndStop()
{
    {
        const std::lock_guard lock(sleepMutex);
        stop = true;
    }
    stopped.notify_one();
    if (worker.joinable())
        worker.join();

    PostQueued();
    CMessageLoopWorkThread::Instance().Stop();
}

void CEventHardDiskCacheManager::SaveToDB(const EventBatch& batch)
{
    try {
        CEventCacheOperate::Instance().OpenOnce();
        CEventCacheOperate::InsertEvents(batch);
    } catch (const std::exception& error) {
        PELLAR_LOG(Fatal, "Event cache", "Failed to save cached events, error message: %s", error.what());
    }
}

void CEventHardDiskCacheManager::StartWorker()
{
    stop = false;
    worker = std::thread(&CEventHardDiskCacheManager::CacheWorkerProc, this);
}

void CEventHardDiskCacheManager::CacheWorkerProc()
{
    while (!stop) {
        if (PostQueued())
            continue;
        std::unique_lock lock(sleepMutex);
        stopped.wait_for(lock, kIdleSleep, [this] { return stop.load(); });
    }
}

bool CEventHardDiskCacheManager::PostQueued()
{
    if (queue.IsEmpty())
        return false;
    EventBatch batch;
    queue.PopAll(batch);
    CMessageLoopWorkThread::Instance().PostTask(new CSaveCacheTask(std::move(batch)));
    return true;
}

} // namespace pel
