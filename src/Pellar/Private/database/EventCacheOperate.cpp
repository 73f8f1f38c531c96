#include <Pellar/Private/database/EventCacheOperate.h>

#include <Pellar/Private/FixedText.h>
#include <Pellar/Private/Log.h>
#include <Pellar/Private/database/CacheRows.h>
#include <Pellar/Private/database/EventCacheDBConn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

namespace pel {
namespace {

using Tabulix::CSQLite3Recordset;

/// Runs `end` when it goes out of scope, also where what comes before throws.
template <class End>
struct Finally {
    ~Finally() { end(); }
    End end;
};
template <class End>
Finally(End) -> Finally<End>;

// The bytes of a header that every write changes (its counters, its free pages and its schema's cookie), and the marks
// of a host, say nothing of how the file is read.
constexpr std::pair<std::size_t, std::size_t> kChanging[] = {{24, 44}, {60, 64}, {68, 72}, {92, 100}};

/// What a failure says of the file, as the end of a sentence.
std::string Unusable(const Tabulix::CSQlite3Error& error)
{
    return error.IsDamagedFile() && !error.IsNotADatabase() ? "it is damaged" : error.what();
}

// A hand-over straight from a damaged file knows so many `Guid`s at most.
constexpr std::size_t kStraightAtMost = 1 << 16;

// A crash during a replay hands the events of at most this long over again at the next run.
constexpr std::chrono::seconds kForgetEvery{1};

/// The schema of a file, its texts and root pages, as one text.
std::string SchemaOf(Tabulix::CSQLite3Conn& connection)
{
    std::string schema;
    CSQLite3Recordset rows;
    for (connection.Execute("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master ORDER BY rowid", rows);
         !rows.IsEnd(); rows.Next()) {
        for (int column = 0; column < 5; ++column)
            schema.append(rows.GetString(column)).push_back('\0');
    }
    return schema;
}

/// Why the header of the open file does not say what the first page that this library writes says, or nothing for an
/// empty file. Its page count is checked against the file's size. The file is read under a shared lock, which keeps
/// any writer from changing it meanwhile, and after SQLite has played back a journal that a stop left, through a
/// descriptor opened before the lock and closed after it: closing one ends every lock of the process on the file.
std::string HeaderDiffers(Tabulix::CSQLite3Conn& connection)
{
    const std::string ours = Tabulix::CSQLite3Conn::FirstPageOf(CreateTable());
    const std::string path = CEventCacheDBConn::Path();
    std::ifstream file(path, std::ios::binary);
    connection.Execute("BEGIN");
    const Finally ended{[&] { CEventCacheDBConn::Attempt([&] { connection.Rollback(); }); }};
    FirstNumber(connection, "PRAGMA schema_version");
    char header[100] = {};
    const bool whole = static_cast<bool>(file.read(header, sizeof header));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0)
        return {};
    if (!whole)
        return "its header is cut short";
    // An empty file, or one that another program has only locked, is a new file: SQLite gives a header without a
    // schema the format 0.
    if ((header[44] | header[45] | header[46] | header[47]) == 0 &&
        FirstNumber(connection, "SELECT count(*) FROM sqlite_master") == 0)
        return {};
    for (std::size_t at = 0; at < sizeof header; ++at) {
        if (header[at] != ours[at] && std::none_of(std::begin(kChanging), std::end(kChanging), [&](const auto& range) {
                return range.first <= at && at < range.second;
            }))
            return "its header differs at byte " + std::to_string(at) + " from the one that this library writes";
    }
    // SQLite counts the pages by the header where its count holds, and by the file's size where it does not.
    if (static_cast<std::uintmax_t>(FirstNumber(connection, "PRAGMA page_count").value_or(0)) * ours.size() != size)
        return "its header gives another length than the file has";
    return {};
}

/// Hands over the rows of a file that has shown no damage, in one scan in rowid order, and deletes what the host has
/// had once a second, so that a crash hands that second over again at most. It stops at the first sign of damage,
/// before the row that shows it reaches the host: a read that fails so, a row without a `Guid`, or one out of turn
/// (rowids are given in turn and deleted only from the front). Before the first row, each index must name as many
/// rows as lie between the table's ends, and the same lowest and highest; the scan must then reach each of them.
class Replay {
public:
    Replay(CEventCacheDBConn& connection, std::function<void(CachedEvent&)> receive)
        : connection(connection), receive(std::move(receive))
    {}

