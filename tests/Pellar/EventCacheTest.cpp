// Caching ends once in the life of a process, so every run of the host here is a child process.

#include <Support/FailingReads.h>
#include <Support/HostFolder.h>
#include <Support/SiteTest.h>
#include <Support/TempFolder.h>

#include <Pellar/Pellar.h>

#include <log4cxx/logger.h>

#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace {

using namespace pel;
using namespace std::string_literals;
using Simulator::Event;
using Simulator::TextOf;
using testing::AllOf;
using testing::Contains;
using testing::EndsWith;
using testing::UnorderedElementsAre;

constexpr const char* kDatabaseError = "FATAL Event cache: data base error, error code: ";

constexpr const char* kTable =
    "CREATE TABLE ACCAlarmCache(Guid VARCHAR(64) NOT NULL UNIQUE PRIMARY KEY,iEventType INTEGER DEFAULT(-1),"
    "iEventState INTEGER,iTimeOut INTEGER,DevIndexCode VARCHAR(256),SubDevIndexCode VARCHAR(256),tmTime VARCHAR(32),"
    "Desc VARCHAR(256),PicDataLen INTEGER,PicData TEXT,IDCardPicDataLen INTEGER,IDCardPicData TEXT,ExtInfo TEXT)";
constexpr const char* kIndex = R"(CREATE INDEX "Guid_index" ON "ACCAlarmCache" ("Guid" COLLATE BINARY ASC))";

std::string CacheFile()
{
    return hostFolder + "CacheEventTmp";
}

std::string Aside()
{
    return CacheFile() + ".unreadable";
}

bool FolderIsEmpty()
{
    return std::filesystem::is_empty(hostFolder);
}

/// The names in the folder, sorted.
Texts Names()
{
    Texts names;
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

std::string Contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void Overwrite(const std::string& path, std::streamoff offset, const std::string& bytes)
{
    std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).seekp(offset) << bytes;
}

/// A connection of some other program to the cache file.
class Outsider {
public:
    Outsider()
    {
        sqlite3_open(CacheFile().c_str(), &connection);
        sqlite3_busy_timeout(connection, 10'000);
    }
    ~Outsider() { sqlite3_close(connection); }

    /// The first column of each row.
    Texts Run(const std::string& statements)
    {
        Texts values;
        const auto collect = [](void* out, int, char** row, char**) {
            static_cast<Texts*>(out)->emplace_back(row[0] ? row[0] : "NULL");
            return 0;
        };
        sqlite3_exec(connection, statements.c_str(), collect, &values, nullptr);
        return values;
    }

private:
    sqlite3* connection = nullptr;
};

void WaitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void WaitUntilStored(const std::string& guid)
{
    WaitUntil([&] { return !Outsider().Run("SELECT 1 FROM ACCAlarmCache WHERE Guid = '" + guid + "'").empty(); });
}

/// Orders the identifiers below as they were made.
bool ByNumber(const std::string& left, const std::string& right)
{
    return std::stoi(left.substr(left.find('-') + 1)) < std::stoi(right.substr(right.find('-') + 1));
}

/// Identifiers whose sorted order is not their order of arrival.
std::string GuidOf(int number)
{
    return std::to_string(number % 7) + '-' + std::to_string(number);
}

Texts GuidsUpTo(std::size_t count)
{
    Texts guids;
    while (guids.size() < count)
        guids.push_back(GuidOf(static_cast<int>(guids.size())));
    return guids;
}

Event Numbered(int number)
{
    return {GuidOf(number), "gate", ""};
}

constexpr int kEvents = 1000;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

/// With a picture of 1 KB that tells it apart from its neighbours.
Event WithPicture(int number)
{
    Event event = Numbered(number);
    event.picture = std::string(1024, static_cast<char>('a' + number % 26));
    return event;
}

/// One run of a host.
class Host {
public:
    Host()
    {
        RegisterACSEventCallBack(OnEvent, this);
        PellarInit({});
    }

    ~Host()
    {
        site.WaitForDelivery();
        PellarUnInit();
        UnRegisterACSEventCallBack(OnEvent);
    }

    void Deliver(const Event& event)
    {
        site.Raise(event);
        site.WaitForDelivery();
    }

    void Deliver(const std::string& guid) { Deliver({guid, "gate", ""}); }

    /// Waits until `count` lines have been logged that start with `prefix`. Every line so far stays in `seen`.
    void WaitForProblem(const std::string& prefix, int count = 1)
    {
        WaitUntil([&] {
            for (std::string& line : log.Take())
                seen.push_back(std::move(line));
            return std::count_if(seen.begin(), seen.end(),
                                 [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }) >= count;
        });
    }

    Texts Guids() const
    {
        Texts guids;
        for (const Event& event : received)
            guids.push_back(TextOf(event.info.Guid));
        return guids;
    }

    Simulator::Site& site = Simulator::Site::Instance();
    LogCapture log;
    Texts seen;
    std::vector<Event> received;
    bool keepPictures = true;
    bool keepExtras = true;
    std::function<void()> duringCallback = [] {};

private:
    static void OnEvent(struVxrEventInfo* info, const char* extra, void* user)
    {
        Host& host = *static_cast<Host*>(user);
        Event event("", "", "");
        event.info = *info;
        if (info->PicData && host.keepPictures)
            event.picture.emplace(info->PicData, info->PicDataLen);
        if (info->IDCardPicData)
            event.idCardPicture.emplace(info->IDCardPicData, info->IDCardPicDataLen);
        if (extra && host.keepExtras)
            event.extra = extra;
        host.duringCallback();
        const std::lock_guard lock(host.mutex);
        host.received.push_back(event);
    }

    std::mutex mutex;
};

class EventCache : public testing::Test {
public:
    /// Runs a host in a new process, which then exits in the ordinary way.
    static void RunHost(const std::function<void(Host&)>& body, int expectedSignal = 0)
    {
        EndHost(StartHost(body), expectedSignal);
    }

    /// `RunHost` in two halves, so that two hosts may run at once.
    static pid_t StartHost(const std::function<void(Host&)>& body)
    {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            alarm(120);
            {
                Host host;
                body(host);
            }
            std::exit(HasFailure());
        }
        return child;
    }

    static void EndHost(pid_t child, int expectedSignal = 0) { EXPECT_EQ(StatusOf(child), expectedSignal); }

    /// Waits for a host to end, and returns its status as `waitpid` gives it.
    static int StatusOf(pid_t child)
    {
        int status = -1;
        waitpid(child, &status, 0);
        return status;
    }

    /// Whether a host runs still; one that has ended is left for `EndHost`.
    static bool Running(pid_t child)
    {
        siginfo_t ended{};
        return waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0;
    }

    /// Runs a host in a new process, and returns the lines of Warn and above that it logged, with the paths of its
    /// folder made relative.
    static Texts ProblemsOf(const std::function<void(Host&)>& body)
    {
        const TempFolder notes;
        const std::string path = notes.Path() + "problems";
        RunHost([&](Host& host) {
            body(host);
            std::ofstream out(path);
            for (const std::string& line : host.log.TakeProblems())
                out << line << '\n';
        });
        Texts lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            for (std::size_t at; (at = line.find(hostFolder)) != line.npos;)
                line.erase(at, hostFolder.size());
            lines.push_back(line);
        }
        return lines;
    }

    static void LeaveBehind(int count)
    {
        RunHost([&](Host& host) { host.site.Raise(count, Numbered); });
    }

protected:
    EventCache() { hostFolder = folder.Path(); }

    /// And that only what was put aside stays.
    static void ExpectNextRunToReplay(const Texts& guids)
    {
        const bool aside = std::filesystem::exists(std::filesystem::symlink_status(Aside()));
        RunHost([&](Host& host) {
            PellarHandleCacheEvents();
            EXPECT_EQ(host.Guids(), guids);
        });
        EXPECT_EQ(Names(), aside ? Texts{"CacheEventTmp.unreadable"} : Texts{});
    }

    /// Hands over, in rowid order and each once, every row that a reader can reach by its rowid, and puts the file
    /// aside with a count of what it cannot. Where damage leaves the order of a page in doubt, more may be read than
    /// the reader finds, and rows whose text is damaged are given as they read.
    static void ExpectReplayOfWhatCanBeRead(int stored, const Texts& readable, bool exact, bool counted = true)
    {
        RunHost([&](Host& host) {
            PellarHandleCacheEvents();
            const std::string aside = "ERROR Event cache: Failed to use the cache file, since it is damaged; ";
            if (exact) {
                EXPECT_EQ(host.Guids(), readable);
                EXPECT_THAT(
                    host.log.TakeProblems(),
                    Contains(AllOf(StartsWith(aside),
                                   EndsWith(" cached events were copied from it to a new file, and " +
                                            (counted ? "" : "at least "s) + std::to_string(stored - readable.size()) +
                                            " cached events in it could not be read; it is kept as " + Aside()))));
                return;
            }
            const Texts all = GuidsUpTo(stored);
            const std::set<std::string> made(all.begin(), all.end());
            const auto intact = [&](const Texts& guids) {
                Texts ours;
                std::copy_if(guids.begin(), guids.end(), std::back_inserter(ours),
                             [&](const std::string& guid) { return made.count(guid) != 0; });
                return ours;
            };
            const Texts delivered = intact(host.Guids()), found = intact(readable);
            EXPECT_TRUE(std::includes(all.begin(), all.end(), delivered.begin(), delivered.end(), ByNumber));
            EXPECT_TRUE(std::includes(delivered.begin(), delivered.end(), found.begin(), found.end(), ByNumber));
            EXPECT_THAT(host.log.TakeProblems(),
                        Contains(AllOf(StartsWith("ERROR Event cache: Failed to use the cache file, since "),
                                       HasSubstr(" cached events were copied from it to a new file, and "))));
        });
        EXPECT_EQ(Names(), Texts{"CacheEventTmp.unreadable"});
    }

    TempFolder folder;
};

TEST_F(EventCache, ReplaysEveryFieldIntactAndThenDeliversDirectly)
{
    Event full(std::string(64, 'g'), std::string(256, 'd'), "O'Brien's door'); DROP TABLE ACCAlarmCache;--");
    full.info.iEventType = -2147483647 - 1;
    full.info.iEventState = 2;
    full.info.iTimeOut = 2147483647;
    std::strcpy(full.info.SubDevIndexCode, "007");
    std::strcpy(full.info.tmTime, "2024-03-05 06:07:08");
    full.picture = "\0\xFF\xD8\0jpeg\0"s;
    full.idCardPicture = "id\0card"s;
    full.extra = "it's \xC3\xC5";
    Event bare("bare", "", "");
    bare.picture = "";
    bare.info.IDCardPicDataLen = 99;

    RunHost([&](Host& host) {
        host.Deliver(full);
        host.Deliver(bare);
        const auto [callback, user] = host.site.eventCallback.Installed();
        callback(nullptr, "no event", user);
        EXPECT_THAT(host.received, IsEmpty());

        PellarHandleCacheEvents();
        EXPECT_TRUE(FolderIsEmpty());
        host.Deliver("live");

        ASSERT_THAT(host.Guids(), ElementsAre(std::string(64, 'g'), "bare", "live"));
        const Event& first = host.received[0];
        EXPECT_EQ(std::memcmp(&first.info, &full.info, offsetof(struVxrEventInfo, PicDataLen)), 0);
        EXPECT_EQ(std::tie(first.picture, first.idCardPicture, first.extra),
                  std::tie(full.picture, full.idCardPicture, full.extra));
        const Event& second = host.received[1];
        EXPECT_FALSE(second.picture || second.idCardPicture || second.info.IDCardPicDataLen);
        EXPECT_EQ(second.extra, "");
        EXPECT_EQ(host.received[2].extra, std::nullopt);

        const char* cached = "INFO [Event cache]: Maxium event caches count, event will be saved to cache database .";
        EXPECT_THAT(host.log.Take(), ElementsAre(cached, cached, "INFO [Event cache]:  Cache events push finish ."));
    });
}

TEST_F(EventCache, TheFileHasTheAgreedSchema)
{
    LeaveBehind(1);
    EXPECT_THAT(Outsider().Run("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL"), ElementsAre(kTable, kIndex));
    EXPECT_THAT(Outsider().Run("SELECT typeof(PicData) || typeof(ExtInfo) FROM ACCAlarmCache"),
                ElementsAre("texttext"));
}

TEST_F(EventCache, WithNothingCachedReplaysNothingAndLeavesNoFile)
{
    ExpectNextRunToReplay({});
}

TEST_F(EventCache, AnExitStraightAfterABurstLosesNone)
{
    for (const int count : {1, 3000}) {
        // Without even stopping the library.
        RunHost([&](Host& host) {
            host.site.Raise(count, Numbered);
            host.site.WaitForDelivery();
            std::exit(0);
        });
        ExpectNextRunToReplay(GuidsUpTo(count));
    }
}

