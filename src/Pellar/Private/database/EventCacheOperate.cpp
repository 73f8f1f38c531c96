#include <Pellar/Private/database/EventCacheOperate.h>

#include <Pellar/Private/FixedText.h>
#include <Pellar/Private/Log.h>
#include <Pellar/Private/database/EventCacheDBConn.h>

#include <KRT/KRT.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace pel {
namespace {

constexpr const char* kCountTables =
    "select count(*) AS CountTable from sqlite_master where type = 'table' and name = 'ACCAlarmCache'";

constexpr const char* kCreateTable =
    "CREATE TABLE ACCAlarmCache(Guid VARCHAR(64) NOT NULL UNIQUE PRIMARY KEY,iEventType INTEGER DEFAULT(-1),"
    "iEventState INTEGER,iTimeOut INTEGER,DevIndexCode VARCHAR(256),SubDevIndexCode VARCHAR(256),tmTime VARCHAR(32),"
    "Desc VARCHAR(256),PicDataLen INTEGER,PicData TEXT,IDCardPicDataLen INTEGER,IDCardPicData TEXT,ExtInfo TEXT);"
    R"(CREATE INDEX "Guid_index" ON "ACCAlarmCache" ("Guid" COLLATE BINARY ASC);)";

constexpr const char* kInsertEvent =
    "INSERT INTO ACCAlarmCache ('Guid','iEventType','iEventState','iTimeOut','DevIndexCode','SubDevIndexCode',"
    "'tmTime','Desc','PicDataLen','PicData','IDCardPicDataLen','IDCardPicData', 'ExtInfo') "
    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)";

constexpr const char* kColumns[] = {
    "Guid", "iEventType", "iEventState", "iTimeOut",         "DevIndexCode",  "SubDevIndexCode", "tmTime",
    "Desc", "PicDataLen", "PicData",     "IDCardPicDataLen", "IDCardPicData", "ExtInfo"};

// The rows in the order of storing, with the key by which the delivered ones are deleted.
constexpr const char* kSelectEvents = "SELECT rowid, * FROM ACCAlarmCache";

// A crash during a replay hands the events of at most this long over again at the next run.
constexpr std::chrono::seconds kForgetEvery{1};
constexpr std::uint32_t kRowsBetweenClocks = 64;

// Past damage that no index can measure, rowids are tried as far as the file could hold rows of this size.
constexpr int kLeastRowBytes = 64;

template <class... Value>
void Insert(Tabulix::CSQLite3Statement& statement, const Value&... values)
{
    int parameter = 0;
    (statement.Bind(++parameter, values), ...);
    statement.Execute();
}

void InsertEvent(Tabulix::CSQLite3Statement& statement, const CachedEvent& event)
{
    Insert(statement, TextIn(event.Guid), event.iEventType, event.iEventState, event.iTimeOut,
           TextIn(event.DevIndexCode), TextIn(event.SubDevIndexCode), TextIn(event.tmTime), TextIn(event.Desc),
           event.PicDataLen, event.Picture(), event.IDCardPicDataLen, event.IdCardPicture(), event.extra);
}

bool HasOurColumns(Tabulix::CSQLite3Conn& connection)
{
    Tabulix::CSQLite3Recordset rows;
    connection.Execute("PRAGMA table_info(ACCAlarmCache)", rows);
    const auto name = rows.IsEnd() ? 0 : rows.IndexOf("name");
    for (const char* column : kColumns) {
        if (rows.IsEnd() || rows.GetString(name) != column)
            return false;
        rows.Next();
    }
    return rows.IsEnd();
}

/// The picture of a row: the length column can shorten the stored bytes, but is not believed beyond them.
std::string_view PictureOf(std::int64_t length, std::string_view stored)
{
    const auto believed = static_cast<std::uint64_t>(length);
    return believed < stored.size() ? stored.substr(0, static_cast<std::size_t>(believed)) : stored;
}

/// Reads events from rows. It finds the columns by name, once.
class EventReader {
public:
    explicit EventReader(Tabulix::CSQLite3Recordset& rows) : rows(rows) {}

    /// Fills the event from the current row. Whatever a callback left in it is gone.
    void ReadEvent(CachedEvent& event) const
    {
        static_cast<VXR::struVxrEventInfo&>(event) = {};
        ReadText(guid, event.Guid);
        event.iEventType = static_cast<std::int32_t>(rows.GetInt(eventType));
        event.iEventState = static_cast<std::int32_t>(rows.GetInt(eventState));
        event.iTimeOut = static_cast<std::int32_t>(rows.GetInt(timeOut));
        ReadText(device, event.DevIndexCode);
        ReadText(subDevice, event.SubDevIndexCode);
        ReadText(time, event.tmTime);
        ReadText(description, event.Desc);
        event.SetPictures(Picture(pictureLength, picture), Picture(idCardPictureLength, idCardPicture));
        event.extra = rows.GetString(extra);
    }