    /// True once every row has been handed over or damage has been met (`Damage` says what showed it); false after a
    /// failure that leaves the file as it is for the next replay.
    bool Run()
    {
        const auto error = CEventCacheDBConn::Attempt(true, [&] {
            if (Witnessed() && Scan() && last != highest)
                damage = "its rows end before the last that its indexes name";
        });
        if (!error || !error->IsTransient()) {
            damage = error ? Unusable(*error) : damage;
            return true;
        }
        // What the host has had must not come a second time, and what it has not had must stay. A fresh connection
        // does not trust the pages that the failed read left in its cache.
        connection.Close();
        if (connection.CreateDataBase())
            Forget();
        return !damage.empty();
    }

    /// The rows that the host has had.
    std::optional<Had> HostHad() const { return last ? std::optional(Had{*lowest, *last}) : std::nullopt; }

    /// What showed the damage.
    const std::string& Damage() const { return damage; }

private:
    using Clock = std::chrono::steady_clock;

    /// Whether the table's ends and both indexes agree. Throws a failure.
    bool Witnessed()
    {
        const std::string ends = "SELECT rowid FROM ACCAlarmCache ORDER BY rowid";
        lowest = FirstNumber(connection, ends + " LIMIT 1");
        highest = FirstNumber(connection, ends + " DESC LIMIT 1");
        const std::uint64_t held =
            lowest && highest ? static_cast<std::uint64_t>(*highest) - static_cast<std::uint64_t>(*lowest) + 1 : 0;
        for (const char* index : kIndexes) {
            const std::string by = std::string(" FROM ACCAlarmCache INDEXED BY \"") + index + '"';
            // Counted without reading a row; each end is looked up by its `Guid`.
            const auto named = static_cast<std::uint64_t>(FirstNumber(connection, "SELECT count(*)" + by).value_or(0));
            const auto namesRow = [&](std::int64_t row) {
                const std::string at = "rowid = " + std::to_string(row);
                return FirstNumber(connection, "SELECT count(*)" + by + " WHERE " + at +
                                                   " AND Guid = (SELECT Guid FROM ACCAlarmCache WHERE " + at + ')');
            };
            const std::string its = "its index " + std::string(index) + " names ";
            if (named != held)
                damage = its + std::to_string(named) + " cached events where its table holds " + std::to_string(held);
            else if (named > 0 && (namesRow(*lowest) == 0 || namesRow(*highest) == 0))
                damage = its + "other cached events than its table holds";
            if (!damage.empty())
                return false;
        }
        return true;
    }

    /// True at the end of the table; false at a sign of damage. Throws a failure.
    bool Scan()
    {
        auto forgetAt = Clock::now() + kForgetEvery;
        for (;;) {
            CSQLite3Recordset rows;
            connection.Execute(
                SelectRows() + (last ? " WHERE rowid > " + std::to_string(*last) : "") + " ORDER BY rowid", rows);
            for (; !rows.IsEnd(); rows.Next()) {
                const std::int64_t row = rows.GetInt(0);
                if (last ? *last == std::numeric_limits<std::int64_t>::max() || row != *last + 1 : row != lowest) {
                    damage = "its rows are out of turn";
                    return false;
                }
                if (!ReadEvent(rows, event)) {
                    damage = "a row of it is not one that this library writes";
                    return false;
                }
                receive(event);
                last = row;
                ++kept;
                if (Clock::now() >= forgetAt)
                    break;
            }
            if (rows.IsEnd())
                return true;
            rows = {}; // The delete waits for no read of its own.
            if (!Forget())
                return false;
            forgetAt = Clock::now() + kForgetEvery;
        }
    }

    /// Deletes the rows that the host has had. A file that does not let them go keeps them, and hands them over again
    /// at the next replay unless it is deleted at the end; only its first refusal is logged. False at damage.
    bool Forget()
    {
        if (kept == 0)
            return true;
        const auto error = CEventCacheDBConn::Attempt([&] {
            connection.Begin();
            connection.Execute("DELETE FROM ACCAlarmCache WHERE rowid <= " + std::to_string(*last));
            connection.Commit();
        });
        CEventCacheDBConn::Attempt([&] { connection.Rollback(); });
        if (error && (!error->IsTransient() || refusals++ == 0))
            CEventCacheDBConn::LogError(*error);
        if (error && !error->IsTransient())
            damage = Unusable(*error);
        kept = error ? kept : 0;
        return damage.empty();
    }