TEST_F(EventCache, TheStopSavesAllAndEndsTheThreadsAndCachingGoesOnAfterARestart)
{
    if (!SystemShowsProc())
        GTEST_SKIP() << kNoProc;
    RunHost([](Host& host) {
        const auto threads = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}); };
        std::thread([] {}).join(); // A sanitizer may start a thread of its own along with the first.
        const auto atMost = threads();
        host.Deliver("first");
        PellarUnInit();
        EXPECT_THAT(Outsider().Run("SELECT Guid FROM ACCAlarmCache"), ElementsAre("first"));
        WaitUntil([&] { return threads() <= atMost; });

        PellarInit({});
        host.Deliver("second");
        WaitUntilStored("second");
        PellarHandleCacheEvents();
        EXPECT_THAT(host.Guids(), ElementsAre("first", "second"));
    });
}

TEST_F(EventCache, AStaticObjectOfTheHostMayStopTheLibraryAtExit)
{
    RunHost([](Host& host) {
        static const struct Guard {
            ~Guard()
            {
                Simulator::Site::Instance().Raise(Numbered(1));
                Simulator::Site::Instance().WaitForDelivery();
                PellarUnInit();
            }
        } guard;
        host.Deliver(Numbered(0));
        std::exit(0);
    });
    ExpectNextRunToReplay(GuidsUpTo(2));
}

/// Another program holds a lock on a file that has the table, until the trouble ends.
std::function<void()> Hold(const std::string& lock)
{
    Outsider().Run(kTable + ";"s + kIndex);
    auto outsider = std::make_shared<Outsider>();
    outsider->Run(lock);
    return [outsider] { outsider->Run("ROLLBACK"); };
}

TEST_F(EventCache, ReplaysWhatAnEarlierRunLeftFirstAndARepeatedGuidOnce)
{
    LeaveBehind(2);
    RunHost([](Host& host) {
        // The lock makes one batch of the three, in which the repeated one fails alone.
        const auto end = Hold("BEGIN IMMEDIATE");
        host.site.Raise(3, [](int i) { return Numbered(std::array{2, 0, 3}[i]); });
        host.site.WaitForDelivery();
        host.WaitForProblem(kDatabaseError + "5,"s);
        end();
        PellarHandleCacheEvents();
        EXPECT_EQ(host.Guids(), GuidsUpTo(4));
        Texts lines = host.seen;
        for (std::string& line : host.log.Take())
            lines.push_back(std::move(line));
        EXPECT_THAT(lines, Contains("INFO Event Cache: Table ACCAlarmCache has existed"));
        EXPECT_THAT(lines,
                    Contains(kDatabaseError + "19, error message: UNIQUE constraint failed: ACCAlarmCache.Guid"s));
    });
}

TEST_F(EventCache, AReplayKilledPartWayHandsOverAgainOnlyItsLastSecond)
{
    constexpr int kSlowAt = 100, kKilledAt = 300;
    LeaveBehind(1000);
    RunHost(
        [](Host& host) {
            host.duringCallback = [&host] {
                if (host.received.size() == kSlowAt)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
                if (host.received.size() == kKilledAt)
                    raise(SIGKILL);
            };
            PellarHandleCacheEvents();
        },
        SIGKILL);
    RunHost([](Host& host) {
        PellarHandleCacheEvents();
        const Texts all = GuidsUpTo(1000);
        const std::size_t again = host.received.size() - (all.size() - kKilledAt);
        // The second that ended at the slow event's successors is forgotten; what came after it comes again.
        EXPECT_GT(host.received.size(), all.size() - kKilledAt);
        EXPECT_LT(again, std::size_t{kKilledAt - kSlowAt});
        EXPECT_EQ(host.Guids(), Texts(all.end() - static_cast<std::ptrdiff_t>(host.received.size()), all.end()));
    });
}

TEST_F(EventCache, AKilledProcessLeavesWhatItHadCommitted)
{
    constexpr int kStoredForSure = 500;
    RunHost(
        [](Host& host) {
            host.site.Raise(1'000'000, [](int number) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                return Numbered(number);
            });
            WaitUntilStored(GuidOf(kStoredForSure));
            raise(SIGKILL);
        },
        SIGKILL);
    RunHost([&](Host& host) {
        PellarHandleCacheEvents();
        EXPECT_GT(host.received.size(), kStoredForSure);
        EXPECT_EQ(host.Guids(), GuidsUpTo(host.received.size()));
    });
}

TEST_F(EventCache, EachEventArrivesOnceWhileGatewayThreadsRaceTheHandOver)
{
    constexpr int kThreads = 4, kEach = 1500;
    for (const int eventsBefore : {0, 1, 100, 2000, 4000}) {
        RunHost([&](Host& host) {
            std::atomic<int> made{0};
            for (int thread = 0; thread < kThreads; ++thread)
                host.site.Raise(kEach, [&](int) { return Numbered(made++); });
            while (made < eventsBefore)
                std::this_thread::yield();
            std::thread rival(PellarHandleCacheEvents);
            PellarHandleCacheEvents();
            rival.join();
            host.site.WaitForDelivery();

            Texts guids = host.Guids(), expected = GuidsUpTo(std::size_t{kThreads} * kEach);
            std::sort(guids.begin(), guids.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(guids, expected);
        });
        EXPECT_TRUE(FolderIsEmpty());
    }
}

TEST_F(EventCache, ASecondRequestFromACallbackOrAfterwardsReplaysNothing)
{
    LeaveBehind(3);
    RunHost([](Host& host) {
        host.duringCallback = PellarHandleCacheEvents;
        PellarHandleCacheEvents();
        PellarHandleCacheEvents();
        EXPECT_EQ(host.Guids(), GuidsUpTo(3));
    });
    EXPECT_TRUE(FolderIsEmpty());
}

TEST_F(EventCache, APictureLengthIsNotBelievedBeyondTheStoredBytes)
{
    LeaveBehind(5);
    Outsider().Run("UPDATE ACCAlarmCache SET PicData = 'abcd', IDCardPicData = NULL, IDCardPicDataLen = 9, "
                   "tmTime = printf('%.99c', 't'), "
                   "PicDataLen = CASE rowid WHEN 1 THEN -1 WHEN 2 THEN 4294967297 WHEN 3 THEN 5 WHEN 4 THEN 2 END");
    RunHost([](Host& host) {
        PellarHandleCacheEvents();
        Texts pictures;
        for (const Event& event : host.received) {
            pictures.push_back(event.picture.value_or("none"));
            EXPECT_FALSE(event.idCardPicture || event.info.IDCardPicDataLen);
            EXPECT_EQ(TextOf(event.info.tmTime) + TextOf(event.info.Desc), std::string(32, 't'));
        }
        EXPECT_THAT(pictures, ElementsAre("abcd", "abcd", "abcd", "ab", "none"));
    });
}

TEST_F(EventCache, ALockedFileIsKeptForTheNextRun)
{
    LeaveBehind(2);
    RunHost([](Host& host) {
        Outsider outsider;
        outsider.Run("BEGIN EXCLUSIVE");
        PellarHandleCacheEvents();
        PellarHandleCacheEvents();
        EXPECT_THAT(host.received, IsEmpty());
        EXPECT_THAT(host.log.Take(), Contains(StartsWith(kDatabaseError + "5,"s)));
    });
    ExpectNextRunToReplay(GuidsUpTo(2));
}

void ExpectEveryEventOnceInOrder(const Host& host, int count)
{
    ASSERT_EQ(host.Guids(), GuidsUpTo(count));
    for (int number = 0; number < count; ++number)
        EXPECT_EQ(host.received[number].picture, WithPicture(number).picture) << number;
}

/// Something wrong with the file while events are cached, made for real.
struct Trouble {
    std::string name;
    /// Runs in the host's process before the first event, and returns what ends the trouble.
    std::function<std::function<void()>()> begin;
    /// The start of the line that shows that the trouble bit, and how often it must have been logged.
    std::string logged;
    int bites = 1;
    bool fileStays = false;
    bool putAside = false;
};

std::function<void()> Nothing()
{
    return [] {};
}

std::vector<Trouble> Troubles()
{
    const std::string busy = kDatabaseError + "5,"s;
    return {
        // Twice, so that a lock outlasts more than one wait for it.
        {"WriteLock", [] { return Hold("BEGIN IMMEDIATE"); }, busy, 2},
        {"ExclusiveLock", [] { return Hold("BEGIN EXCLUSIVE"); }, busy, 2},
        {"ReadTransaction", [] { return Hold("BEGIN; SELECT * FROM ACCAlarmCache"); }, busy, 2},
        {"FullDisk",
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = 900 * 1024;
             setrlimit(RLIMIT_FSIZE, &limit);
             return Nothing();
         },
         kDatabaseError},
        {"NoDatabase",
         [] {
             std::ofstream(CacheFile()) << Repeat("not a database ", 1000);
             return Nothing();
         },
         kDatabaseError + "26,"s, 1, false, true},
        {"ForeignTable",
         [] {
             Outsider().Run("CREATE TABLE ACCAlarmCache(Guid TEXT, Reading REAL); INSERT INTO ACCAlarmCache "
                            "VALUES ('someone else''s', 1.5)");
             return Nothing();
         },
         "ERROR Event cache: Failed to use the cache file, since its schema is not the one that this library writes; ",
         1, false, true},
        {"PipeInItsPlace",
         [] {
             mkfifo(CacheFile().c_str(), 0600);
             return Nothing();
         },
         "ERROR Event cache: Failed to use the cache file, since it is no regular file; it is kept as ", 1, false,
         true},
        {"FolderInItsPlace",
         [] {
             std::filesystem::create_directory(CacheFile());
             return Nothing();
         },
         kDatabaseError + "14,"s, 1, true},
        {"UnwritableFolder",
         [] {
             // Not even root can make a file in a folder that cannot exist.
             const std::string file = hostFolder + "file";
             std::ofstream{file};
             hostFolder = file + '/';
             return Nothing();
         },
         kDatabaseError + "14,"s},
    };
}

void PrintTo(const Trouble& trouble, std::ostream* out)
{
    *out << trouble.name;
}

class EventCacheTrouble : public EventCache, public testing::WithParamInterface<Trouble> {};

TEST_P(EventCacheTrouble, EachEventReachesTheHostOnceAndInOrder)
{
    RunHost([](Host& host) {
        const auto end = GetParam().begin();
        host.site.Raise(kEvents, WithPicture);
        host.site.WaitForDelivery();
        host.WaitForProblem(GetParam().logged, GetParam().bites);
        end();
        PellarHandleCacheEvents();
        ExpectEveryEventOnceInOrder(host, kEvents);
        host.site.Raise(Numbered(kEvents));
        host.site.WaitForDelivery();
        EXPECT_EQ(host.received.size(), kEvents + 1U);
    });
    EXPECT_EQ(std::filesystem::exists(CacheFile()), GetParam().fileStays);
    EXPECT_EQ(std::filesystem::exists(Aside()), GetParam().putAside);
}

INSTANTIATE_TEST_SUITE_P(, EventCacheTrouble, testing::ValuesIn(Troubles()),
                         [](const testing::TestParamInfo<Trouble>& info) { return info.param.name; });

TEST_F(EventCache, EventsHeldPastALockGetOneMoreTryAtTheStopAndAtExit)
{
    for (const bool lockOutlivesTheStop : {false, true}) {
        RunHost([&](Host& host) {
            const auto end = Hold("BEGIN IMMEDIATE");
            host.site.Raise(kEvents, WithPicture);
            host.site.WaitForDelivery();
            host.WaitForProblem(kDatabaseError + "5,"s, 2);
            if (lockOutlivesTheStop) {
                PellarUnInit();
                host.WaitForProblem("ERROR Event cache: Failed to save 1000 cached events to the cache file; they stay "
                                    "in memory");
            }
            end();
        });
        RunHost([](Host& host) {
            PellarHandleCacheEvents();
            ExpectEveryEventOnceInOrder(host, kEvents);
        });
        EXPECT_TRUE(FolderIsEmpty());
    }
}

TEST_F(EventCache, HeldEventsAreBoundedAndEachRunOfRefusedOnesIsCounted)
{
    constexpr int kOffered = 5000;
    std::filesystem::create_directory(CacheFile());
    RunHost([](Host& host) {
        host.keepPictures = false;
        const auto large = [](int number) {
            Event event = Numbered(number);
            event.picture = std::string(200'000, 'p');
            return event;
        };
        host.site.Raise(kOffered, large);
        host.site.WaitForDelivery();
        const std::size_t held = host.received.size();
        PellarHandleCacheEvents();
        const std::size_t delivered = host.received.size() - held;
        EXPECT_EQ(held, 0U);
        EXPECT_GE(delivered, 500U);
        EXPECT_LE(delivered * 200'000, std::size_t{128} << 20);
        EXPECT_EQ(host.Guids(), GuidsUpTo(delivered));
        const std::string refused = "ERROR [Event cache]: Failed to cache " + std::to_string(kOffered - delivered) +
                                    " events: the events held in memory have reached 128 MiB";
        const Texts problems = host.log.TakeProblems();
        EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                                [](const std::string& line) { return line.find("Failed to cache") != line.npos; }),
                  1);
        EXPECT_THAT(problems, Contains(refused));
    });
}