    /// The key of the current row.
    std::int64_t Row() const { return rows.GetInt(row); }

private:
    template <std::size_t Width>
    void ReadText(int column, char (&field)[Width]) const
    {
        rows.GetString(column).copy(field, Width);
    }

    std::string_view Picture(int lengthColumn, int column) const
    {
        const std::int64_t length = rows.GetInt(lengthColumn);
        return PictureOf(length, length == 0 ? std::string_view() : rows.GetString(column));
    }

    Tabulix::CSQLite3Recordset& rows;
    const int row = rows.IndexOf("rowid");
    const int guid = rows.IndexOf("Guid");
    const int eventType = rows.IndexOf("iEventType");
    const int eventState = rows.IndexOf("iEventState");
    const int timeOut = rows.IndexOf("iTimeOut");
    const int device = rows.IndexOf("DevIndexCode");
    const int subDevice = rows.IndexOf("SubDevIndexCode");
    const int time = rows.IndexOf("tmTime");
    const int description = rows.IndexOf("Desc");
    const int pictureLength = rows.IndexOf("PicDataLen");
    const int picture = rows.IndexOf("PicData");
    const int idCardPictureLength = rows.IndexOf("IDCardPicDataLen");
    const int idCardPicture = rows.IndexOf("IDCardPicData");
    const int extra = rows.IndexOf("ExtInfo");
};

/// Hands over the rows after `mark` in rowid order, and goes on past damage: each row that a reader can still reach by
/// its rowid is handed over once, and each that it cannot is counted. What the host has had is forgotten about once a
/// second: deleted from a file that has shown no damage, and otherwise marked in the file's header, which a write
/// reaches even when pages of the table are damaged, so that damaged rows are never deleted.
class Replay {
public:
    using Receiver = std::function<void(CachedEvent& event)>;

    /// A replay that does not `forget` leaves the file as it is.
    Replay(CEventCacheDBConn& connection, Receiver receive, std::int64_t& mark, bool forget = true)
        : connection(connection), receive(std::move(receive)), mark(mark), last(mark), forgotten(mark),
          damaged(mark > 0), forgets(forget)
    {}

    /// Returns what kept it from reading the file to its end, damage aside.
    std::optional<Tabulix::CSQlite3Error> Run()
    {
        for (;;) {
            bool atEnd = false;
            auto error = CEventCacheDBConn::Attempt([&] { atEnd = Scan(); });
            // The first damage is logged; more of it is counted.
            if (error && !(damaged && error->IsDamagedFile()))
                CEventCacheDBConn::LogError(*error);
            bool more = false;
            if ((error && error->IsDamagedFile()) || (!error && !atEnd)) {
                damaged = true;
                error = CEventCacheDBConn::ErrorOf([&] { more = SkipDamage(); });
            }
            if (error) {
                // What the host has had must not come a second time, and what it has not had must stay. A fresh
                // connection does not trust the pages that the failed read left in its cache.
                Reopen();
                Forget();
                return error;
            }
            if (!more)
                return std::nullopt;
        }
    }

    /// Whether the file holds nothing that the host has not had: no row was found damaged, and none can lie unseen.
    bool ReadEveryRow() const { return !damaged || (unreadable == 0 && inPart == 0 && knownInFull); }

    /// How many rows could not be read, whether there may be more, and how many were read in part.
    std::string Unreadable() const
    {
        return (damaged && !knownInFull ? "at least " : "") + std::to_string(unreadable) +
               " cached events in it could not be read" +
               (inPart == 0 ? "" : ", and " + std::to_string(inPart) + " only in part");
    }

private:
    /// Forgets the rows up to `last`, which the host has had or which could not be read. A file that is read to its end
    /// and deleted, or put aside, needs no more.
    void Forget()
    {
        if (!forgets || last == forgotten || !connection.IsOpen())
            return;
        if (!damaged) {
            const auto error = CEventCacheDBConn::ErrorOf([&] {
                connection.Begin();
                connection.Execute("DELETE FROM ACCAlarmCache WHERE rowid <= " + std::to_string(last) +
                                   "; PRAGMA user_version = 0");
                connection.Commit();
            });
            CEventCacheDBConn::ErrorOf([&] { connection.Rollback(); });
            if (!error) {
                mark = 0;
                forgotten = last;
                return;
            }
            damaged = error->IsDamagedFile();
        }
        if (last <= std::numeric_limits<std::int32_t>::max()) {
            CEventCacheDBConn::ErrorOf([&] {
                connection.Execute("PRAGMA user_version = " + std::to_string(last));
                mark = forgotten = last;
            });
        }
    }