    CEventCacheDBConn& connection;
    const std::function<void(CachedEvent&)> receive;
    CachedEvent event; // One for all rows, so that its extra text keeps its memory.

    std::optional<std::int64_t> lowest, highest; ///< The table's ends.
    std::optional<std::int64_t> last;            ///< The newest row that the host has had.
    std::uint64_t kept = 0;                      ///< Rows that the host has had and the file still holds.
    std::uint32_t refusals = 0;                  ///< Deletes that the file has refused.
    std::string damage;                          ///< What showed damage; empty while none has.
};

} // namespace

CEventCacheOperate::State CEventCacheOperate::Open()
{
    CEventCacheDBConn& connection = CEventCacheDBConn::Instance();
    if (opened)
        return {Found::Ready};
    if (!connection.IsOpen() && !connection.CreateDataBase())
        return {Found::Busy};
    std::string why;
    const auto error = CEventCacheDBConn::Attempt(true, [&] {
        why = HeaderDiffers(connection);
        if (!why.empty())
            return;
        // A file without the table is given it; where that fails, the connection is closed with its transaction.
        if (FirstNumber(connection, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ACCAlarmCache'"))
            PELLAR_LOG(Info, "Event Cache", "Table ACCAlarmCache has existed");
        else
            connection.Execute(CreateTable());
        Tabulix::CSQLite3Conn made;
        made.Open(":memory:", true, "");
        made.Execute(CreateTable());
        if (SchemaOf(connection) != SchemaOf(made))
            why = "its schema is not the one that this library writes";
    });
    if (error && error->IsTransient()) {
        if (!error->IsBusy())
            CEventCacheDBConn::LogUnopened(*error);
        connection.Close();
        return {Found::Busy};
    }
    if (error)
        why = Unusable(*error);
    opened = why.empty();
    return {opened ? Found::Ready : Found::Damaged, why};
}

CEventCacheOperate::State CEventCacheOperate::Prepare(std::string damage, std::optional<Had> had)
{
    const State state = damage.empty() ? Open() : State{Found::Damaged, std::move(damage)};
    return state.found == Found::Damaged ? Mend(state.why, had) : state;
}

bool CEventCacheOperate::InsertEvents(const EventBatch& batch)
{
    if (batch.empty())
        return true;
    CEventCacheDBConn& connection = CEventCacheDBConn::Instance();
    // One more try where another process has put the file aside, or where damage has made a copy take its place.
    std::string damage;
    for (int attempt = 0; attempt < 2 && Prepare(std::exchange(damage, {})).found == Found::Ready; ++attempt) {
        bool moved = false;
        const auto error = CEventCacheDBConn::Attempt(true, [&] {
            connection.Begin();
            moved = !connection.StillNamed();
            if (moved)
                return;
            Tabulix::CSQLite3Statement statement = connection.Prepare(InsertEvent());
            for (const CachedEvent& event : batch)
                InsertEvent(statement, event);
            connection.Commit();
        });
        if (!error && !moved)
            return true;
        CEventCacheDBConn::Attempt([&] { connection.Rollback(); });
        if (error && error->IsBusy())
            return false;
        // A connection that met more than a lock, or whose file another process has put aside while it held the
        // write lock, is opened afresh.
        opened = false;
        connection.Close();
        if (error && error->IsTransient())
            break;
        damage = error ? Unusable(*error) : "";
    }
    connection.Close();
    return false;
}

CEventCacheOperate::State CEventCacheOperate::Mend(const std::string& why, std::optional<Had> had)
{
    CEventCacheDBConn& connection = CEventCacheDBConn::Instance();
    const auto unmended = [&](const std::string& cause) {
        return State{Found::Damaged, why + ", and to copy it (" + cause + ')'};
    };
    // No statement or connection of the damaged file outlives this: the reader has one of its own, and the copy takes
    // the file's place only after that is closed too.
    connection.Close();
    opened = false;
#ifndef _WIN32
    // No other process writes into the file from here until it has been put aside: its connection then finds the
    // file renamed once it has the write lock. Without the lock there is no copy: a process that keeps it may yet
    // commit into the file, and what it commits after the reader has passed would go aside with the file. Only a file
    // that refuses the lock for itself, damaged or read-only, is copied without it: no process writes into that.
    // Windows renames no file that SQLite holds open.
    Tabulix::CSQLite3Conn writers;
    if (const auto locked = CEventCacheDBConn::Attempt([&] {
            writers.Open(CEventCacheDBConn::Path(), false, "");
            writers.Begin();
        });
        locked && locked->IsTransient() && !locked->IsReadOnly()) {
        CEventCacheDBConn::LogError(*locked);
        return unmended(locked->what());
    }
    // A process that mended the file meanwhile has put its copy at the name, and the rows that the host has had are
    // rows of the file judged, not of that copy, which is judged afresh without the lock.
    if (!connection.StillNamed()) {
        writers.Close();
        return Prepare();
    }
#endif
    const std::string copy = CEventCacheDBConn::Path(CEventCacheDBConn::kCopy);
    CEventCacheDBConn::Remove(copy);
    CEventCacheDBConn::CreateForOwner(copy);

    // The copy's own unique index knows which `Guid`s it holds. The host's are held as rows of a `Guid` alone, and so
    // is each one asked for; they are deleted before the copy is whole.
    Tally tally;
    const auto failure = CEventCacheDBConn::Attempt(true, [&] {
        Tabulix::CSQLite3Conn target;
        target.Open(copy, true, "");
        target.Execute(CreateTable());
        target.Begin();
        Tabulix::CSQLite3Statement insert = target.Prepare(InsertEvent());
        Tabulix::CSQLite3Statement guid = target.Prepare("INSERT INTO ACCAlarmCache (Guid) VALUES (?)");
        const auto note = [&](const std::string& of) {
            guid.Bind(1, of);
            return Inserted(guid, false);
        };
        Salvage(CEventCacheDBConn::Path(), had,
                {[&](CachedEvent& event) { return InsertEvent(insert, event, false); }, note}, tally);
        target.Execute("DELETE FROM ACCAlarmCache WHERE ExtInfo IS NULL");
        target.Commit();
    });
    if (failure) {
        CEventCacheDBConn::Remove(copy);
        return unmended(failure->what());
    }
    if (!connection.PutAside(why, std::to_string(tally.read) +
                                      " cached events were copied from it to a new file, and " + tally.Unread()))
        return unmended("the copy could not take its place");
    State state = Open();
    state.copy = true;
    if (state.found == Found::Damaged)
        state.why += ", and it is a copy of a damaged file already";
    return state;
}

void CEventCacheOperate::ReplayAndDelete(const Receiver& receive)
{
    CEventCacheDBConn& connection = CEventCacheDBConn::Instance();
    std::optional<Had> had;
    State state = Prepare();
    // A copy is made at most once: one that shows damage too is handed over as it stands.
    while (state.found == Found::Ready) {
        opened = false;
        Replay replay(connection, [&](CachedEvent& event) { receive(event, event.extra); });
        if (!replay.Run())
            break;
        if (replay.Damage().empty()) {
            connection.Delete();
            return;
        }
        state = state.copy ? State{Found::Damaged, replay.Damage() + ", and it is a copy of a damaged file already"}
                           : Prepare(replay.Damage(), replay.HostHad());
        // A copy holds none of the rows that the host has had.
        had = state.copy ? std::nullopt : replay.HostHad();
    }
    connection.Close();
    opened = false;
    if (state.found != Found::Damaged)
        return;
    // Where no copy can be made, what can be read but the rows that the host has had is handed over straight from the
    // file, which stays. What has been handed over is known by its `Guid` up to a bound; beyond it, a row that two
    // routes reach may come twice, but none is lost.
    std::unordered_set<std::string> seen;
    const auto note = [&](const std::string& guid) {
        return seen.count(guid) == 0 && (seen.size() >= kStraightAtMost || seen.insert(guid).second);
    };
    const auto take = [&](CachedEvent& event) {
        const bool fresh = note(std::string(TextIn(event.Guid)));
        if (fresh)
            receive(event, event.extra);
        return fresh;
    };
    Tally tally;
    // What a failure cuts short is counted no further.
    if (CEventCacheDBConn::Attempt(true, [&] { Salvage(CEventCacheDBConn::Path(), had, {take, note}, tally); }))
        tally.counted = false;
    PELLAR_LOG(Error, "Event cache",
               "Failed to use the cache file, since %s; %s cached events were handed over from it as they could be "
               "read, and %s; it stays as %s, and they will come again at the next replay",
               state.why.c_str(), std::to_string(tally.read).c_str(), tally.Unread().c_str(),
               CEventCacheDBConn::Path().c_str());
}

} // namespace pel