TEST_F(EventCache, AnEventLargerThanTheBoundIsRefusedAtOnceWhileTheFileWorks)
{
    RunHost([](Host& host) {
        host.keepPictures = false;
        host.Deliver(Numbered(0));
        WaitUntilStored(GuidOf(0));
        Event large = Numbered(1);
        large.picture = std::string((std::size_t{128} << 20) + 1, 'p');
        host.Deliver(large);
        host.Deliver(Numbered(2));
        PellarHandleCacheEvents();
        EXPECT_EQ(host.Guids(), (Texts{GuidOf(0), GuidOf(2)}));
        EXPECT_THAT(host.log.TakeProblems(),
                    ElementsAre("ERROR [Event cache]: Failed to cache 1 events: the events held in memory have "
                                "reached 128 MiB"));
    });
}

TEST_F(EventCache, AReplayThatFailsPartWayLeavesOnlyWhatTheHostHasNotHad)
{
    RunHost([](Host& host) { host.site.Raise(kEvents, WithPicture); });
    RunHost([](Host& host) {
        const FailingReads reads(100, 1, FailingReads::Failure::IoError);
        PellarHandleCacheEvents();
        EXPECT_EQ(reads.Failed(), 1);
        EXPECT_THAT(host.log.TakeProblems(), Contains(StartsWith(kDatabaseError + "10,"s)));
        const std::size_t delivered = host.received.size();
        EXPECT_GT(delivered, 0U);
        EXPECT_LT(delivered, std::size_t{kEvents});
        EXPECT_EQ(host.Guids(), GuidsUpTo(delivered));
        EXPECT_EQ(Outsider().Run("SELECT count(*) FROM ACCAlarmCache"), Texts{std::to_string(kEvents - delivered)});
    });
    const std::size_t left = std::stoul(Outsider().Run("SELECT count(*) FROM ACCAlarmCache").at(0));
    const Texts all = GuidsUpTo(kEvents);
    ExpectNextRunToReplay(Texts(all.end() - static_cast<std::ptrdiff_t>(left), all.end()));
}

TEST_F(EventCache, APageThatReadsAsDamagedOnceCostsNoRow)
{
    RunHost([](Host& host) { host.site.Raise(kEvents, WithPicture); });
    RunHost([](Host& host) {
        const FailingReads reads(100, 1, FailingReads::Failure::ShortRead);
        PellarHandleCacheEvents();
        EXPECT_EQ(reads.Failed(), 1);
        EXPECT_THAT(
            host.log.TakeProblems(),
            ElementsAre(StartsWith(kDatabaseError + "11,"s),
                        AllOf(StartsWith("ERROR Event cache: Failed to use the cache file, since it is "
                                         "damaged; "),
                              EndsWith(" and 0 cached events in it could not be read; it is kept as " + Aside()))));
        ExpectEveryEventOnceInOrder(host, kEvents);
    });
    EXPECT_EQ(Names(), Texts{"CacheEventTmp.unreadable"});
}