    /// Hands over the rows after `last` up to the end of the table, and returns true; or false at a row that is out of
    /// order, which only damage gives; or throws at a failure.
    bool Scan()
    {
        for (;;) {
            Tabulix::CSQLite3Recordset rows;
            connection.Execute(kSelectEvents + (" WHERE rowid > " + std::to_string(last)) + " ORDER BY rowid", rows);
            if (rows.IsEnd())
                return true;
            const auto forgetAt = std::chrono::steady_clock::now() + kForgetEvery;
            std::uint32_t count = 0;
            for (const EventReader reader(rows); !rows.IsEnd(); rows.Next()) {
                if (!Follows(reader.Row()))
                    return false;
                Deliver(reader);
                if (++count % kRowsBetweenClocks == 0 && std::chrono::steady_clock::now() >= forgetAt)
                    break;
            }
            if (rows.IsEnd())
                return true;
            rows = {}; // The delete waits for no read of its own.
            Forget();
        }
    }

    /// Whether a row that a scan gives is the one that comes next. Rowids are given in turn and deleted only from the
    /// front, so a gap, a step back or a repeat is checked against what the indexes name; so is a first row after the
    /// front was deleted, since damage to it could send the replay beyond every other row.
    bool Follows(std::int64_t row)
    {
        if (row <= last)
            return false;
        if (!followers && row == last + 1)
            return true;
        if (!followers)
            followers = KnownRows();
        while (next < followers->size() && (*followers)[next] <= last)
            ++next;
        return next < followers->size() ? (*followers)[next] == row : !knownInFull;
    }

    /// After damage: looks up, one by one, the rows that may follow `last`, until it hands over one that can be read.
    /// False if none can.
    bool SkipDamage()
    {
        Reopen();
        if (!followers)
            followers = KnownRows();
        for (; next < followers->size(); ++next) {
            const std::int64_t row = (*followers)[next];
            if (row <= last)
                continue;
            Tabulix::CSQLite3Recordset found;
            const auto error = CEventCacheDBConn::Attempt(
                [&] { connection.Execute(kSelectEvents + (" WHERE rowid = " + std::to_string(row)), found); });
            if (error && !error->IsDamagedFile())
                throw *error;
            if (!error && !found.IsEnd()) {
                Deliver(EventReader(found));
                ++next;
                return true;
            }
            found = {};
            if (error && DeliverInPart(row)) {
                ++inPart;
                ++next;
                return true;
            }
            // A row that an index names but the table lacks is lost as well.
            if (error || knownInFull)
                ++unreadable;
            last = row;
        }
        return false;
    }

    /// Reads what it can of a row that cannot be read whole, one column at a time, and hands it over if its `Guid` can
    /// be read: so a damaged picture costs the event its picture alone. False if the `Guid` cannot be read.
    bool DeliverInPart(std::int64_t row)
    {
        const std::string from = " FROM ACCAlarmCache WHERE rowid = " + std::to_string(row);
        // Whether the column could be read.
        const auto read = [&](const char* column, const auto& take) {
            const auto error = CEventCacheDBConn::Attempt([&] {
                Tabulix::CSQLite3Recordset rows;
                connection.Execute(std::string("SELECT ") + column + from, rows);
                if (!rows.IsEnd())
                    take(rows);
            });
            if (error && !error->IsDamagedFile())
                throw *error;
            return !error;
        };
        const auto text = [&](const char* column, auto& field) {
            return read(column, [&](Tabulix::CSQLite3Recordset& rows) { rows.GetString(0).copy(field, sizeof field); });
        };
        const auto number = [&](const char* column, std::int32_t& field) {
            read(column, [&](Tabulix::CSQLite3Recordset& rows) { field = static_cast<std::int32_t>(rows.GetInt(0)); });
        };
        const auto picture = [&](const char* lengthColumn, const char* column) {
            std::int64_t length = 0;
            std::string bytes;
            read(lengthColumn, [&](Tabulix::CSQLite3Recordset& rows) { length = rows.GetInt(0); });
            if (length != 0)
                read(column, [&](Tabulix::CSQLite3Recordset& rows) { bytes = PictureOf(length, rows.GetString(0)); });
            return bytes;
        };

        static_cast<VXR::struVxrEventInfo&>(event) = {};
        if (!text("Guid", event.Guid))
            return false;
        number("iEventType", event.iEventType);
        number("iEventState", event.iEventState);
        number("iTimeOut", event.iTimeOut);
        text("DevIndexCode", event.DevIndexCode);
        text("SubDevIndexCode", event.SubDevIndexCode);
        text("tmTime", event.tmTime);
        text("Desc", event.Desc);
        const std::string pictureBytes = picture("PicDataLen", "PicData");
        const std::string idCardPictureBytes = picture("IDCardPicDataLen", "IDCardPicData");
        event.SetPictures(pictureBytes, idCardPictureBytes);
        event.extra.clear();
        read("ExtInfo", [&](Tabulix::CSQLite3Recordset& rows) { event.extra = rows.GetString(0); });
        receive(event);
        last = row;
        return true;
    }

