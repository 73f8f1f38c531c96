// Caching ends once in the life of a process, so every run of the host here is a child process.

#include <Support/FailingReads.h>
#include <Support/SiteTest.h>
#include <Support/TempFolder.h>

#include <Pellar/Pellar.h>

#include <Groundel/Utilities.h>

#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

std::string hostFolder;

} // namespace

// Takes the place of the utility library's function, so that each test has a folder of its own.
std::string Groundel::FileUtil::GetCurExeDirUtf8()
{
    return hostFolder;
}

namespace {

using namespace pel;
using namespace std::string_literals;
using Simulator::Event;
using Simulator::TextOf;
using testing::Contains;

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

bool FolderIsEmpty()
{
    return std::filesystem::is_empty(hostFolder);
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
        if (extra)
            event.extra = extra;
        host.duringCallback();
        const std::lock_guard lock(host.mutex);
        host.received.push_back(event);
    }

    std::mutex mutex;
};

class EventCache : public testing::Test {
protected:
    EventCache() { hostFolder = folder.Path(); }

    /// Runs a host in a new process, which then exits in the ordinary way.
    static void RunHost(const std::function<void(Host&)>& body, int expectedSignal = 0)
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
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_EQ(status, expectedSignal);
    }

    static void LeaveBehind(int count)
    {
        RunHost([&](Host& host) { host.site.Raise(count, Numbered); });
    }

    static void ExpectNextRunToReplay(const Texts& guids)
    {
        RunHost([&](Host& host) {
            PellarHandleCacheEvents();
            EXPECT_EQ(host.Guids(), guids);
        });
        EXPECT_TRUE(FolderIsEmpty());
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
         kDatabaseError + "26,"s},
        {"ForeignTable",
         [] {
             Outsider().Run("CREATE TABLE ACCAlarmCache(Guid TEXT, Reading REAL); INSERT INTO ACCAlarmCache "
                            "VALUES ('someone else''s', 1.5)");
             return Nothing();
         },
         "ERROR Event cache: Failed to use the cache file: its table ACCAlarmCache has other columns"},
        {"FolderInItsPlace",
         [] {
             std::filesystem::create_directory(CacheFile());
             return Nothing();
         },
         kDatabaseError + "14,"s, 1, true},
        {"UnwritableFolder",
         [] {
             hostFolder = "/proc/"; // Not even root can make a file there.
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
    for (const auto& [failure, code] :
         {std::pair{FailingReads::Failure::IoError, "10,"}, {FailingReads::Failure::ShortRead, "11,"}}) {
        RunHost([](Host& host) { host.site.Raise(kEvents, WithPicture); });
        RunHost([failure = failure, code = code](Host& host) {
            const FailingReads reads(100, 1, failure);
            PellarHandleCacheEvents();
            EXPECT_EQ(reads.Failed(), 1);
            EXPECT_THAT(host.log.TakeProblems(), Contains(StartsWith(kDatabaseError + std::string(code))));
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
}

TEST_F(EventCache, AFileThatIsCorruptPartWayGivesWhatCanBeReadAndGoesWhenItStaysDamaged)
{
    LeaveBehind(2000);
    const auto size = static_cast<std::streamoff>(std::filesystem::file_size(CacheFile()));
    std::fstream(CacheFile()).seekp(size / 2) << std::string(size / 2, '\xFF');
    // Shared with the children.
    auto* const delivered = static_cast<std::size_t*>(
        mmap(nullptr, sizeof(std::size_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    for (const bool again : {false, true}) {
        RunHost([&](Host& host) {
            // Such a file may have no room that can be written; these wait in memory.
            if (again)
                host.site.Raise(3, [](int number) { return Numbered(-1 - number); });
            host.site.WaitForDelivery();
            PellarHandleCacheEvents();
            Texts expected = GuidsUpTo(2000);
            expected.erase(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(*delivered));
            expected.resize(host.received.size() - (again ? 3 : 0));
            if (again)
                expected.insert(expected.end(), {GuidOf(-1), GuidOf(-2), GuidOf(-3)});
            EXPECT_EQ(host.Guids(), expected);
            const Texts problems = host.log.TakeProblems();
            EXPECT_THAT(problems, Contains(StartsWith(kDatabaseError + "11,"s)));
            if (again) {
                EXPECT_THAT(problems, Contains("ERROR Event cache: Failed to read the cache file, which was damaged at "
                                               "the last replay too; it is deleted with the events that could not be "
                                               "read"));
            }
            *delivered += host.received.size();
        });
        // The first time, what could not be read may be a passing fault of the disk.
        EXPECT_EQ(std::filesystem::exists(CacheFile()), !again);
    }
    EXPECT_GT(*delivered, 3U);
    munmap(delivered, sizeof(std::size_t));
}

mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 0777;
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

} // namespace