/// The `Guid` of each row that a reader of the file can reach by its rowid, in rowid order, reading `columns` of it.
Texts ReadableUpTo(int highest, const std::string& columns = "Guid")
{
    sqlite3* connection = nullptr;
    sqlite3_open_v2(CacheFile().c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
    // As a reader that goes past the end that a damaged header gives.
    sqlite3_exec(connection, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(connection, ("SELECT Guid, " + columns + " FROM ACCAlarmCache WHERE rowid = ?").c_str(), -1,
                       &select, nullptr);
    Texts guids;
    for (int row = 1; row <= highest; ++row) {
        sqlite3_bind_int(select, 1, row);
        // A row without a `Guid` is no event.
        if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_type(select, 0) != SQLITE_NULL)
            guids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(connection);
    return guids;
}

std::streamoff PageSize()
{
    return std::stoi(Outsider().Run("PRAGMA page_size").at(0));
}

/// Overwrites the head of one page after another, from the middle of the file on, each put back in turn, until `bites`
/// says that the damage does what a test needs; that page stays damaged. False if none does.
bool DamageAPageFromTheMiddle(const std::function<bool()>& bites)
{
    const std::streamoff page = PageSize();
    const std::string intact = Contents(CacheFile());
    const auto size = static_cast<std::streamoff>(intact.size());
    for (std::streamoff at = size / page / 2 * page; at < size; at += page) {
        Overwrite(CacheFile(), at, std::string(8, '\xFF'));
        if (bites())
            return true;
        Overwrite(CacheFile(), at, intact.substr(static_cast<std::size_t>(at), 8));
    }
    return false;
}

TEST_F(EventCache, ADamagedPageCostsOnlyItsOwnRows)
{
    constexpr int kStored = 20'000;
    // With both indexes damaged too, no list of the rows is left, and every rowid is tried.
    for (const bool indexesToo : {false, true}) {
        SCOPED_TRACE(indexesToo);
        std::filesystem::remove(Aside());
        LeaveBehind(kStored);
        const std::streamoff page = PageSize();
        const Texts roots = Outsider().Run("SELECT rootpage FROM sqlite_master WHERE type = 'index'");
        ASSERT_EQ(roots.size(), 2U);
        // A page whose head costs rows. One of an index costs none.
        Texts readable;
        ASSERT_TRUE(DamageAPageFromTheMiddle([&] {
            readable = ReadableUpTo(kStored);
            return readable.size() < std::size_t{kStored};
        }));
        ASSERT_GT(readable.size(), std::size_t{kStored} / 2);
        for (const std::string& root : roots) {
            if (indexesToo)
                Overwrite(CacheFile(), (std::stoi(root) - 1) * page, std::string(8, '\xFF'));
        }
        ExpectReplayOfWhatCanBeRead(kStored, readable, true, !indexesToo);
        ExpectNextRunToReplay({});
    }
}

TEST_F(EventCache, ADamagedPageOfAPictureCostsTheEventOnlyItsPicture)
{
    constexpr int kStored = 200;
    const auto withLargePicture = [](int number) {
        Event event = Numbered(number);
        event.picture = std::string(10'000, static_cast<char>('a' + number % 26));
        return event;
    };
    RunHost([&](Host& host) { host.site.Raise(kStored, withLargePicture); });
    // A page that costs one row its picture and no row its `Guid`: one the picture runs on.
    Texts whole;
    ASSERT_TRUE(DamageAPageFromTheMiddle([&] {
        whole = ReadableUpTo(kStored, "PicData");
        return whole.size() == kStored - 1U && ReadableUpTo(kStored).size() == kStored;
    }));
    RunHost([&](Host& host) {
        PellarHandleCacheEvents();
        ASSERT_EQ(host.Guids(), GuidsUpTo(kStored));
        for (int number = 0; number < kStored; ++number) {
            const bool damaged = std::find(whole.begin(), whole.end(), GuidOf(number)) == whole.end();
            EXPECT_EQ(host.received[number].picture, damaged ? std::nullopt : withLargePicture(number).picture);
            EXPECT_EQ(host.received[number].extra, "");
            EXPECT_EQ(TextOf(host.received[number].info.DevIndexCode), "gate");
        }
        EXPECT_THAT(
            host.log.TakeProblems(),
            Contains(AllOf(StartsWith("ERROR Event cache: Failed to use the cache file, since it is damaged; "),
                           EndsWith(" cached events were copied from it to a new file, and 0 cached events in it "
                                    "could not be read, and 1 only in part; it is kept as " +
                                    Aside()))));
    });
}

/// Leaves `count` events numbered from `first`.
void LeaveBehindFrom(int first, int count)
{
    EventCache::RunHost(
        [&](Host& host) { host.site.Raise(count, [&](int number) { return Numbered(first + number); }); });
}

/// The numbers of the pages of a table or an index, of one kind: "leaf" or "internal".
std::vector<int> PagesOf(const std::string& name, const std::string& kind)
{
    std::vector<int> pages;
    for (const std::string& page : Outsider().Run("SELECT pageno FROM dbstat WHERE name = '" + name +
                                                  "' AND pagetype = '" + kind + "' ORDER BY pageno"))
        pages.push_back(std::stoi(page));
    return pages;
}

std::streamoff OffsetOf(int page)
{
    return (page - 1) * PageSize();
}

TEST_F(EventCache, AFileThatCannotBeDeletedSaysThatItsEventsComeAgain)
{
    LeaveBehind(3);
    // Root may write into any folder, so the host runs as a user who may not.
    constexpr uid_t kNobody = 65534;
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
        for (const std::string& path : {hostFolder, CacheFile()})
            ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    chmod(hostFolder.c_str(), 0500);
    for (int run = 0; run < 2; ++run) {
        RunHost([&](Host& host) {
            if (asRoot) {
                ASSERT_EQ(setuid(kNobody), 0);
            }
            // Long enough for the file to be asked to let go of what the host has had.
            host.duringCallback = [] { std::this_thread::sleep_for(std::chrono::milliseconds(600)); };
            PellarHandleCacheEvents();
            EXPECT_EQ(host.Guids(), GuidsUpTo(3));
            Texts errors;
            for (const std::string& line : host.log.TakeProblems()) {
                if (line.rfind("ERROR", 0) == 0)
                    errors.push_back(line);
            }
            EXPECT_THAT(errors, ElementsAre("ERROR Event cache: Failed to delete the cache file " + CacheFile() +
                                            " (Permission denied); the events left in it will come again at the "
                                            "next replay"));
        });
    }
    chmod(hostFolder.c_str(), 0700);
}

TEST_F(EventCache, ADamagedFileThatCannotBeCopiedIsHandedOverAsItStandsAndKept)
{
    RunHost([](Host& host) { host.site.Raise(kEvents, WithPicture); });
    const std::vector<int> leaves = PagesOf("ACCAlarmCache", "leaf");
    Overwrite(CacheFile(), OffsetOf(leaves.at(leaves.size() / 2)), std::string(8, '\xFF'));
    const Texts readable = ReadableUpTo(kEvents);
    ASSERT_LT(readable.size(), std::size_t{kEvents});
    RunHost([&](Host& host) {
        // Room for the copy's first pages only.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        PellarHandleCacheEvents();
        EXPECT_EQ(host.Guids(), readable);
        EXPECT_THAT(host.log.TakeProblems(),
                    Contains(AllOf(StartsWith("ERROR Event cache: Failed to use the cache file, since it is damaged, "
                                              "and to copy it ("),
                                   EndsWith(" cached events in it could not be read; it stays as " + CacheFile() +
                                            ", and they will come again at the next replay"))));
    });
    EXPECT_EQ(Names(), Texts{"CacheEventTmp"});
    RunHost([&](Host& host) {
        PellarHandleCacheEvents();
        EXPECT_EQ(host.Guids(), readable);
    });
    EXPECT_EQ(Names(), Texts{"CacheEventTmp.unreadable"});
}

TEST_F(EventCache, AFullDiskPastAStalePageCountCostsNoRowAndKeepsTheFile)
{
    constexpr int kStored = 3000;
    LeaveBehind(kStored);
    const auto size = std::filesystem::file_size(CacheFile());
    // A write of page 1 that the disk lost: its page count names a fifth of the file.
    const auto fifth = static_cast<std::uint32_t>(size / PageSize() / 5);
    Overwrite(CacheFile(), 28,
              {static_cast<char>(fifth >> 24), static_cast<char>(fifth >> 16), static_cast<char>(fifth >> 8),
               static_cast<char>(fifth)});
    RunHost([&](Host& host) {
        // Room for a fifth of the file and more, not for all of it.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = size / 2;
        setrlimit(RLIMIT_FSIZE, &limit);
        PellarHandleCacheEvents();
        EXPECT_EQ(host.Guids(), GuidsUpTo(kStored));
    });
    EXPECT_EQ(Names(), Texts{"CacheEventTmp"});
    RunHost([&](Host& host) {
        PellarHandleCacheEvents();
        EXPECT_EQ(host.Guids(), GuidsUpTo(kStored));
    });
}

/// The offsets in the file of the cells of a b-tree page, in the order of its cell pointers.
std::vector<std::streamoff> CellsOf(int page)
{
    const std::string bytes = Contents(CacheFile());
    const std::streamoff start = OffsetOf(page), header = start + (page == 1 ? 100 : 0);
    const auto at = [&](std::streamoff offset) { return static_cast<unsigned char>(bytes.at(offset)); };
    std::vector<std::streamoff> cells;
    for (int cell = 0; cell < (at(header + 3) << 8 | at(header + 4)); ++cell)
        cells.push_back(start + (at(header + 8 + 2 * cell) << 8 | at(header + 9 + 2 * cell)));
    return cells;
}

/// The two bytes of a varint of a rowid from 128 to 16383.
std::string TwoByteVarint(int value)
{
    return {static_cast<char>(0x80 | value >> 7), static_cast<char>(value & 0x7F)};
}

/// A leaf of the table from its middle.
int MiddleLeaf()
{
    const std::vector<int> leaves = PagesOf("ACCAlarmCache", "leaf");
    return leaves.at(leaves.size() / 2);
}

class EventCacheRandomDamage : public EventCache, public testing::WithParamInterface<unsigned> {};

TEST_P(EventCacheRandomDamage, CostsOnlyTheRowsThatCannotBeRead)
{
    constexpr int kStored = 5000;
    LeaveBehind(kStored);
    const std::streamoff page = PageSize();
    const auto size = static_cast<std::streamoff>(std::filesystem::file_size(CacheFile()));
    std::mt19937 random(GetParam());
    // The first page holds the schema: damage there puts the whole file aside, which is tried elsewhere.
    std::uniform_int_distribution<std::streamoff> where(page, size - 16);
    // Until the damage costs rows: damage to the pages of the indexes alone costs none.
    Texts readable;
    while (readable.size() == 0 || readable.size() == std::size_t{kStored}) {
        for (int place = 0; place < 4; ++place) {
            std::string bytes(16, '\0');
            for (char& byte : bytes)
                byte = static_cast<char>(random());
            Overwrite(CacheFile(), where(random), bytes);
        }
        readable = ReadableUpTo(kStored);
    }
    ExpectReplayOfWhatCanBeRead(kStored, readable, false);
    ExpectNextRunToReplay({});
}

INSTANTIATE_TEST_SUITE_P(, EventCacheRandomDamage, testing::Range(1U, 21U));

/// The `Guid` of each row that any route reaches: a lookup of each rowid up to `highest`, or a scan in the table's
/// order from either end for as far as it reads.
std::set<std::string> ReachableUpTo(int highest)
{
    const Texts byRowid = ReadableUpTo(highest);
    std::set<std::string> guids(byRowid.begin(), byRowid.end());
    sqlite3* connection = nullptr;
    sqlite3_open_v2(CacheFile().c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(connection, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    for (const std::string order : {"", " DESC"}) {
        sqlite3_stmt* scan = nullptr;
        sqlite3_prepare_v2(connection, ("SELECT Guid FROM ACCAlarmCache NOT INDEXED ORDER BY rowid" + order).c_str(),
                           -1, &scan, nullptr);
        while (sqlite3_step(scan) == SQLITE_ROW) {
            if (sqlite3_column_type(scan, 0) != SQLITE_NULL)
                guids.emplace(reinterpret_cast<const char*>(sqlite3_column_text(scan, 0)));
        }
        sqlite3_finalize(scan);
    }
    sqlite3_close(connection);
    return guids;
}

class EventCacheMisplacedDamage : public EventCache, public testing::WithParamInterface<unsigned> {};

/// Pages written over others and cells given another rowid: every row that a scan or a lookup reaches comes once.
TEST_P(EventCacheMisplacedDamage, CostsOnlyTheRowsThatNoRouteReaches)
{
    constexpr int kStored = 5000;
    LeaveBehind(kStored);
    const std::streamoff page = PageSize();
    const int pages = static_cast<int>(std::filesystem::file_size(CacheFile()) / page);
    const std::vector<int> leaves = PagesOf("ACCAlarmCache", "leaf");
    std::mt19937 random(GetParam());
    const auto any = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    // Page 1 holds the schema: a page written over it puts the whole file aside, which is tried elsewhere.
    for (int write = 0; write < 2; ++write)
        Overwrite(CacheFile(), OffsetOf(any(2, pages)), Contents(CacheFile()).substr(OffsetOf(any(2, pages)), page));
    for (int rewrite = 0; rewrite < 2; ++rewrite) {
        const std::vector<std::streamoff> cells = CellsOf(leaves.at(any(0, static_cast<int>(leaves.size()) - 1)));
        const std::streamoff rowid = cells.at(any(0, static_cast<int>(cells.size()) - 1)) + 1;
        // Only a rowid of two bytes, so that the cell keeps its length.
        if (Contents(CacheFile()).at(rowid) & 0x80)
            Overwrite(CacheFile(), rowid, TwoByteVarint(any(128, kStored)));
    }
    const std::set<std::string> reachable = ReachableUpTo(kStored);
    RunHost([&](Host& host) {
        PellarHandleCacheEvents();
        const Texts delivered = host.Guids();
        const std::set<std::string> once(delivered.begin(), delivered.end()), made = [] {
            const Texts all = GuidsUpTo(kStored);
            return std::set<std::string>(all.begin(), all.end());
        }();
        EXPECT_EQ(once.size(), delivered.size());
        EXPECT_TRUE(std::includes(made.begin(), made.end(), once.begin(), once.end()));
        EXPECT_TRUE(std::includes(once.begin(), once.end(), reachable.begin(), reachable.end()));
    });
    ExpectNextRunToReplay({});
}

INSTANTIATE_TEST_SUITE_P(, EventCacheMisplacedDamage, testing::Range(1U, 21U));

TEST_F(EventCache, ACrashAfterDamageHandsOverAgainOnlyItsLastSecond)
{
    constexpr int kStored = 20'000;
    constexpr double kKilledAfter = 4, kSecondAndSlack = 1.25;
    LeaveBehind(kStored);
    // Ten damaged pages spread over the table, closer together than a second of the replay.
    const std::vector<int> leaves = PagesOf("ACCAlarmCache", "leaf");
    for (std::size_t damaged = 1; damaged <= 10; ++damaged)
        Overwrite(CacheFile(), OffsetOf(leaves.at(damaged * leaves.size() / 11)), std::string(8, '\xFF'));
    const Texts readable = ReadableUpTo(kStored);

    // What the first run had, and when, outlives its process.
    struct Had {
        int count;
        double at[kStored];
        char guids[kStored][sizeof(struVxrEventInfo::Guid) + 1];
    };
    void* shared = mmap(nullptr, sizeof(Had), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Had& had = *static_cast<Had*>(shared);
    const auto now = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    RunHost(
        [&](Host& host) {
            const double start = now();
            // The host has had an event once its callback has returned.
            host.duringCallback = [&] {
                if (const std::size_t count = host.received.size(); count > 0) {
                    had.at[count - 1] = now();
                    std::snprintf(had.guids[count - 1], sizeof had.guids[0], "%s", host.received.back().info.Guid);
                    had.count = static_cast<int>(count);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                // Killed at a moment at which the file still holds the last event that the host has had: on a busy
                // machine the delete of what it has had may take the moment, and then nothing would come again.
                if (now() - start > kKilledAfter && had.count > 0 &&
                    !Outsider()
                         .Run("SELECT 1 FROM ACCAlarmCache WHERE Guid = '"s + had.guids[had.count - 1] + "'")
                         .empty())
                    raise(SIGKILL);
            };
            PellarHandleCacheEvents();
        },
        SIGKILL);
    ASSERT_GT(had.count, 0);
    std::map<std::string, double> first;
    for (int event = 0; event < had.count; ++event)
        first.emplace(had.guids[event], had.at[event]);
    const double killedAt = had.at[had.count - 1];
    RunHost([&](Host& host) {
        PellarHandleCacheEvents();
        const Texts again = host.Guids();
        EXPECT_TRUE(std::is_sorted(again.begin(), again.end(), ByNumber));
        std::size_t repeated = 0, older = 0;
        for (const std::string& guid : again) {
            if (const auto had = first.find(guid); had != first.end()) {
                ++repeated;
                older += had->second <= killedAt - kSecondAndSlack;
            }
        }
        EXPECT_EQ(older, 0U) << "of " << repeated << " handed over again";
        EXPECT_GT(repeated, 0U);
        // Between them, the two runs handed over every row that can be read.
        std::set<std::string> both(again.begin(), again.end());
        for (const auto& [guid, at] : first)
            both.insert(guid);
        const std::set<std::string> wanted(readable.begin(), readable.end());
        EXPECT_TRUE(std::includes(both.begin(), both.end(), wanted.begin(), wanted.end()));
    });
    munmap(shared, sizeof(Had));
}

/// No descriptor of the process is left on a file that was put aside. Each descriptor is asked which file it is on, so
/// that this holds also where the system has no /proc.
bool HoldsNothingAside()
{
    std::set<std::pair<dev_t, ino_t>> aside;
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder)) {
        struct stat status {};
        if (entry.path().string().rfind(Aside(), 0) == 0 && lstat(entry.path().c_str(), &status) == 0)
            aside.emplace(status.st_dev, status.st_ino);
    }
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    for (rlim_t descriptor = 0; descriptor < limit.rlim_cur; ++descriptor) {
        struct stat status {};
        if (fstat(static_cast<int>(descriptor), &status) == 0 && aside.count({status.st_dev, status.st_ino}) != 0)
            return false;
    }
    return true;
}

constexpr int kLeft = 2000, kNew = 100;

// The lines below name the files in the host's folder without the folder.
testing::Matcher<std::string> Kept(const std::string& reason, const std::string& done = "",
                                   const std::string& aside = "CacheEventTmp.unreadable")
{
    return "ERROR Event cache: Failed to use the cache file, since " + reason + (done.empty() ? "" : "; " + done) +
           "; it is kept as " + aside;
}

/// For a reason that starts so.
testing::Matcher<std::string> Copied(const std::string& reason, const std::string& unread)
{
    return AllOf(StartsWith("ERROR Event cache: Failed to use the cache file, since " + reason),
                 EndsWith(" cached events were copied from it to a new file, and " + unread +
                          " cached events in it could not be read; it is kept as CacheEventTmp.unreadable"));
}

/// Something wrong with a file of about `kLeft` events that an earlier run left, or with its place, made for real.
struct Damage {
    std::string name;
    /// Damages the rows themselves, or else leaves the file for `change`, which leaves every row readable.
    std::function<void()> make;
    std::function<void()> change;
    /// What the two runs after it must log beside the lines of failed statements, given how many rows the reader below
    /// cannot read.
    std::function<testing::Matcher<Texts>(std::size_t lost)> logged;
    Texts left = {};
    /// Whether the file's events stay the host's; else it is no file of ours, and put aside unread.
    bool ours = true;
    /// Whether it is put aside as it was, before anything is written into it.
    bool untouched = false;
    bool asRoot = false;
    /// What the host is handed of the readable rows, where damage has moved one.
    std::function<Texts(Texts readable)> handed = [](Texts readable) { return readable; };
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

std::vector<Damage> Damages()
{
    const std::string aside = "CacheEventTmp.unreadable";
    const auto nothing = [](std::size_t) { return testing::Matcher<Texts>(IsEmpty()); };
    const auto only = [](testing::Matcher<std::string> line) {
        return [line](std::size_t) { return testing::Matcher<Texts>(ElementsAre(line)); };
    };
    const auto leave = [] { LeaveBehindFrom(0, kLeft); };
    const auto folderInTheJournalsPlace = [] {
        std::filesystem::create_directory(CacheFile() + "-journal");
        std::ofstream(CacheFile() + "-journal/notes") << "someone's";
    };
    // What the line says of a copy that holds every row.
    const std::string copiedWhole = std::to_string(kLeft) + " cached events were copied from it to a new file, and 0 "
                                                            "cached events in it could not be read";
    // A write of page 1 that the disk lost leaves an older, smaller page count.
    const auto stalePageCount = [] {
        const auto fifth = static_cast<std::uint32_t>(std::filesystem::file_size(CacheFile()) / PageSize() / 5);
        Overwrite(CacheFile(), 28,
                  {static_cast<char>(fifth >> 24), static_cast<char>(fifth >> 16), static_cast<char>(fifth >> 8),
                   static_cast<char>(fifth)});
    };
    const auto header = [&](std::streamoff offset, std::string bytes) {
        return [=] { Overwrite(CacheFile(), offset, bytes); };
    };
    // Where the header differs first from what this library writes.
    const auto differs = [&](std::string name, std::streamoff offset, std::string bytes, int at) {
        return Damage{
            std::move(name),
            leave,
            header(offset, std::move(bytes)),
            only(Kept("its header differs at byte " + std::to_string(at) + " from the one that this library writes",
                      copiedWhole)),
            {aside},
            true,
            true};
    };
    // The first page is the library's own: a fault confined to it costs no row.
    const auto firstPage = [&](std::string name, std::function<void()> change, const std::string& reason) {
        return Damage{std::move(name), leave, std::move(change), only(Kept(reason, copiedWhole)), {aside}, true, true};
    };
    const auto inCreateText = [](std::string from, std::string to) {
        return
            [from, to] { Overwrite(CacheFile(), static_cast<std::streamoff>(Contents(CacheFile()).find(from)), to); };
    };
    return {
        // An index that reads to its end is not believed to name every row.
        {"IndexLeafWithOneCellAfterADeletedFront",
         [] {
             LeaveBehindFrom(0, kLeft + 100);
             Outsider().Run("DELETE FROM ACCAlarmCache WHERE rowid <= 100");
             Overwrite(CacheFile(), OffsetOf(PagesOf("Guid_index", "leaf").at(2)) + 3, std::string("\0\x01", 2));
         },
         {},
         [](std::size_t) {
             return Contains(AllOf(StartsWith("ERROR Event cache: Failed to use the cache file, since its index "
                                              "Guid_index names "),
                                   EndsWith(" cached events in it could not be read; it is kept as "
                                            "CacheEventTmp.unreadable")));
         },
         {aside}},
        {"StaleIndexLeafAndADamagedTableLeaf",
         [] {
             LeaveBehindFrom(0, kLeft / 2);
             const std::string earlier = Contents(CacheFile());
             LeaveBehindFrom(kLeft / 2, kLeft / 2);
             // A write of a leaf that the disk lost: it is as it was before the second half came.
             const std::streamoff leaf = OffsetOf(PagesOf("Guid_index", "leaf").at(1));
             Overwrite(CacheFile(), leaf, earlier.substr(leaf, PageSize()));
             const std::vector<int> leaves = PagesOf("ACCAlarmCache", "leaf");
             Overwrite(CacheFile(), OffsetOf(leaves.at(leaves.size() / 2)), std::string(8, '\xFF'));
         },
         {},
         // The index is found stale before the first row reaches the host.
         [](std::size_t lost) { return Contains(Copied("its index Guid_index names ", std::to_string(lost))); },
         {aside}},
        {"CutShort",
         [] {
             LeaveBehindFrom(0, kLeft);
             std::filesystem::resize_file(CacheFile(), std::filesystem::file_size(CacheFile()) * 3 / 4);
         },
         {},
         [](std::size_t) {
             return Contains(AllOf(StartsWith("ERROR Event cache: Failed to use the cache file, since it is damaged; "),
                                   EndsWith(" could not be read; it is kept as CacheEventTmp.unreadable")));
         },
         {aside},
         true,
         true},
        // The cut page names a rowid of 0, which this library never writes: it is no row lost. Rows may lie past the
        // cut that no witness names.
        {"CutInTheMiddleOfAPage",
         [] {
             LeaveBehindFrom(0, kLeft);
             std::filesystem::resize_file(CacheFile(), std::filesystem::file_size(CacheFile()) * 7 / 10 + 2000);
         },
         {},
         [](std::size_t lost) { return Contains(Copied("it is damaged; ", "at least " + std::to_string(lost))); },
         {aside}},
        // An index leaf that a misdirected write overwrote with another, and a cut: rows may lie past the cut.
        {"MisdirectedIndexLeafAndACut",
         [] {
             LeaveBehindFrom(0, kLeft);
             const std::vector<int> leaves = PagesOf("Guid_index", "leaf");
             Overwrite(CacheFile(), OffsetOf(leaves.front()),
                       Contents(CacheFile()).substr(OffsetOf(leaves.back()), PageSize()));
             std::filesystem::resize_file(CacheFile(), std::filesystem::file_size(CacheFile()) * 7 / 10 + 2000);
         },
         {},
         [](std::size_t lost) { return Contains(Copied("it is damaged; ", "at least " + std::to_string(lost))); },
         {aside}},
        // Neither a mark in the header nor damage to it is believed.
        {"MarkedByte62", leave, header(62, "\x01"), nothing},
        {"MarkedByte60", leave, header(60, "\x01"), nothing},
        {"HealthyFileWithAMark", leave, [] { Outsider().Run("PRAGMA user_version = 500"); }, nothing},
        {"RowidsOfZeroOrLess", leave, [] { Outsider().Run("UPDATE ACCAlarmCache SET rowid = rowid - 1500"); }, nothing},
        differs("ReadOnlyFormat", 18, "\x03", 18),
        // The pages past a stale page count are read.
        {"StalePageCount",
         leave,
         stalePageCount,
         only(Kept("its header gives another length than the file has", copiedWhole)),
         {aside},
         true,
         true},
        // A file put aside takes what SQLite keeps beside it, and the rows that only its log holds are read.
        {"WriteAheadLogBesideTheFile",
         leave,
         [] {
             Outsider().Run("PRAGMA journal_mode = WAL");
             // A process that ends without closing the file leaves its log and its shared memory: here the log alone
             // holds the last 100 rows.
             if (fork() == 0) {
                 std::string rows;
                 for (int number = kLeft - 100; number < kLeft; ++number)
                     rows += (rows.empty() ? "('" : ", ('") + GuidOf(number) + "', 'gate', '')";
                 (new Outsider)
                     ->Run("DELETE FROM ACCAlarmCache WHERE rowid > " + std::to_string(kLeft - 100) +
                           "; PRAGMA wal_checkpoint(TRUNCATE); INSERT INTO ACCAlarmCache (Guid, DevIndexCode, ExtInfo) "
                           "VALUES " +
                           rows);
                 std::_Exit(0);
             }
             wait(nullptr);
             // Whoever closes the file last would play the log into it.
             EXPECT_GT(std::filesystem::file_size(CacheFile() + "-wal"), 0U);
         },
         only(Kept("its header differs at byte 18 from the one that this library writes", copiedWhole)),
         {aside, aside + "-shm", aside + "-wal"}},
        // The file is read in place: nothing at a name beside it stands in the way.
        {"FoldersBesideAFileWithAStalePageCount",
         leave,
         [=] {
             for (const char* name : {".reading", ".reading-journal"})
                 std::filesystem::create_directory(CacheFile() + name);
             stalePageCount();
         },
         only(Kept("its header gives another length than the file has", copiedWhole)),
         {aside, "CacheEventTmp.reading", "CacheEventTmp.reading-journal"},
         true,
         true},
        // An empty file that another program has only locked has a header of its own, and is no damaged file.
        {"HeaderThatAnotherProgramsLockWrote",
         [] {
             std::ofstream(CacheFile()).close();
             chmod(CacheFile().c_str(), 0600);
             Outsider().Run("BEGIN IMMEDIATE; COMMIT");
         },
         {},
         nothing},
        // A file put aside never replaces another.
        {"SecondFilePutAside",
         [] {
             LeaveBehindFrom(0, kLeft);
             std::ofstream(Aside()) << "a file put aside before";
         },
         header(18, "\x03"),
         only(Kept("its header differs at byte 18 from the one that this library writes", copiedWhole, aside + ".2")),
         {aside, aside + ".2"}},
        // No witness is believed alone: the scan's first row, one route to a row, the schema's text.
        {"MisdirectedWriteOverTheFirstLeaf",
         [] {
             LeaveBehindFrom(0, kLeft);
             const std::vector<int> leaves = PagesOf("ACCAlarmCache", "leaf");
             Overwrite(CacheFile(), OffsetOf(leaves.front()),
                       Contents(CacheFile()).substr(OffsetOf(leaves.back()), PageSize()));
         },
         {},
         [](std::size_t lost) { return Contains(Copied("its index Guid_index names ", std::to_string(lost))); },
         {aside}},
        {"RowidOfACellRewritten",
         [] {
             LeaveBehindFrom(0, kLeft);
             // The second cell of a leaf from the middle is given the rowid of the first.
             const std::streamoff cell = CellsOf(MiddleLeaf()).at(1) + 1;
             const std::string bytes = Contents(CacheFile());
             const int row = (bytes.at(cell) & 0x7F) << 7 | (bytes.at(cell + 1) & 0x7F);
             Overwrite(CacheFile(), cell, TwoByteVarint(row - 1));
         },
         {},
         [](std::size_t lost) { return Contains(Copied("its rows are out of turn; ", std::to_string(lost))); },
         {aside},
         true,
         false,
         false,
         // A lookup of either rowid does not reach it, and the scan does.
         [](Texts) { return GuidsUpTo(kLeft); }},
        // A row without a `Guid` is counted once, though rows out of turn have every rowid asked for again.
        {"RowWithoutAGuidAmongRowsOutOfTurn",
         [] {
             LeaveBehindFrom(0, kLeft);
             Outsider().Run("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'NOT NULL "
                            "UNIQUE', 'UNIQUE') WHERE name = 'ACCAlarmCache'");
             Outsider().Run("UPDATE ACCAlarmCache SET Guid = NULL WHERE rowid = 100");
             Outsider().Run("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'UNIQUE', "
                            "'NOT NULL UNIQUE') WHERE name = 'ACCAlarmCache'");
             const std::streamoff cell = CellsOf(MiddleLeaf()).at(1) + 1;
             const std::string bytes = Contents(CacheFile());
             const int row = (bytes.at(cell) & 0x7F) << 7 | (bytes.at(cell + 1) & 0x7F);
             Overwrite(CacheFile(), cell, TwoByteVarint(row - 1));
         },
         {},
         // The replay hands over the 99 rows before the one without a `Guid`; the copy takes the other 1,900 and
         // the 100 events cached since.
         [](std::size_t) {
             return Contains(EndsWith("; 2000 cached events were copied from it to a new file, and 1 cached events in "
                                      "it could not be read; it is kept as CacheEventTmp.unreadable"));
         },
         {aside},
         true,
         false,
         false,
         [](Texts) {
             Texts guids = GuidsUpTo(kLeft);
             guids.erase(guids.begin() + 99);
             return guids;
         }},
        {"RowThatTheIndexesNameAndTheTableLacks",
         [] {
             LeaveBehindFrom(0, kLeft);
             // The first leaf forgets its first cell: the table's first row is not the lowest that the indexes name.
             const std::streamoff header = OffsetOf(PagesOf("ACCAlarmCache", "leaf").front());
             const std::string page = Contents(CacheFile()).substr(header, PageSize());
             const int cells = static_cast<unsigned char>(page.at(3)) << 8 | static_cast<unsigned char>(page.at(4));
             Overwrite(CacheFile(), header + 3, {static_cast<char>((cells - 1) >> 8), static_cast<char>(cells - 1)});
             Overwrite(CacheFile(), header + 8, page.substr(10, 2 * (cells - 1)));
         },
         {},
         [](std::size_t lost) { return Contains(Copied("its index Guid_index names ", std::to_string(lost))); },
         {aside}},
        {"RowWithoutAGuid",
         [] {
             LeaveBehindFrom(0, kLeft);
             Outsider().Run("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'NOT NULL "
                            "UNIQUE', 'UNIQUE') WHERE name = 'ACCAlarmCache'");
             Outsider().Run("UPDATE ACCAlarmCache SET Guid = NULL WHERE rowid = 1000");
             Outsider().Run("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'UNIQUE', "
                            "'NOT NULL UNIQUE') WHERE name = 'ACCAlarmCache'");
         },
         {},
         [](std::size_t lost) {
             return Contains(Copied("a row of it is not one that this library writes; ", std::to_string(lost)));
         },
         {aside}},
        {"DamagedCreateText",
         leave,
         [] {
             const std::string bytes = Contents(CacheFile());
             Overwrite(CacheFile(), static_cast<std::streamoff>(bytes.find("iTimeOut INTEGER")), "M");
         },
         only(Kept("its schema is not the one that this library writes", copiedWhole)),
         {aside},
         true,
         true},
        differs("OtherTextEncoding", 59, "\x02", 59),
        firstPage("OtherReadVersion", header(19, "\x03"), "file is not a database"),
        differs("OtherPageSizeInTheHeader", 16, "\x08", 16),
        firstPage("OtherPayloadFraction", header(21, "\x41"), "file is not a database"),
        firstPage("FirstPageZeroed", header(0, std::string(4096, '\0')), "file is not a database"),
        firstPage("CreateTextThatDoesNotParse", inCreateText("ACCAlarmCache(Guid", "ACCAlarmCache((uid"),
                  "it is damaged"),
        firstPage("CreateTextOfFourteenColumns", inCreateText("iEventType", "iEv,ntType"),
                  "its schema is not the one that this library writes"),
        firstPage("CreateTextOfAnotherTable", inCreateText("ACCAlarmCache(Guid", "ACCAlarmCachf(Guid"),
                  "it is damaged"),
        differs("AutoVacuumClaimed", 52, std::string("\0\0\0\x05", 4), 55),
        // A file whose every page has another size, as another program writes rows of ours, is read at the size
        // that its header states.
        {"OtherPageSize",
         [] {
             Outsider().Run(
                 "PRAGMA page_size = 1024; "s + kTable + "; " + kIndex +
                 "; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                 "INSERT INTO ACCAlarmCache (Guid, DevIndexCode, ExtInfo) SELECT (i % 7) || '-' || i, 'gate', '' "
                 "FROM n");
         },
         {},
         only(Kept("its header differs at byte 16 from the one that this library writes",
                   "2000 cached events were copied from it to a new file, and 0 cached events in it could not be "
                   "read")),
         {aside},
         true,
         true},
        differs("UnsupportedFormat", 47, "\x05", 47),
        // Only a regular file of ours under one name is used as the file or its journal.
        {"PipeInTheJournalsPlace",
         leave,
         [] { mkfifo((CacheFile() + "-journal").c_str(), 0600); },
         only("ERROR Event cache: Failed to use the journal of the cache file, since it is no regular file; it is kept "
              "as CacheEventTmp-journal.unreadable"),
         {"CacheEventTmp-journal.unreadable"}},
        {"FolderInTheJournalsPlace",
         leave,
         folderInTheJournalsPlace,
         only("ERROR Event cache: Failed to use the journal of the cache file, since it is a folder; it is kept "
              "as CacheEventTmp-journal.unreadable"),
         {"CacheEventTmp-journal.unreadable"}},
        {"SecondFolderInTheJournalsPlace",
         leave,
         [=] {
             std::filesystem::create_directory(CacheFile() + "-journal.unreadable");
             folderInTheJournalsPlace();
         },
         only("ERROR Event cache: Failed to use the journal of the cache file, since it is a folder; it is kept "
              "as CacheEventTmp-journal.unreadable.2"),
         {"CacheEventTmp-journal.unreadable", "CacheEventTmp-journal.unreadable.2"}},
        {"SecondName",
         leave,
         [] {
             chmod(CacheFile().c_str(), 0644);
             std::filesystem::create_hard_link(CacheFile(), CacheFile() + ".elsewhere");
         },
         only(Kept("it has another name as well")),
         {"CacheEventTmp.elsewhere", aside},
         false,
         true},
        {"AnotherUsersFile",
         leave,
         [] {
             chown(CacheFile().c_str(), 65534, 65534);
             chmod(CacheFile().c_str(), 0666);
         },
         only(Kept("it belongs to another user")),
         {aside},
         false,
         true,
         true},
        {"FolderInTheCopysPlace",
         leave,
         [] {
             std::filesystem::create_directory(CacheFile() + ".salvaged");
             std::ofstream(CacheFile() + ".salvaged/notes") << "someone's";
         },
         only("ERROR Event cache: Failed to use the copy of the cache file, since it is a folder; it is kept as "
              "CacheEventTmp.salvaged.unreadable"),
         {"CacheEventTmp.salvaged.unreadable"}},
        // A copy that a stop left before it took the file's place.
        {"UnfinishedCopyBesideTheFile", leave,
         [] {
             std::ofstream(CacheFile() + ".salvaged") << "half a copy";
             std::ofstream(CacheFile() + ".salvaged-journal") << "and its journal";
         },
         only("ERROR Event cache: Failed to finish a copy of the damaged cache file before a stop; the unfinished "
              "copy CacheEventTmp.salvaged is removed")},
        {"FinishedCopyInsteadOfTheFile", leave, [] { std::filesystem::rename(CacheFile(), CacheFile() + ".salvaged"); },
         only("ERROR Event cache: Failed to finish replacing the damaged cache file before a stop; the copy "
              "CacheEventTmp.salvaged takes its place now")},
    };
}

class EventCacheDamage : public EventCache, public testing::WithParamInterface<Damage> {};

/// Every row that a reader can read is handed over once and in rowid order, ahead of the events of the run that came
/// after the damage, and the Error lines say what was done.
TEST_P(EventCacheDamage, CostsOnlyWhatCannotBeRead)
{
    const Damage& damage = GetParam();
    if (damage.asRoot && geteuid() != 0)
        GTEST_SKIP() << "Only root can give a file to another user.";
    damage.make();
    const Texts readable = damage.ours ? ReadableUpTo(kLeft + 100) : Texts{};
    if (damage.change)
        damage.change();
    const std::string damaged = Contents(CacheFile());
    const mode_t mode = ModeOf(CacheFile());
    const Texts handed = damage.handed(readable);
    Texts logged = ProblemsOf([&](Host& host) {
        host.site.Raise(kNew, [](int number) { return Numbered(kLeft + 100 + number); });
        host.site.WaitForDelivery();
        PellarUnInit();
        EXPECT_TRUE(HoldsNothingAside());
    });
    if (damage.untouched) {
        EXPECT_EQ(Contents(Aside()), damaged);
        // What is not ours is only renamed.
        EXPECT_EQ(ModeOf(Aside()), damage.ours ? 0600U : mode);
    }
    for (std::string& line : ProblemsOf([&](Host& host) {
             PellarHandleCacheEvents();
             Texts expected = handed;
             for (int number = 0; number < kNew; ++number)
                 expected.push_back(GuidOf(kLeft + 100 + number));
             EXPECT_EQ(host.Guids(), expected);
         }))
        logged.push_back(std::move(line));
    // The failed statements that showed the damage are logged as well.
    logged.erase(std::remove_if(logged.begin(), logged.end(),
                                [](const std::string& line) { return line.rfind(kDatabaseError, 0) == 0; }),
                 logged.end());
    EXPECT_THAT(logged, damage.logged(damage.ours ? kLeft - handed.size() : 0));
    Texts left = damage.left;
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Names(), left);
}

INSTANTIATE_TEST_SUITE_P(, EventCacheDamage, testing::ValuesIn(Damages()),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(EventCache, ARowidMissingBetweenTwoThatTheTableHoldsIsARowLost)
{
    LeaveBehindFrom(0, kLeft);
    // A row gone with every witness of it: this library's file has no gaps.
    Outsider().Run("DELETE FROM ACCAlarmCache WHERE rowid = 1000");
    Texts readable = GuidsUpTo(kLeft);
    readable.erase(readable.begin() + 999);
    RunHost([&](Host& host) {
        PellarHandleCacheEvents();
        EXPECT_EQ(host.Guids(), readable);
        EXPECT_THAT(host.log.TakeProblems(),
                    Contains(AllOf(StartsWith("ERROR Event cache: Failed to use the cache file, since its index "
                                              "Guid_index names 1999 "),
                                   HasSubstr(" cached events were copied from it to a new file, and 1 cached events in "
                                             "it could not be read; "))));
    });
}

/// Leaves `kLeft` events, with a leaf of their table in the middle of the file damaged.
void LeaveBehindWithADamagedLeaf()
{
    LeaveBehindFrom(0, kLeft);
    const std::vector<int> leaves = PagesOf("ACCAlarmCache", "leaf");
    Overwrite(CacheFile(), OffsetOf(leaves.at(leaves.size() / 2)), std::string(8, '\xFF'));
}

TEST_F(EventCache, NoEventOfASecondProcessGoesIntoAFileThatTheFirstPutsAside)
{
    LeaveBehindWithADamagedLeaf();
    constexpr int kWritten = 1500;
    // One process caches events for a few seconds, while another meets the damage, puts the file aside, and is killed
    // at its first event from the copy.
    const pid_t writer = StartHost([](Host& host) {
        for (int number = kLeft; number < kLeft + kWritten; ++number) {
            host.Deliver(Numbered(number));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    WaitUntilStored(GuidOf(kLeft + 100));
    // A replay that cannot have the file's lock from the writer for as long as it waits leaves the file as it is, for
    // the next run; once the writer has ended, a replay meets no lock.
    for (bool writing = true; writing;) {
        writing = Running(writer);
        const int status = StatusOf(StartHost([](Host& host) {
            host.duringCallback = [] {
                if (std::filesystem::exists(Aside()))
                    raise(SIGKILL);
            };
            PellarHandleCacheEvents();
        }));
        if (status == SIGKILL || !writing) {
            EXPECT_EQ(status, SIGKILL);
            break;
        }
    }
    EndHost(writer);
    RunHost([](Host& host) {
        PellarHandleCacheEvents();
        const Texts guids = host.Guids();
        const std::set<std::string> handed(guids.begin(), guids.end());
        int lost = 0;
        for (int number = kLeft; number < kLeft + kWritten; ++number)
            lost += handed.count(GuidOf(number)) == 0;
        EXPECT_EQ(lost, 0);
    });
}

TEST_F(EventCache, TwoProcessesThatStartAtOnceInAnEmptyFolderMakeOneFileAndPutNothingAside)
{
    // Another program's write lock holds both of them between their look for the table and its creation, for less
    // than the time for which each waits for a lock. It is another process: SQLite's locks do not survive a fork.
    std::ofstream(CacheFile()).close();
    chmod(CacheFile().c_str(), 0600);
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    if (const pid_t holder = fork(); holder == 0) {
        Outsider lock;
        lock.Run("BEGIN IMMEDIATE");
        [[maybe_unused]] const auto written = write(locked[1], "", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        lock.Run("ROLLBACK");
        std::_Exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(locked[0], &byte, 1), 1);
    const auto body = [](int number) {
        return [number](Host& host) {
            host.Deliver(GuidOf(number));
            PellarUnInit();
            EXPECT_THAT(host.log.TakeProblems(), IsEmpty());
        };
    };
    const pid_t first = StartHost(body(1)), second = StartHost(body(2));
    EndHost(first);
    EndHost(second);
    wait(nullptr);
    EXPECT_EQ(Names(), Texts{"CacheEventTmp"});
    EXPECT_THAT(Outsider().Run("SELECT Guid FROM ACCAlarmCache"), UnorderedElementsAre(GuidOf(1), GuidOf(2)));
}

/// Another process of the host that holds the write lock of a damaged file, with a batch written and not yet committed,
/// keeps the file in its place however long it holds the lock: that batch goes into it, and the next replay hands it
/// over.
TEST_F(EventCache, NoDamagedFileIsPutAsideWhileAnotherHoldsItsWriteLock)
{
    LeaveBehindWithADamagedLeaf();
    Outsider writer;
    writer.Run("BEGIN IMMEDIATE; INSERT INTO ACCAlarmCache(Guid, DevIndexCode, ExtInfo) VALUES ('" + GuidOf(kLeft) +
               "', 'gate', '')");
    RunHost([](Host&) { PellarHandleCacheEvents(); });
    EXPECT_FALSE(std::filesystem::exists(Aside()));
    writer.Run("COMMIT");
    RunHost([](Host& host) {
        PellarHandleCacheEvents();
        EXPECT_THAT(host.Guids(), Contains(GuidOf(kLeft)));
    });
}

TEST_F(EventCache, WithoutTheExecutablesFolderAWarnLineNamesTheFolderThatTheFileGoesTo)
{
    const std::string working = hostFolder;
    hostFolder.clear();
    RunHost([&](Host& host) {
        ASSERT_EQ(chdir(working.c_str()), 0);
        host.Deliver(GuidOf(1));
        PellarUnInit();
        EXPECT_THAT(host.log.TakeProblems(),
                    Contains("WARN Event cache: Failed to find the executable's folder; the cache file goes to the "
                             "working folder " +
                             working.substr(0, working.size() - 1)));
    });
    hostFolder = working;
    EXPECT_EQ(Names(), Texts{"CacheEventTmp"});
}

TEST_F(EventCache, TheFileIsMadeForItsOwnerAloneAndAnOlderFileKeepsItsMode)
{
    umask(022);
    LeaveBehind(1);
    EXPECT_EQ(ModeOf(CacheFile()), 0600U);
    {
        Outsider writer;
        writer.Run("BEGIN IMMEDIATE; DELETE FROM ACCAlarmCache");
        EXPECT_EQ(ModeOf(CacheFile() + "-journal"), 0600U);
        writer.Run("ROLLBACK");
    }
    chmod(CacheFile().c_str(), 0640);
    LeaveBehind(1);
    EXPECT_EQ(ModeOf(CacheFile()), 0640U);
}

TEST_F(EventCache, AFileThatADamagedIndexKeepsFromTakingEventsIsCopiedAsFarAsItCanBeRead)
{
    LeaveBehind(kEvents);
    // Every new row passes the root of each index.
    const int root = std::stoi(Outsider().Run("SELECT rootpage FROM sqlite_master WHERE name = 'Guid_index'").at(0));
    Overwrite(CacheFile(), (root - 1) * PageSize(), std::string(8, '\xFF'));
    const std::string damaged = Contents(CacheFile());
    // Without a replay: the new events must be in the new file when the process ends.
    RunHost([](Host& host) {
        host.site.Raise(100, [](int number) { return Numbered(kEvents + number); });
        host.site.WaitForDelivery();
        host.WaitForProblem(
            "ERROR Event cache: Failed to use the cache file, since it is damaged; 1000 cached events "
            "were copied from it to a new file, and 0 cached events in it could not be read; it is kept as " +
            Aside());
    });
    EXPECT_EQ(Names(), (Texts{"CacheEventTmp", "CacheEventTmp.unreadable"}));
    EXPECT_EQ(Contents(Aside()), damaged);
    EXPECT_EQ(ModeOf(CacheFile()), 0600U);
    ExpectNextRunToReplay(GuidsUpTo(kEvents + 100));
}

TEST_F(EventCache, RefusingEndsSoonAfterTheFileWorksAgain)
{
    using Clock = std::chrono::steady_clock;
    // Long enough for the rest between tries to have grown past a few seconds.
    static constexpr auto kLocked = std::chrono::milliseconds(9500), kAfter = std::chrono::milliseconds(6500);
    // What arrives this long after the lock has ended is kept: a try within half a second, and the time to write the
    // 128 MiB held meanwhile, on a disk that other tests share.
    static constexpr auto kKept = std::chrono::seconds(kSanitized ? 5 : 3);
    RunHost([](Host& host) {
        host.keepPictures = false;
        auto end = Hold("BEGIN IMMEDIATE");
        const Clock::time_point start = Clock::now();
        std::optional<Clock::time_point> endedAt;
        Texts keptForSure;
        for (int number = 0; Clock::now() < start + kLocked + kAfter; ++number) {
            if (!endedAt && Clock::now() >= start + kLocked) {
                end();
                endedAt = Clock::now();
            }
            Event event = Numbered(number);
            event.picture = std::string(1 << 20, 'p');
            if (endedAt && Clock::now() >= *endedAt + kKept)
                keptForSure.push_back(GuidOf(number));
            host.Deliver(event);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        PellarHandleCacheEvents();
        const Texts guids = host.Guids();
        EXPECT_TRUE(std::includes(guids.begin(), guids.end(), keptForSure.begin(), keptForSure.end(), ByNumber));
        EXPECT_THAT(host.log.TakeProblems(), Contains(StartsWith("ERROR [Event cache]: Failed to cache ")));
    });
}

TEST_F(EventCache, WhatIsHeldStaysWithinTheBoundForTheWholeProcess)
{
    if (kSanitized)
        GTEST_SKIP() << "A sanitizer keeps freed memory for a while.";
    // 512 MB of pictures from each number of gateway threads, to a file that takes them or to a folder in its place.
    // Pictures that one thread allocates and another frees are what a heap would keep.
    struct Offer {
        int threads;
        std::size_t pictureSize;
        bool usable;
    };
    for (const Offer offer : {Offer{8, 200'000, true}, Offer{8, 200'000, false}, Offer{8, 60'000, true},
                              Offer{32, 30'000, true}, Offer{32, 30'000, false}}) {
        SCOPED_TRACE(std::to_string(offer.threads) + " threads of " + std::to_string(offer.pictureSize) + " bytes");
        if (!offer.usable)
            std::filesystem::create_directory(CacheFile());
        const int each = static_cast<int>(512'000'000 / offer.pictureSize / offer.threads);
        RunHost([&](Host& host) {
            host.keepPictures = false;
            for (int thread = 0; thread < offer.threads; ++thread) {
                host.site.Raise(each, [&, thread](int number) {
                    Event event = Numbered(thread * each + number);
                    event.picture = std::string(offer.pictureSize, 'p');
                    return event;
                });
            }
            host.site.WaitForDelivery();
            PellarHandleCacheEvents();
            EXPECT_EQ(host.received.size() == std::size_t(offer.threads) * each, offer.usable);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            EXPECT_LT(usage.ru_maxrss, 192 * 1024) << "KiB at the peak";
        });
        std::filesystem::remove(CacheFile());
    }
}

// The bound across a new start, for the whole event, and the stop against a gateway that does not wait.

/// An event with a picture of 200 KB.
Event Large(int number)
{
    Event event = Numbered(number);
    event.picture = std::string(200'000, 'p');
    return event;
}

/// Offers `count` large events to a file that another program locks, and stops, so that the last save fails and they
/// stay held; then lets the file go.
void StopWithEventsHeld(Host& host, int count)
{
    host.keepPictures = false;
    auto end = Hold("BEGIN IMMEDIATE");
    host.site.Raise(count, Large);
    host.site.WaitForDelivery();
    ASSERT_TRUE(PellarUnInit());
    host.WaitForProblem("ERROR Event cache: Failed to save ");
    end();
    host.log.Take();
}

TEST_F(EventCache, ANewStartAfterAStopThatLeftEventsHeldTakesEventsOnceTheFileDoes)
{
    using Clock = std::chrono::steady_clock;
    // What arrives this long after the new start is kept: a try at once, and the time to write the 128 MiB held.
    static constexpr auto kKept = std::chrono::seconds(kSanitized ? 5 : 3);
    static constexpr int kFirstRun = 1000;
    RunHost([&](Host& host) {
        ASSERT_NO_FATAL_FAILURE(StopWithEventsHeld(host, kFirstRun));

        ASSERT_TRUE(PellarInit({}));
        const Clock::time_point start = Clock::now();
        Texts offered, keptForSure;
        for (int number = kFirstRun; Clock::now() < start + kKept + std::chrono::seconds(1); ++number) {
            offered.push_back(GuidOf(number));
            if (Clock::now() >= start + kKept)
                keptForSure.push_back(offered.back());
            host.Deliver(Large(number));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const Texts problems = host.log.TakeProblems();
        PellarHandleCacheEvents();

        const Texts guids = host.Guids();
        const auto firstNew = std::find_if(guids.begin(), guids.end(),
                                           [](const std::string& guid) { return !ByNumber(guid, GuidOf(kFirstRun)); });
        const Texts held(guids.begin(), firstNew), kept(firstNew, guids.end());
        EXPECT_GE(held.size(), 500U);
        EXPECT_EQ(held, GuidsUpTo(held.size()));
        // None is refused once the file has taken a batch, and those refused before are counted.
        ASSERT_FALSE(keptForSure.empty());
        EXPECT_EQ(kept, Texts(offered.end() - static_cast<std::ptrdiff_t>(std::min(kept.size(), offered.size())),
                              offered.end()));
        EXPECT_TRUE(std::includes(kept.begin(), kept.end(), keptForSure.begin(), keptForSure.end(), ByNumber));
        if (const std::size_t refused = offered.size() - kept.size()) {
            EXPECT_THAT(problems, Contains("ERROR [Event cache]: Failed to cache " + std::to_string(refused) +
                                           " events: the events held in memory have reached 128 MiB"));
        }
    });
}

TEST_F(EventCache, AnEventsExtraTextIsHeldWithinTheBoundOnAnyNumberOfThreads)
{
    if (kSanitized)
        GTEST_SKIP() << "A sanitizer keeps freed memory for a while.";
    // Extra texts that one thread allocates and another frees are what the threads' heaps would keep.
    constexpr std::size_t kOffered = 512'000'000, kExtra = 60'000;
    for (const int threads : {1, 4, 8, 32}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const int each = static_cast<int>(kOffered / kExtra / threads);
        RunHost([&](Host& host) {
            host.keepPictures = host.keepExtras = false;
            for (int thread = 0; thread < threads; ++thread) {
                host.site.Raise(each, [&, thread](int number) {
                    Event event = WithPicture(thread * each + number);
                    event.extra = std::string(kExtra, 'x');
                    return event;
                });
            }
            host.site.WaitForDelivery();
            PellarHandleCacheEvents();
            EXPECT_EQ(host.received.size(), std::size_t(threads) * each);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            EXPECT_LT(usage.ru_maxrss, 192 * 1024) << "KiB at the peak";
        });
        std::filesystem::remove(CacheFile());
    }
}

/// Counts the raw alarms that reach it while they last, and how many in all, each taking 300 ms.
struct SlowAlarms {
    static void Take(long, void*, char*, unsigned long, void* user)
    {
        auto& alarms = *static_cast<SlowAlarms*>(user);
        ++alarms.calls;
        ++alarms.running;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        --alarms.running;
    }

    std::atomic<int> calls{0};
    std::atomic<int> running{0};
};

TEST_F(EventCache, AStopWaitsForTheLibrarysOwnCallbacksWhateverTheGatewayPromises)
{
    RunHost([](Host& host) {
        PellarHandleCacheEvents();
        SlowAlarms alarms;
        RegisterAlarmCallBack(SlowAlarms::Take, &alarms);
        std::atomic<int> events{0};
        host.duringCallback = [&] {
            ++events;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            --events;
        };
        // Called as by a gateway that does not wait for its running calls when its callbacks are removed, and that
        // makes one more call after its stop.
        const auto [event, eventUser] = host.site.eventCallback.Installed();
        const auto [alarm, alarmUser] = host.site.alarmCallback.Installed();
        const auto deliver = [&, event = event, eventUser = eventUser, alarm = alarm, alarmUser = alarmUser] {
            Event raised = Numbered(0);
            std::thread alarmThread([&] { alarm(1, nullptr, nullptr, 0, alarmUser); });
            event(&raised.info, nullptr, eventUser);
            alarmThread.join();
        };
        std::thread gateway(deliver);
        WaitUntil([&] { return events == 1 && alarms.running == 1; });
        EXPECT_TRUE(PellarUnInit());
        EXPECT_EQ(events, 0);
        EXPECT_EQ(alarms.running, 0);
        gateway.join();

        deliver();
        EXPECT_EQ(host.received.size(), 1U);
        EXPECT_EQ(alarms.calls, 1);
        ASSERT_TRUE(PellarInit({}));
        EXPECT_THAT(
            host.log.TakeProblems(),
            testing::ElementsAre("ERROR pel: Failed to take 1 events and 1 raw alarms that the gateway delivered after "
                                 "the library was stopped"));
        UnRegisterAlarmCallBack(SlowAlarms::Take);
    });
}

TEST_F(EventCache, AStopDuringAReplayWaitsForItAndLosesNothing)
{
    constexpr int kStored = 3000, kHeld = 500;
    enum class Stop { FromAnotherThread, PastALock, FromACallback };
    for (const Stop stop : {Stop::FromAnotherThread, Stop::PastALock, Stop::FromACallback}) {
        SCOPED_TRACE(static_cast<int>(stop));
        LeaveBehind(kStored);
        RunHost([&](Host& host) {
            std::function<void()> end = [] {};
            if (stop == Stop::PastALock) {
                end = Hold("BEGIN EXCLUSIVE");
                host.site.Raise(kHeld, [](int number) { return Numbered(kStored + number); });
                host.site.WaitForDelivery();
                host.WaitForProblem(kDatabaseError + "5,"s);
            }
            std::atomic<int> seen{0};
            host.duringCallback = [&] {
                if (++seen == 100 && stop == Stop::FromACallback)
                    PellarUnInit();
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            };
            std::thread stopper;
            if (stop != Stop::FromACallback) {
                stopper = std::thread([&] {
                    while (seen < 100)
                        std::this_thread::yield();
                    PellarUnInit();
                    // Nothing more comes once the stop has returned.
                    EXPECT_EQ(seen, stop == Stop::PastALock ? kHeld : kStored);
                });
            }
            PellarHandleCacheEvents();
            if (stopper.joinable())
                stopper.join();
            end();
            const Texts all = GuidsUpTo(kStored + kHeld);
            EXPECT_EQ(host.Guids(), stop == Stop::PastALock ? Texts(all.begin() + kStored, all.end())
                                                            : Texts(all.begin(), all.begin() + kStored));
        });
        ExpectNextRunToReplay(stop == Stop::PastALock ? GuidsUpTo(kStored) : Texts{});
    }
}

TEST_F(EventCache, NoLinkInThePlaceOfTheFileOrItsJournalIsFollowed)
{
    const TempFolder elsewhere;
    const std::string target = elsewhere.Path() + "target";
    for (const std::string& link : {CacheFile(), CacheFile() + "-journal"}) {
        if (link != CacheFile())
            LeaveBehind(0);
        std::filesystem::create_symlink(target, link);
        RunHost([](Host& host) {
            host.site.Raise(100, Numbered);
            host.site.WaitForDelivery();
            PellarUnInit();
            EXPECT_THAT(host.log.TakeProblems(), Contains(StartsWith("ERROR Event cache: Failed to use the ")));
        });
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(CacheFile())));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(CacheFile() + "-journal")));
        EXPECT_EQ(ModeOf(CacheFile()), 0600U);
        // The link is kept, unread, under another name.
        const std::string kept = link == CacheFile() ? Aside() : link + ".unreadable";
        EXPECT_EQ(std::filesystem::read_symlink(kept), target);
        if (link != CacheFile())
            std::filesystem::remove(kept);
        ExpectNextRunToReplay(GuidsUpTo(100));
    }
}

TEST_F(EventCache, AJournalLeftBesideTheFileGoesWithIt)
{
    Outsider().Run(kTable + ";"s + kIndex);
    std::ofstream(CacheFile() + "-journal") << std::string(512, '\0') << "left by a process that was killed";
    ExpectNextRunToReplay({});
}

/// Runs `body`, and ends the run as failed if it has not returned within 10 s, as when it waits for itself.
void ReturnsSoon(const std::function<void()>& body)
{
    auto returned = std::async(std::launch::async, body);
    if (returned.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "It waits for itself";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    returned.get();
}

void AskForTheReplay(long, void*, char*, unsigned long, void*)
{
    PellarHandleCacheEvents();
}

void OtherAlarm(long, void*, char*, unsigned long, void*) {}
void OtherEvent(struVxrEventInfo*, const char*, void*) {}

TEST_F(EventCache, ACallbackMayChangeCallbacksOfEitherKindAlsoInAReplayThatAnAlarmAskedFor)
{
    LeaveBehind(3);
    RunHost([](Host& host) {
        RegisterAlarmCallBack(AskForTheReplay, nullptr);
        host.duringCallback = [] {
            RegisterAlarmCallBack(OtherAlarm, nullptr);
            UnRegisterAlarmCallBack(OtherAlarm);
            RegisterACSEventCallBack(OtherEvent, nullptr);
            UnRegisterACSEventCallBack(OtherEvent);
            // The alarm callback that runs the replay on this thread.
            UnRegisterAlarmCallBack(AskForTheReplay);
        };
        char alarmer[] = "@";
        ReturnsSoon([&] {
            host.site.RaiseAlarm(1, alarmer, "replay");
            host.site.WaitForDelivery();
        });
        EXPECT_EQ(host.Guids(), GuidsUpTo(3));
    });
}

/// An alarm callback that holds the first alarm until it is let go, or for 10 s.
struct SlowAlarm {
    static void Hold(long, void*, char*, unsigned long, void* user)
    {
        auto& slow = *static_cast<SlowAlarm*>(user);
        slow.entered.set_value();
        slow.released.wait_for(std::chrono::seconds(10));
    }

    std::promise<void> entered;
    std::shared_future<void> released;
};

TEST_F(EventCache, ASlowAlarmCallbackHoldsUpNoEventWhileCallbacksChange)
{
    RunHost([](Host& host) {
        PellarHandleCacheEvents();
        std::promise<void> release;
        SlowAlarm slow{{}, release.get_future().share()};
        RegisterAlarmCallBack(SlowAlarm::Hold, &slow);
        char alarmer[] = "@";
        host.site.RaiseAlarm(1, alarmer, "slow");
        ASSERT_EQ(slow.entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

        // One device's event callback registers an alarm callback, and a host thread an event callback, meanwhile.
        std::atomic<int> returned{0};
        host.duringCallback = [&] {
            RegisterAlarmCallBack(OtherAlarm, nullptr);
            ++returned;
        };
        host.site.Raise(Event("first", "gate", ""));
        auto registered = std::async(std::launch::async, [] { RegisterACSEventCallBack(OtherEvent, nullptr); });
        host.site.Raise(Event("second", "door", ""));
        EXPECT_EQ(registered.wait_for(std::chrono::seconds(1)), std::future_status::ready);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        WaitUntil([&] { return returned == 2 || std::chrono::steady_clock::now() > deadline; });
        EXPECT_EQ(returned, 2) << "events held up by the slow alarm callback";

        release.set_value();
        host.site.WaitForDelivery();
        EXPECT_THAT(host.Guids(), testing::UnorderedElementsAre("first", "second"));
        UnRegisterAlarmCallBack(SlowAlarm::Hold);
        UnRegisterAlarmCallBack(OtherAlarm);
        UnRegisterACSEventCallBack(OtherEvent);
    });
}

TEST_F(EventCache, AStopFromACallbackIsRefusedAndOneFromElsewhereWaitsForRunningCallbacks)
{
    for (const bool replayed : {false, true}) {
        SCOPED_TRACE(replayed);
        if (replayed)
            LeaveBehind(1);
        RunHost([&](Host& host) {
            std::optional<bool> stopped;
            host.duringCallback = [&] { stopped = PellarUnInit(); };
            ReturnsSoon([&] {
                PellarHandleCacheEvents();
                if (!replayed)
                    host.Deliver("live");
            });
            EXPECT_EQ(stopped, false);
            EXPECT_THAT(host.log.TakeProblems(),
                        ElementsAre("ERROR pel: Failed to stop the library from within a callback, which the stop "
                                    "would wait for"));

            std::atomic<bool> running{false};
            host.duringCallback = [&] {
                running = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                running = false;
            };
            host.site.Raise(Event("slow", "gate", ""));
            WaitUntil([&] { return running.load(); });
            EXPECT_TRUE(PellarUnInit());
            EXPECT_FALSE(running);
        });
    }
}

/// An event callback that holds its `heldAt`th call until it is let go, or for 10 s, and counts its calls.
struct HeldCall {
    static void Count(struVxrEventInfo*, const char*, void* user)
    {
        auto& held = *static_cast<HeldCall*>(user);
        if (++held.calls == held.heldAt) {
            held.entered.set_value();
            held.released.wait_for(std::chrono::seconds(10));
        }
    }

    int heldAt;
    std::shared_future<void> released;
    std::promise<void> entered;
    std::atomic<int> calls{0};
};

TEST_F(EventCache, ARemovalDuringAReplayBeginsNoNewCallOfTheCallbackThatItRemoves)
{
    static constexpr int kStored = 1000, kHeldAt = 100;
    LeaveBehind(kStored);
    RunHost([](Host& host) {
        std::promise<void> release;
        HeldCall held{kHeldAt, release.get_future().share(), {}, {}};
        RegisterACSEventCallBack(HeldCall::Count, &held);
        auto replay = std::async(std::launch::async, PellarHandleCacheEvents);
        ASSERT_EQ(held.entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

        auto removed = std::async(std::launch::async, [] { UnRegisterACSEventCallBack(HeldCall::Count); });
        EXPECT_EQ(removed.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
        release.set_value();
        removed.get();
        replay.get();
        EXPECT_EQ(held.calls, kHeldAt);
        EXPECT_EQ(host.Guids(), GuidsUpTo(kStored));
    });
}

// Small events past a file that takes none, an exit while the gateway delivers, a gateway that calls after the stop,
// and a new start.

/// What the process holds now, as the system counts it.
long ResidentKiB()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST_F(EventCache, SmallEventsHeldPastAFileThatTakesNoneStayWithinTheBoundAndGoBackOnceSaved)
{
    if (kSanitized)
        GTEST_SKIP() << "A sanitizer keeps freed memory for a while.";
    // 300 MB of events from gateway threads that call as a gateway does, so that nothing but the library holds them.
    struct Offer {
        int threads;
        std::size_t pictureSize, extraSize;
        bool locked; ///< Else a folder stands in the file's place.
    };
    for (const Offer offer : {Offer{1, 0, 0, false}, Offer{4, 100, 0, true}, Offer{32, 1024, 0, false},
                              Offer{4, 0, 1024, true}, Offer{1, 1024, 0, true}}) {
        SCOPED_TRACE(std::to_string(offer.threads) + " threads, a picture of " + std::to_string(offer.pictureSize) +
                     " bytes, an extra text of " + std::to_string(offer.extraSize) + (offer.locked ? ", locked" : ""));
        if (!offer.locked)
            std::filesystem::create_directory(CacheFile());
        RunHost([&](Host& host) {
            // A line for each event would be held by the capture.
            log4cxx::Logger::getLogger("[Event cache]")->setLevel(log4cxx::Level::getWarn());
            const std::function<void()> end = offer.locked ? Hold("BEGIN IMMEDIATE") : [] {};
            const long before = ResidentKiB();
            const int each = static_cast<int>(300'000'000 / (1000 + offer.pictureSize + offer.extraSize) /
                                              static_cast<std::size_t>(offer.threads));
            const auto [callback, user] = host.site.eventCallback.Installed();
            std::vector<std::thread> gateway;
            for (int thread = 0; thread < offer.threads; ++thread) {
                gateway.emplace_back([&, thread, callback = callback, user = user] {
                    const std::string picture(offer.pictureSize, 'p'), extra(offer.extraSize, 'x');
                    for (int number = 0; number < each; ++number) {
                        Event event = Numbered(thread * each + number);
                        event.info.PicData = const_cast<char*>(picture.data());
                        event.info.PicDataLen = static_cast<std::uint32_t>(picture.size());
                        callback(&event.info, extra.c_str(), user);
                    }
                });
            }
            for (std::thread& thread : gateway)
                thread.join();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            EXPECT_LT(usage.ru_maxrss, 192 * 1024) << "KiB at the peak";
            if (offer.locked) {
                end();
                EXPECT_TRUE(PellarUnInit());
                EXPECT_LT(ResidentKiB(), before + 16 * 1024) << "KiB once all is saved, against " << before;
            }
        });
        std::filesystem::remove_all(CacheFile());
    }
}

TEST_F(EventCache, ANewStartTakesABurstOnceTheFileDoesThoughTheLastSaveBeforeTheStopFailed)
{
    static constexpr int kFirstRun = 1000, kBurst = 200;
    RunHost([&](Host& host) {
        ASSERT_NO_FATAL_FAILURE(StopWithEventsHeld(host, kFirstRun));

        ASSERT_TRUE(PellarInit({}));
        host.site.Raise(kBurst, [](int number) { return Large(kFirstRun + number); });
        host.site.WaitForDelivery();
        EXPECT_THAT(host.log.TakeProblems(), testing::IsEmpty());
        PellarHandleCacheEvents();
        const Texts guids = host.Guids();
        ASSERT_GE(guids.size(), std::size_t{kBurst});
        Texts burst;
        for (int number = kFirstRun; number < kFirstRun + kBurst; ++number)
            burst.push_back(GuidOf(number));
        EXPECT_EQ(Texts(guids.end() - kBurst, guids.end()), burst);
    });
}

TEST_F(EventCache, CallsThatTheGatewayMakesAfterTheStopAreCountedInOneLineForEachRun)
{
    RunHost([](Host& host) {
        const auto [event, eventUser] = host.site.eventCallback.Installed();
        const auto [alarm, alarmUser] = host.site.alarmCallback.Installed();
        for (const int calls : {100'000, 3}) {
            ASSERT_TRUE(PellarUnInit());
            host.log.Take();
            Event late = Numbered(calls);
            for (int call = 0; call < calls; ++call) {
                event(&late.info, nullptr, eventUser);
                alarm(1, nullptr, nullptr, 0, alarmUser);
                event(&late.info, nullptr, eventUser);
            }
            EXPECT_THAT(host.log.TakeProblems(), testing::IsEmpty());
            ASSERT_TRUE(PellarInit({}));
            EXPECT_THAT(host.log.TakeProblems(),
                        testing::ElementsAre("ERROR pel: Failed to take " + std::to_string(2 * calls) + " events and " +
                                             std::to_string(calls) +
                                             " raw alarms that the gateway delivered after the library was stopped"));
        }
        PellarHandleCacheEvents();
        EXPECT_TRUE(host.received.empty());
    });
}

TEST_F(EventCache, AnExitWithoutTheStopWhileGatewayThreadsDeliverNeitherCrashesNorHangsAndSavesWhatItTook)
{
    static constexpr int kThreads = 4;
    // From the main thread, or from an alarm callback on a gateway thread, which the exit cannot wait for.
    for (const bool fromCallback : {false, true}) {
        SCOPED_TRACE(fromCallback ? "from a callback" : "from the main thread");
        EndHost(StartHost([&](Host& host) {
            const auto [callback, user] = host.site.eventCallback.Installed();
            std::atomic<int> delivered{0};
            for (int thread = 0; thread < kThreads; ++thread) {
                // They go on calling while the process exits, as a gateway's threads do.
                std::thread([&delivered, thread, callback = callback, user = user] {
                    for (int number = thread;; number += kThreads) {
                        Event event = Numbered(number);
                        callback(&event.info, nullptr, user);
                        ++delivered;
                    }
                }).detach();
            }
            WaitUntil([&] { return delivered >= 2000; });
            if (!fromCallback)
                std::exit(0);
            RegisterAlarmCallBack([](long, void*, char*, unsigned long, void*) { std::exit(0); }, nullptr);
            const auto [alarm, alarmUser] = host.site.alarmCallback.Installed();
            std::thread([alarm = alarm, alarmUser = alarmUser] { alarm(1, nullptr, nullptr, 0, alarmUser); }).detach();
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        }));
        RunHost([](Host& host) {
            PellarHandleCacheEvents();
            // Each thread's events were taken from its first on, and each reaches the host once.
            std::map<int, std::vector<int>> byThread;
            for (const std::string& guid : host.Guids()) {
                const int number = std::stoi(guid.substr(guid.find('-') + 1));
                byThread[number % kThreads].push_back(number);
            }
            std::size_t replayed = 0;
            for (const auto& [thread, numbers] : byThread) {
                std::vector<int> expected;
                for (int number = thread; expected.size() < numbers.size(); number += kThreads)
                    expected.push_back(number);
                EXPECT_EQ(numbers, expected) << "thread " << thread;
                replayed += numbers.size();
            }
            EXPECT_GE(replayed, 2000U);
        });
    }
}

} // namespace