    /// The rows after `last` that may exist, in order. Each index holds the rowid of every row, so one that can be read
    /// to its end names them all. Otherwise every rowid up to the highest one known is tried, as far as the file could
    /// hold rows.
    std::vector<std::int64_t> KnownRows()
    {
        std::vector<std::int64_t> known;
        for (const char* index : {"Guid_index", "sqlite_autoindex_ACCAlarmCache_1"}) {
            std::vector<std::int64_t> named;
            const auto error = CEventCacheDBConn::Attempt([&] {
                Tabulix::CSQLite3Recordset rows;
                connection.Execute("SELECT rowid FROM ACCAlarmCache INDEXED BY \"" + std::string(index) +
                                       "\" WHERE rowid > " + std::to_string(last),
                                   rows);
                for (; !rows.IsEnd(); rows.Next())
                    named.push_back(rows.GetInt(0));
            });
            if (!error) {
                knownInFull = true;
                known.swap(named);
                break;
            }
            known.insert(known.end(), named.begin(), named.end());
        }
        if (!knownInFull) {
            const auto first = [&](const std::string& query) {
                std::int64_t value = 0;
                CEventCacheDBConn::Attempt([&] {
                    Tabulix::CSQLite3Recordset rows;
                    connection.Execute(query, rows);
                    value = rows.GetInt(0);
                });
                return value;
            };
            known.push_back(first("SELECT max(rowid) FROM ACCAlarmCache"));
            const std::int64_t room = first("SELECT page_count * page_size / " + std::to_string(kLeastRowBytes) +
                                            " FROM pragma_page_count, pragma_page_size");
            // Rowids may be negative or at the very end of their range in a file that someone else wrote.
            const auto distance = [&](std::int64_t row) {
                return static_cast<std::uint64_t>(row) - static_cast<std::uint64_t>(last);
            };
            std::int64_t highest = last;
            for (const std::int64_t row : known) {
                if (row > last && distance(row) <= static_cast<std::uint64_t>(room))
                    highest = std::max(highest, row);
            }
            known.clear();
            for (std::int64_t row = last; row < highest;)
                known.push_back(++row);
        }
        std::sort(known.begin(), known.end());
        known.erase(std::unique(known.begin(), known.end()), known.end());
        next = 0;
        return known;
    }

    void Deliver(const EventReader& reader)
    {
        reader.ReadEvent(event);
        const std::int64_t row = reader.Row();
        receive(event);
        last = row;
    }

    void Reopen()
    {
        connection.Close();
        connection.CreateDataBase();
    }

    CEventCacheDBConn& connection;
    const Receiver receive;
    std::int64_t& mark;
    std::int64_t last;      ///< The newest row that the host has had or that could not be read.
    std::int64_t forgotten; ///< The newest row that the file no longer offers.
    bool damaged;           ///< Some row may not have been read. A file marked by an earlier replay may hold such.
    const bool forgets;
    CachedEvent event; // One for all rows, so that its extra text keeps its memory.

    std::optional<std::vector<std::int64_t>> followers; ///< The rows that may follow damage.
    std::size_t next = 0;
    bool knownInFull = false;
    std::uint64_t unreadable = 0;
    std::uint64_t inPart = 0; ///< Rows handed over without the columns that could not be read.
};

} // namespace

bool CEventCacheOperate::Open()
{
    CEventCacheDBConn& connection = CEventCacheDBConn::Instance();
    // A file that cannot be read as the cache is put aside, once, and a new one made.
    for (int tries = 0; tries < 2 && !opened; ++tries) {
        if (!connection.IsOpen() && !connection.CreateDataBase())
            return false;
        std::string unreadable;
        const auto error = CEventCacheDBConn::ErrorOf([&] {
            CreateUpdateDB();
            if (!HasOurColumns(connection)) {
                unreadable = "its table ACCAlarmCache has other columns";
                return;
            }
            Tabulix::CSQLite3Recordset rows;
            connection.Execute("PRAGMA user_version", rows);
            replayed = rows.GetInt(0);
            opened = true;
        });
        if (error && error->IsDamagedFile())
            unreadable = error->what();
        if (!opened && (unreadable.empty() || !connection.PutAside(unreadable))) {
            // Locked or failing: tried again later.
            connection.Close();
            return false;
        }
    }
    return opened;
}

