#include "Bench.h"

#include <Groundel/Utilities.h>
#include <Pellar/Pellar.h>
#include <Simulator/Site.h>

#include <boost/thread/shared_mutex.hpp>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

using pel::struVxrEventInfo;

constexpr int kEvents = 200'000;
constexpr const char* kExtra = "card=1047;reader=2";

std::string CacheFile()
{
    return Groundel::FileUtil::GetCurExeDirUtf8() + "CacheEventTmp";
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Caching ends once in the life of a process, so each run gets its own.
double InNewProcess(const Measurement& measure)
{
    int ends[2];
    Require(pipe(ends) == 0, "making a pipe");
    double result = 0;
    if (fork() == 0) {
        result = measure();
        std::exit(write(ends[1], &result, sizeof result) != sizeof result);
    }
    close(ends[1]);
    Require(read(ends[0], &result, sizeof result) == sizeof result, "a run in its own process");
    close(ends[0]);
    wait(nullptr);
    return result;
}

template <class Take>
void MakeEvents(int count, const Take& take)
{
    struVxrEventInfo event = Simulator::Event("event-", "door-controller", "card accepted at the main entrance").info;
    std::strcpy(event.tmTime, "2024-03-05 06:07:08");
    for (int number = 0; number < count; ++number) {
        std::to_chars(event.Guid + 6, std::end(event.Guid), 1'000'000 + number);
        take(event);
    }
}

void DeliverEvents(int count, std::string picture = {})
{
    const auto gateway = Simulator::Site::Instance().eventCallback.Installed();
    MakeEvents(count, [&](struVxrEventInfo& event) {
        event.PicData = picture.data();
        event.PicDataLen = static_cast<std::uint32_t>(picture.size());
        gateway.first(&event, kExtra, gateway.second);
    });
}

/// Leaves a cache file as a host does that exits without a replay.
void LeaveCacheFile(int count, std::size_t pictureSize = 0)
{
    std::filesystem::remove(CacheFile());
    InNewProcess([&] {
        DeliverEvents(count, std::string(pictureSize, 'p'));
        return 0.0;
    });
}

/// Returns how many events came, and when the first came.
std::pair<int, double> ReplayAll()
{
    struct Seen {
        int count = 0;
        double firstAt = 0;
    } seen;
    const auto note = [](struVxrEventInfo*, const char*, void* user) {
        if (Seen& seen = *static_cast<Seen*>(user); seen.count++ == 0)
            seen.firstAt = Now();
    };
    pel::RegisterACSEventCallBack(note, &seen);
    pel::PellarHandleCacheEvents();
    return {seen.count, seen.firstAt};
}

/// Returns when the first event came.
double Replay(int expected)
{
    const auto [count, firstAt] = ReplayAll();
    Require(count == expected, "replaying every event");
    return firstAt;
}

double CacheWithPellar()
{
    std::filesystem::remove(CacheFile());
    return InNewProcess([] {
        const double start = Now();
        DeliverEvents(kEvents);
        // The replay's first event comes after the last commit.
        return Replay(kEvents) - start;
    });
}

/// One prepared statement on the cache file, opened as the library opens it.
struct BareStatement {
    explicit BareStatement(const char* text)
    {
        sqlite3_open_v2(CacheFile().c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        Require(sqlite3_prepare_v2(connection, text, -1, &handle, nullptr) == SQLITE_OK, text);
    }

    ~BareStatement()
    {
        sqlite3_finalize(handle);
        sqlite3_close(connection);
    }

    void Run(const char* text) const
    {
        Require(sqlite3_exec(connection, text, nullptr, nullptr, nullptr) == SQLITE_OK, text);
    }

    sqlite3* connection = nullptr;
    sqlite3_stmt* handle = nullptr;
};

constexpr int kTextColumns[] = {0, 4, 5, 6, 7, 9, 11, 12};
constexpr int kNumberColumns[] = {1, 2, 3, 8, 10};

double CacheBare()
{
    LeaveCacheFile(1);
    const BareStatement insert("INSERT INTO ACCAlarmCache VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    insert.Run("DELETE FROM ACCAlarmCache");

    const double start = Now();
    insert.Run("BEGIN");
    MakeEvents(kEvents, [&](const struVxrEventInfo& event) {
        const char* texts[] = {event.Guid, event.DevIndexCode, event.SubDevIndexCode, event.tmTime, event.Desc, "", "",
                               kExtra};
        for (std::size_t i = 0; i < std::size(texts); ++i)
            sqlite3_bind_text(insert.handle, kTextColumns[i] + 1, texts[i], -1, SQLITE_STATIC);
        for (const int column : kNumberColumns)
            sqlite3_bind_int(insert.handle, column + 1, 0);
        Require(sqlite3_step(insert.handle) == SQLITE_DONE, "inserting");
        sqlite3_reset(insert.handle);
    });
    insert.Run("COMMIT");
    return Now() - start;
}

double ReplayWithPellar()
{
    LeaveCacheFile(kEvents);
    return InNewProcess([] {
        const double start = Now();
        Replay(kEvents);
        return Now() - start;
    });
}

/// Reads every row and deletes the file, as a replay must.
double ReplayBare()
{
    LeaveCacheFile(kEvents);
    const double start = Now();
    {
        const BareStatement select("SELECT * FROM ACCAlarmCache");
        while (sqlite3_step(select.handle) == SQLITE_ROW) {
            for (const int column : kTextColumns) {
                benchmark::DoNotOptimize(sqlite3_column_text(select.handle, column));
                benchmark::DoNotOptimize(sqlite3_column_bytes(select.handle, column));
            }
            for (const int column : kNumberColumns)
                benchmark::DoNotOptimize(sqlite3_column_int64(select.handle, column));
        }
    }
    std::filesystem::remove(CacheFile());
    return Now() - start;
}

double ReplayMemory()
{
    LeaveCacheFile(2000, 200'000);
    return InNewProcess([] {
        const auto peakMegabytes = [] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            return static_cast<double>(usage.ru_maxrss) / 1024;
        };
        const double before = peakMegabytes();
        Replay(2000);
        return peakMegabytes() - before;
    });
}

/// A run that offers 5,000 pictures of 200 KB while a folder stands where the file goes, so that they can only be
/// held. Measures the process's peak in megabytes, or how many events reached the host.
double HoldPictures(bool peakMegabytes)
{
    std::filesystem::remove_all(CacheFile());
    std::filesystem::create_directory(CacheFile());
    const double result = InNewProcess([&] {
        DeliverEvents(5000, std::string(200'000, 'p'));
        int count = 0;
        pel::RegisterACSEventCallBack([](struVxrEventInfo*, const char*, void* user) { ++*static_cast<int*>(user); },
                                      &count);
        pel::PellarHandleCacheEvents();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return peakMegabytes ? static_cast<double>(usage.ru_maxrss) / 1024 : count;
    });
    std::filesystem::remove_all(CacheFile());
    return result;
}

/// Has gateway threads offer `each` events with pictures and extra texts of these sizes, and stops the library. Returns
/// the process's peak in megabytes.
double OfferOnThreads(int threads, int each, std::size_t pictureSize, std::size_t extraSize)
{
    const auto gateway = Simulator::Site::Instance().eventCallback.Installed();
    const std::string picture(pictureSize, 'p');
    const std::string extra = extraSize == 0 ? kExtra : std::string(extraSize, 'x');
    std::vector<std::thread> offering;
    for (int thread = 0; thread < threads; ++thread) {
        offering.emplace_back([&, thread] {
            MakeEvents(each, [&](struVxrEventInfo& event) {
                event.Guid[5] = static_cast<char>('a' + thread);
                event.PicData = const_cast<char*>(picture.data());
                event.PicDataLen = static_cast<std::uint32_t>(picture.size());
                gateway.first(&event, extra.c_str(), gateway.second);
            });
        });
    }
    for (std::thread& thread : offering)
        thread.join();
    pel::PellarUnInit();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// A run in which 8 gateway threads offer 2 GB of events with pictures and extra texts of these sizes to a file that
/// takes them. Measures the process's peak in megabytes.
double OfferToTheFile(std::size_t pictureSize, std::size_t extraSize = 0)
{
    constexpr int kThreads = 8;
    const int each = static_cast<int>(2'048'000'000 / (pictureSize + extraSize) / kThreads);
    std::filesystem::remove(CacheFile());
    const double result = InNewProcess([&] { return OfferOnThreads(kThreads, each, pictureSize, extraSize); });
    std::filesystem::remove(CacheFile());
    return result;
}

/// Where the file cannot take a batch.
enum class NoFile { Folder, Locked };

/// A run in which gateway threads offer 384 MB of events with pictures and extra texts of these sizes, which the file
/// does not take: a folder stands in its place, or another program holds its lock. Measures the process's peak in
/// megabytes.
double OfferToNoFile(NoFile noFile, int threads, std::size_t pictureSize, std::size_t extraSize = 0)
{
    // About what a record takes beside its picture and extra text.
    constexpr std::size_t kRecord = 1000;
    const int each = static_cast<int>(384'000'000 / (kRecord + pictureSize + extraSize) / threads);
    std::optional<BareStatement> lock;
    if (noFile == NoFile::Folder) {
        std::filesystem::remove(CacheFile());
        std::filesystem::create_directory(CacheFile());
    } else {
        LeaveCacheFile(1);
        lock.emplace("SELECT 1");
        lock->Run("BEGIN EXCLUSIVE");
    }
    const double result = InNewProcess([&] { return OfferOnThreads(threads, each, pictureSize, extraSize); });
    lock.reset();
    std::filesystem::remove_all(CacheFile());
    return result;
}

/// A file of 200,000 events whose table has a damaged page in its middle, kept beside the file to be copied in its
/// place before each replay, and the same file intact.
const std::string& DamagedFile()
{
    static const std::string damaged = [] {
        LeaveCacheFile(kEvents);
        std::filesystem::copy_file(CacheFile(), CacheFile() + ".intact",
                                   std::filesystem::copy_options::overwrite_existing);
        const auto size = static_cast<std::streamoff>(std::filesystem::file_size(CacheFile()));
        constexpr std::streamoff kPage = 4096;
        for (std::streamoff at = size / kPage / 2 * kPage; at < size; at += kPage) {
            std::filesystem::copy_file(CacheFile() + ".intact", CacheFile(),
                                       std::filesystem::copy_options::overwrite_existing);
            std::fstream(CacheFile(), std::ios::in | std::ios::out | std::ios::binary).seekp(at)
                << std::string(8, '\xFF');
            // A scan of the table's own pages, not of an index, fails at such a page.
            const BareStatement scan("SELECT count(Desc) FROM ACCAlarmCache NOT INDEXED");
            if (sqlite3_step(scan.handle) != SQLITE_ROW)
                break;
        }
        std::filesystem::rename(CacheFile(), CacheFile() + ".damaged");
        return CacheFile() + ".damaged";
    }();
    return damaged;
}

double ReplayFrom(const std::string& file, bool damaged)
{
    std::filesystem::copy_file(file, CacheFile(), std::filesystem::copy_options::overwrite_existing);
    const double seconds = InNewProcess([damaged] {
        const double start = Now();
        const int count = ReplayAll().first;
        Require(damaged ? count < kEvents && count > kEvents - 1000 : count == kEvents, "replaying what can be read");
        return Now() - start;
    });
    std::filesystem::remove(CacheFile() + ".unreadable");
    return seconds;
}

/// A run that replays a file of 1,000,000 events without pictures, one of whose table's pages is damaged. Measures the
/// process's peak in megabytes.
double ReplayLargeDamagedFile()
{
    constexpr int kLarge = 1'000'000;
    LeaveCacheFile(kLarge);
    constexpr std::streamoff kPage = 4096;
    const auto middle = static_cast<std::streamoff>(std::filesystem::file_size(CacheFile())) / kPage / 2 * kPage;
    std::fstream(CacheFile(), std::ios::in | std::ios::out | std::ios::binary).seekp(middle) << std::string(8, '\xFF');
    const double result = InNewProcess([] {
        Require(ReplayAll().first > kLarge / 2, "replaying what can be read");
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_maxrss) / 1024;
    });
    RemoveEventFiles();
    return result;
}

void Count(struVxrEventInfo*, const char*, void* count)
{
    ++*static_cast<benchmark::IterationCount*>(count);
}

void DeliverWithPellar(benchmark::State& state)
{
    std::filesystem::remove(CacheFile());
    pel::PellarHandleCacheEvents();
    benchmark::IterationCount count = 0;
    pel::RegisterACSEventCallBack(Count, &count);
    const auto [callback, user] = Simulator::Site::Instance().eventCallback.Installed();
    struVxrEventInfo event{};
    while (state.KeepRunning())
        callback(&event, kExtra, user);
    pel::UnRegisterACSEventCallBack(Count);
    Require(count == state.iterations(), "delivering every event");
}

void DeliverBare(benchmark::State& state)
{
    boost::shared_mutex mutex;
    benchmark::IterationCount count = 0;
    pel::ACSEventCallBack callback = Count;
    struVxrEventInfo event{};
    while (state.KeepRunning()) {
        const boost::shared_lock<boost::shared_mutex> lock(mutex);
        benchmark::DoNotOptimize(callback);
        callback(&event, kExtra, &count);
    }
}

} // namespace

void RemoveEventFiles()
{
    for (const char* suffix : {"", "-journal", ".intact", ".damaged", ".unreadable", ".unreadable-journal", ".salvaged",
                               ".salvaged-journal", "-journal.unreadable"})
        std::filesystem::remove(CacheFile() + suffix);
}

void AddEventBenchmarks()
{
    CompareRuns("cache 200,000 events", CacheWithPellar, CacheBare, {Target::RateAtLeast, 0.7});
    CompareRuns("replay 200,000 events", ReplayWithPellar, ReplayBare, {Target::RateAtLeast, 0.7});
    LimitMemory("peak added by replaying 2,000 pictures", ReplayMemory, 32);
    LimitMemory(
        "peak of 5,000 pictures offered to no file", [] { return HoldPictures(true); }, 256);
    CountAtLeast(
        "events replayed of those 5,000", [] { return HoldPictures(false); }, 500);
    LimitMemory(
        "peak of 8 threads offering 2 GB of pictures", [] { return OfferToTheFile(200'000); }, 192);
    LimitMemory(
        "peak of 8 threads offering 2 GB, 60 KB each", [] { return OfferToTheFile(60'000); }, 192);
    LimitMemory(
        "peak of 8 threads offering 2 GB, 60 KB texts", [] { return OfferToTheFile(1024, 60'000); }, 192);
    LimitMemory(
        "peak of 4 threads offering events to no file", [] { return OfferToNoFile(NoFile::Folder, 4, 0); }, 192);
    LimitMemory(
        "peak of 4 threads offering 1 KB to no file", [] { return OfferToNoFile(NoFile::Folder, 4, 1024); }, 192);
    CompareRuns(
        "replay 200,000 events past a damaged page", [] { return ReplayFrom(DamagedFile(), true); },
        // A damaged file costs a copy, which is about what caching its events once costs, and a replay of the copy.
        [] {
            DamagedFile();
            return CacheWithPellar() + ReplayFrom(CacheFile() + ".intact", false);
        },
        {Target::TimeAtMost, 1.5});
    LimitMemory("peak of a damaged replay of 1,000,000 events", ReplayLargeDamagedFile, 48);
    // Last, since it ends caching in this process.
    Compare("deliver an event directly", DeliverWithPellar, DeliverBare, {Target::TimeAtMost, 1.5});
}
