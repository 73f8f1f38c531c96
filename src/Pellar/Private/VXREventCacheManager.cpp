#include <Pellar/Private/VXREventCacheManager.h>

#include <Pellar/Private/FixedText.h>
#include <Pellar/Private/Log.h>
#include <Pellar/Private/database/EventCacheDBConn.h>

#include <Groundel/MessageLoop.h>

#include <boost/thread/locks.hpp>

#include <algorithm>
#include <string>
#include <unordered_set>

namespace pel {
namespace {

using Groundel::CMessageLoopWorkThread;

// A file that failed a batch is given this long before the next try, twice as long after each further failure, up to
// the longest rest. Its events wait in memory meanwhile.
constexpr std::chrono::seconds kFirstRest{1};
constexpr std::chrono::seconds kLongestRest{32};

// While events are refused, the file rests no longer than this, so that they are taken again soon after it works.
constexpr std::chrono::milliseconds kRefusingRest{500};

} // namespace

/// Saves all that is queued and held. It owns no records, so a task that is destroyed unrun loses none.
class CEventHardDiskCacheManager::SaveTask final : public Groundel::CTask {
public:
    explicit SaveTask(CEventHardDiskCacheManager& manager) : manager(manager) {}

    void Run() override
    {
        EventBatch batch;
        const std::size_t bytes = manager.queue.TakeAll(batch);
        manager.EndSave(manager.SaveToDB(std::move(batch), bytes));
    }

private:
    CEventHardDiskCacheManager& manager;
};

bool CVXREventCacheManager::AppendToCache(const VXR::struVxrEventInfo& event, const char* extra)
{
    const boost::unique_lock<boost::shared_mutex> lock(mutex);
    PELLAR_LOG(Info, "[Event cache]", "Maxium event caches count, event will be saved to cache database .");
    try {
        CEventHardDiskCacheManager& disk = CEventHardDiskCacheManager::Instance();
        if (disk.Accepts(CachedEvent::SizeOf(event, extra)))
            disk.Queue(event, extra);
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
    const std::lock_guard lock(control);
    // A host thread that still replays at exit is ended with the process; what it holds is its own.
    if (!claims.empty())
        return;
    if (const std::size_t lost = Flush())
        PELLAR_LOG(Error, "Event cache", "Failed to save %s cached events to the cache file; they are lost",
                   std::to_string(lost).c_str());
}

CEventHardDiskCacheManager::ReplayClaim::ReplayClaim(CEventHardDiskCacheManager& manager) : manager(manager)
{
    const std::lock_guard lock(manager.control);
    manager.claims.push_back(std::this_thread::get_id());
}

CEventHardDiskCacheManager::ReplayClaim::~ReplayClaim()
{
    {
        const std::lock_guard lock(manager.control);
        manager.claims.erase(std::find(manager.claims.begin(), manager.claims.end(), std::this_thread::get_id()));
    }
    manager.claimEnded.notify_all();
}

bool CEventHardDiskCacheManager::Accepts(std::size_t size)
{
    const auto fits = [&] { return heldBytes + size <= kHeldBytes; };
    if (fits())
        return true;
    // After a stop that left events held, the save that makes room is the first of the new start.
    Start();
    // A file that takes what it is given makes room soon; one that has just failed may not for a long time.
    if (size <= kHeldBytes) {
        std::unique_lock lock(roomMutex);
        room.wait(lock, [&] { return fits() || failing || !running; });
        if (fits())
            return true;
    }
    // The worker shortens the file's rest.
    if (refused++ == 0)
        WakeWorker();
    return false;
}

void CEventHardDiskCacheManager::Queue(const VXR::struVxrEventInfo& event, const char* extra)
{
    EventBatch record;
    record.push_back(event, extra);
    heldBytes += record.begin()->Size();
    queue.Push(std::move(record));
    ReportRefused();
    if (!arrived.exchange(true))
        WakeWorker();
    Start();
}

void CEventHardDiskCacheManager::FlushAndStop()
{
    std::unique_lock lock(control);
    if (ClaimedHere())
        return;
    claimEnded.wait(lock, [&] { return claims.empty(); });
    FlushLogged();
}

void CEventHardDiskCacheManager::HandOver(const CEventCacheOperate::Receiver& receive)
{
    {
        const std::lock_guard lock(control);
        FlushLogged();
    }
    if (beforeReplay)
        beforeReplay();
    ReplayAndDelete(receive);
}

void CEventHardDiskCacheManager::ReplayAndDelete(const CEventCacheOperate::Receiver& receive)
{
    std::unordered_set<std::string_view> heldGuids;
    for (const CachedEvent& record : held)
        heldGuids.insert(TextIn(record.Guid));

    std::unordered_set<std::string> delivered;
    CEventCacheOperate::Instance().ReplayAndDelete([&](VXR::struVxrEventInfo& event, const HeldText& extra) {
        if (!heldGuids.empty() && heldGuids.count(TextIn(event.Guid)) != 0)
            delivered.emplace(TextIn(event.Guid));
        receive(event, extra);
    });
    for (CachedEvent& record : held) {
        if (delivered.emplace(TextIn(record.Guid)).second)
            receive(record, record.extra);
    }

    held.clear();
    heldBytes -= std::exchange(heldSize, 0);
}

void CEventHardDiskCacheManager::Start()
{
    if (running)
        return;
    std::unique_lock lock(control, std::try_to_lock);
    // While a stop runs, the record waits in the queue: the stop or the next record saves it.
    if (!lock.owns_lock() || running)
        return;
    {
        const std::lock_guard sleeping(sleepMutex);
        stop = saving = false;
        failedAt.reset();
        rest = kFirstRest;
    }
    {
        // What the file did before the stop says nothing of what it does now: until a save of these threads fails,
        // a thread that finds no room waits for the save in progress.
        const std::lock_guard waiting(roomMutex);
        failing = false;
    }
    arrived = true;
    CMessageLoopWorkThread::Instance().Start();
    worker = std::thread(&CEventHardDiskCacheManager::CacheWorkerProc, this);
    running = true;
}

void CEventHardDiskCacheManager::FlushLogged()
{
    if (const std::size_t kept = Flush())
        PELLAR_LOG(Error, "Event cache", "Failed to save %s cached events to the cache file; they stay in memory",
                   std::to_string(kept).c_str());
}

std::size_t CEventHardDiskCacheManager::Flush()
{
    {
        const std::lock_guard sleeping(sleepMutex);
        stop = true;
    }
    wakeUp.notify_one();
    if (worker.joinable())
        worker.join();
    CMessageLoopWorkThread::Instance().Stop();
    running = false;

    EventBatch batch;
    const std::size_t bytes = queue.TakeAll(batch);
    NoteRoom(SaveToDB(std::move(batch), bytes));
    ReportRefused();
    return held.size();
}

bool CEventHardDiskCacheManager::ClaimedHere() const
{
    return std::find(claims.begin(), claims.end(), std::this_thread::get_id()) != claims.end();
}

void CEventHardDiskCacheManager::WakeWorker()
{
    // The worker either has yet to look at what was set, or waits and is woken.
    {
        const std::lock_guard lock(sleepMutex);
    }
    wakeUp.notify_one();
}

void CEventHardDiskCacheManager::CacheWorkerProc()
{
    std::unique_lock lock(sleepMutex);
    while (!stop) {
        // One save at a time: what arrives while it runs makes the next batch, so a burst is written in few.
        if (saving || (!failedAt && !arrived)) {
            wakeUp.wait(lock);
            continue;
        }
        if (failedAt) {
            const auto due = *failedAt + (refused > 0 ? std::min<Clock::duration>(pause, kRefusingRest) : pause);
            if (Clock::now() < due) {
                wakeUp.wait_until(lock, due);
                continue;
            }
        }
        saving = true;
        arrived = false;
        lock.unlock();
        const bool posted = CMessageLoopWorkThread::Instance().PostTask(new SaveTask(*this));
        lock.lock();
        saving = saving && posted;
    }
}

bool CEventHardDiskCacheManager::SaveToDB(EventBatch&& batch, std::size_t bytes)
{
    heldSize += bytes;
    held.splice(std::move(batch));

    bool stored = false;
    try {
        stored = CEventCacheOperate::Instance().InsertEvents(held);
    } catch (const std::exception& error) {
        PELLAR_LOG(Fatal, "Event cache", "Failed to save cached events, error message: %s", error.what());
    }
    if (stored) {
        held.clear();
        heldBytes -= std::exchange(heldSize, 0);
    }
    return stored;
}

void CEventHardDiskCacheManager::EndSave(bool stored)
{
    {
        const std::lock_guard lock(sleepMutex);
        saving = false;
        failedAt = stored ? std::nullopt : std::optional(Clock::now());
        pause = rest;
        rest = stored ? kFirstRest : std::min<Clock::duration>(rest * 2, kLongestRest);
    }
    wakeUp.notify_one();
    NoteRoom(stored);
}

void CEventHardDiskCacheManager::NoteRoom(bool stored)
{
    {
        const std::lock_guard lock(roomMutex);
        failing = !stored;
    }
    room.notify_all();
}

void CEventHardDiskCacheManager::ReportRefused()
{
    if (refused == 0)
        return;
    if (const std::size_t count = refused.exchange(0))
        PELLAR_LOG(Error, "[Event cache]", "Failed to cache %s events: the events held in memory have reached %s MiB",
                   std::to_string(count).c_str(), std::to_string(kHeldBytes >> 20).c_str());
}

} // namespace pel
