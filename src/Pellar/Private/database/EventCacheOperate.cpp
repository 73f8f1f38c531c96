#include <Pellar/Private/database/EventCacheOperate.h>

#include <Pellar/Private/FixedText.h>
#include <Pellar/Private/Log.h>
#include <Pellar/Private/database/EventCacheDBConn.h>

#include <KRT/KRT.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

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

    /// The length column can shorten the stored bytes, but is not believed beyond them.
    std::string_view Picture(int lengthColumn, int column) const
    {
        const auto length = static_cast<std::uint64_t>(rows.GetInt(lengthColumn));
        const std::string_view stored = length == 0 ? std::string_view() : rows.GetString(column);
        return length < stored.size() ? stored.substr(0, static_cast<std::size_t>(length)) : stored;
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

/// Deletes the rows up to `upTo`, which the host has had, and clears `mark`. If they cannot be deleted, `mark` is set
/// to `upTo` in the file's header, which a write reaches even when pages of the table are damaged. Returns what kept
/// the rows from being deleted.
std::optional<Tabulix::CSQlite3Error> ForgetDelivered(Tabulix::CSQLite3Conn& connection, std::int64_t upTo,
                                                      std::int64_t& mark)
{
    auto error = CEventCacheDBConn::ErrorOf([&] {
        connection.Begin();
        connection.Execute("DELETE FROM ACCAlarmCache WHERE rowid <= " + std::to_string(upTo) +
                           "; PRAGMA user_version = 0");
        connection.Commit();
    });
    if (!error) {
        mark = 0;
        return error;
    }
    CEventCacheDBConn::ErrorOf([&] { connection.Rollback(); });
    if (upTo != mark && upTo <= std::numeric_limits<std::int32_t>::max()) {
        CEventCacheDBConn::ErrorOf([&] {
            connection.Execute("PRAGMA user_version = " + std::to_string(upTo));
            mark = upTo;
        });
    }
    return error;
}

/// Hands over the rows after `mark` and returns what kept it from reading them all. Then it forgets those that the host
/// has had.
std::optional<Tabulix::CSQlite3Error> ReplayRows(CEventCacheDBConn& connection,
                                                 const CEventCacheOperate::Receiver& receive, std::int64_t& mark)
{
    std::int64_t last = mark; // The newest row that the host has had.
    std::int64_t forgotten = mark;
    const auto error = CEventCacheDBConn::ErrorOf([&] {
        for (;;) {
            Tabulix::CSQLite3Recordset rows;
            connection.Execute(kSelectEvents + (" WHERE rowid > " + std::to_string(last)) + " ORDER BY rowid", rows);
            if (rows.IsEnd())
                return;
            const auto forgetAt = std::chrono::steady_clock::now() + kForgetEvery;
            std::uint32_t count = 0;
            CachedEvent event; // One for all rows, so that its extra text keeps its memory.
            for (const EventReader reader(rows); !rows.IsEnd(); rows.Next()) {
                reader.ReadEvent(event);
                const std::int64_t row = reader.Row();
                receive(event, event.extra);
                last = row;
                if (++count % kRowsBetweenClocks == 0 && std::chrono::steady_clock::now() >= forgetAt)
                    break;
            }
            if (rows.IsEnd())
                return;
            rows = {}; // The delete waits for no read of its own.
            ForgetDelivered(connection, last, mark);
            forgotten = last;
        }
    });
    if (!error)
        return error;
    // What the host has had must not come a second time, and what it has not had must stay. A fresh connection does
    // not trust the pages that the failed read left in its cache.
    if (last != forgotten) {
        connection.Close();
        if (connection.CreateDataBase())
            ForgetDelivered(connection, last, mark);
    }
    return error;
}

} // namespace

CEventCacheOperate::File CEventCacheOperate::Open()
{
    CEventCacheDBConn& connection = CEventCacheDBConn::Instance();
    if (file != File::Closed || (!connection.IsOpen() && !connection.CreateDataBase()))
        return file;
    File found = File::Closed;
    const auto error = CEventCacheDBConn::ErrorOf([&] {
        CreateUpdateDB();
        if (!HasOurColumns(connection)) {
            PELLAR_LOG(Error, "Event cache", "Failed to use the cache file: its table ACCAlarmCache has other columns");
            found = File::Foreign;
            return;
        }
        Tabulix::CSQLite3Recordset rows;
        connection.Execute("PRAGMA user_version", rows);
        replayed = rows.GetInt(0);
        rows = {};
        // A file that an earlier replay could neither read to its end nor delete from takes no more events.
        const auto damage = replayed > 0 ? ForgetDelivered(connection, replayed, replayed) : std::nullopt;
        found = damage && damage->IsDamagedFile() ? File::Damaged : File::Ours;
    });
    file = error && error->IsNotADatabase() ? File::Foreign : found;
    if (file == File::Closed || file == File::Foreign)
        connection.Close();
    return file;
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
    if (Open() != File::Ours)
        return false;

    CEventCacheDBConn& connection = CEventCacheDBConn::Instance();
    const auto fail = [&](const Tabulix::CSQlite3Error& error) {
        CEventCacheDBConn::ErrorOf([&] { connection.Rollback(); });
        // A connection that met more than a lock is opened afresh for the next try.
        if (!error.IsBusy()) {
            connection.Close();
            file = File::Closed;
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

void CEventCacheOperate::ReplayAndDelete(const Receiver& receive)
{
    const File opened = Open();
    bool delivered = opened == File::Foreign;
    if (opened == File::Ours || opened == File::Damaged) {
        const auto error = ReplayRows(CEventCacheDBConn::Instance(), receive, replayed);
        delivered = !error;
        if (error && error->IsDamagedFile() && opened == File::Damaged) {
            PELLAR_LOG(
                Error, "Event cache",
                "Failed to read the cache file, which was damaged at the last replay too; it is deleted with the "
                "events that could not be read");
            delivered = true;
        }
    }
    CEventCacheDBConn::Instance().Close();
    file = File::Closed;
    if (delivered)
        KRT_DeleteFile(CEventCacheDBConn::Path().c_str());
}

} // namespace pel
