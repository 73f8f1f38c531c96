// Caching ends once in the life of a process, so every run of the host here is a child process.

#include <Support/HostFolder.h>
#include <Support/TempFolder.h>

#include <Pellar/Pellar.h>
#include <Pellar/Private/VXREventCacheManager.h>

#include <Simulator/Site.h>

#include <gmock/gmock.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <mutex>
#include <set>

namespace {

using namespace pel;
using namespace std::chrono_literals;

void RunHost(const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        body();
        std::exit(testing::Test::HasFailure());
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
}

/// What the host's callback has seen.
struct Seen {
    static void OnEvent(struVxrEventInfo* event, const char*, void* user)
    {
        Seen& seen = *static_cast<Seen*>(user);
        const std::lock_guard lock(seen.mutex);
        seen.guids.emplace_back(event->Guid);
        seen.afterTheStop += seen.stopped;
    }

    std::mutex mutex;
    std::vector<std::string> guids;
    std::atomic<bool> stopped{false};
    int afterTheStop = 0;
};

std::vector<std::string> Raise(int count)
{
    std::vector<std::string> guids;
    for (int number = 0; number < count; ++number)
        guids.push_back(std::to_string(number));
    Simulator::Site::Instance().Raise(count,
                                      [](int number) { return Simulator::Event(std::to_string(number), "gate", ""); });
    Simulator::Site::Instance().WaitForDelivery();
    return guids;
}

/// Another program that holds the cache file locked, with the table in it, while it lives.
class Locker {
public:
    Locker()
    {
        sqlite3_open((hostFolder + "CacheEventTmp").c_str(), &connection);
        sqlite3_exec(connection,
                     "CREATE TABLE ACCAlarmCache(Guid VARCHAR(64) NOT NULL UNIQUE PRIMARY KEY,iEventType INTEGER "
                     "DEFAULT(-1),iEventState INTEGER,iTimeOut INTEGER,DevIndexCode VARCHAR(256),SubDevIndexCode "
                     "VARCHAR(256),tmTime VARCHAR(32),Desc VARCHAR(256),PicDataLen INTEGER,PicData TEXT,"
                     "IDCardPicDataLen INTEGER,IDCardPicData TEXT,ExtInfo TEXT); BEGIN EXCLUSIVE",
                     nullptr, nullptr, nullptr);
    }
    ~Locker() { sqlite3_close(connection); }

private:
    sqlite3* connection = nullptr;
};

// The stop lands after the hand-over has flushed what was queued and before it hands over the first event, where it
// finds nothing left to save.
TEST(HandOver, AStopBetweenTheFlushAndTheReplayWaitsForTheReplay)
{
    constexpr int kEvents = 3000;
    // With the file locked, the events are held, and a stop that does not wait first tries the file for a while.
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        const TempFolder folder;
        hostFolder = folder.Path();
        RunHost([&] {
            Seen seen;
            RegisterACSEventCallBack(Seen::OnEvent, &seen);
            PellarInit({});
            std::optional<Locker> locker;
            if (locked)
                locker.emplace();
            const std::vector<std::string> guids = Raise(kEvents);

            std::future<void> stop;
            CEventHardDiskCacheManager::Instance().beforeReplay = [&] {
                stop = std::async(std::launch::async, [&] {
                    PellarUnInit();
                    seen.stopped = true;
                });
                // Long enough for a stop that does not wait for the replay to return.
                stop.wait_for(locked ? 3s : 500ms);
            };
            PellarHandleCacheEvents();
            stop.get();
            EXPECT_EQ(seen.afterTheStop, 0);
            EXPECT_EQ(seen.guids, guids);
        });
        // Every event once, over both runs.
        RunHost([] {
            Seen seen;
            RegisterACSEventCallBack(Seen::OnEvent, &seen);
            PellarHandleCacheEvents();
            EXPECT_THAT(seen.guids, testing::IsEmpty());
        });
    }
}

} // namespace