bool CEventCacheOperate::CreateUpdateDB()
{
    Tabulix::CSQLite3Recordset rows;
    CEventCacheDBConn::Instance().Execute(kCountTables, rows);
    if (!rows.IsEnd() && rows.GetInt(0) > 0) {
        PELLAR_LOG(Info, "Event Cache", "Table ACCAlarmCache has existed");
        return true;
    }
    rows = {}; // An unfinished query holds a lock on the file.
    return CreateDB();
}

bool CEventCacheOperate::CreateDB()
{
    CEventCacheDBConn::Instance().Execute(kCreateTable);
    return true;
}

bool CEventCacheOperate::InsertEvents(const EventBatch& batch)
{
    if (batch.empty())
        return true;
    if (!Open())
        return false;

    CEventCacheDBConn& connection = CEventCacheDBConn::Instance();
    const auto fail = [&](const Tabulix::CSQlite3Error& error) {
        CEventCacheDBConn::ErrorOf([&] { connection.Rollback(); });
        // A connection that met more than a lock is opened afresh for the next try, and a damaged file is replaced by
        // what can be read of it.
        if (!error.IsBusy()) {
            if (error.IsDamagedFile())
                Salvage();
            connection.Close();
            opened = false;
        }
        return false;
    };
    Tabulix::CSQLite3Statement statement;
    if (const auto error = CEventCacheDBConn::ErrorOf([&] {
            connection.Begin();
            statement = connection.Prepare(kInsertEvent);
        }))
        return fail(*error);
    for (const CachedEvent& event : batch) {
        const auto error = CEventCacheDBConn::ErrorOf([&] { InsertEvent(statement, event); });
        if (error && !error->IsConstraint())
            return fail(*error);
    }
    if (const auto error = CEventCacheDBConn::ErrorOf([&] { connection.Commit(); }))
        return fail(*error);
    return true;
}

void CEventCacheOperate::Salvage()
{
    CEventCacheDBConn& connection = CEventCacheDBConn::Instance();
    const std::string copy = CEventCacheDBConn::Path() + ".salvaged";
    std::error_code ignored;
    std::filesystem::remove(copy, ignored);
    std::filesystem::remove(copy + "-journal", ignored);
    CEventCacheDBConn::CreateForOwner(copy);

    Tabulix::CSQLite3Conn target;
    Tabulix::CSQLite3Statement insert;
    std::optional<Tabulix::CSQlite3Error> failure = CEventCacheDBConn::ErrorOf([&] {
        target.Open(copy, true, "");
        target.Execute(kCreateTable);
        target.Begin();
        insert = target.Prepare(kInsertEvent);
    });
    std::uint64_t copied = 0;
    const auto take = [&](CachedEvent& event) {
        if (failure)
            return;
        const auto error = CEventCacheDBConn::ErrorOf([&] { InsertEvent(insert, event); });
        if (error && !error->IsConstraint())
            failure = error;
        copied += !error;
    };
    // The damaged file is only read: until the copy takes its place, it is the one that holds the events.
    Replay replay(connection, take, replayed, false);
    if (!failure)
        failure = replay.Run();
    if (!failure)
        failure = CEventCacheDBConn::ErrorOf([&] { target.Commit(); });
    insert = {};
    target.Close();
    if (failure ||
        !connection.PutAside("it is damaged; " + std::to_string(copied) +
                                 " cached events were copied from it to a new file, and " + replay.Unreadable(),
                             copy)) {
        std::filesystem::remove(copy, ignored);
        return;
    }
    replayed = 0;
}

void CEventCacheOperate::ReplayAndDelete(const Receiver& receive)
{
    CEventCacheDBConn& connection = CEventCacheDBConn::Instance();
    if (!Open()) {
        connection.Close();
        return;
    }
    opened = false;
    Replay replay(
        connection, [&](CachedEvent& event) { receive(event, event.extra); }, replayed);
    if (replay.Run()) {
        connection.Close();
    } else if (replay.ReadEveryRow()) {
        connection.Delete();
    } else {
        // Once it is aside no replay reads it again, so what was handed over needs no mark.
        connection.PutAside("it is damaged, and " + replay.Unreadable());
    }
}

} // namespace pel
