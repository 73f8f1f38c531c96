#include <Pellar/Private/database/EventCacheOperate.h>

#include <Pellar/Private/FixedText.h>
#include <Pellar/Private/Log.h>
#include <Pellar/Private/database/EventCacheDBConn.h>

#include <KRT/KRT.h>

#include <utility>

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

// No index covers all columns, so SQLite walks the table itself, which is in order of insertion.
constexpr const char* kSelectEvents = "SELECT * FROM ACCAlarmCache";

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

void InsertRows(CEventCacheDBConn& connection, const EventBatch& batch)
{
    Tabulix::CSQLite3Statement statement = connection.Prepare(kInsertEvent);
    for (const auto& event : batch) {
        const auto error = CEventCacheDBConn::ErrorOf([&] { InsertEvent(statement, *event); });
        // Each further row would wait out the same lock, and the host's replay or exit with it.
        if (error && error->IsBusy())
            return;
    }
}

template <std::size_t Width>
void ReadText(Tabulix::CSQLite3Recordset& rows, std::string_view column, char (&field)[Width])
{
    rows.GetString(column).copy(field, Width);
}

/// The length column can shorten the stored bytes, but is not believed beyond them.
std::string_view ReadPicture(Tabulix::CSQLite3Recordset& rows, std::string_view lengthColumn, std::string_view column)
{
    const auto length = static_cast<std::uint64_t>(rows.GetInt(lengthColumn));
    const std::string_view stored = rows.GetString(column);
    return length < stored.size() ? stored.substr(0, static_cast<std::size_t>(length)) : stored;
}

} // namespace

void CEventCacheOperate::OpenOnce()
{
    if (std::exchange(opened, true))
        return;
    CEventCacheDBConn::Instance().CreateDataBase();
    CreateUpdateDB();
}

bool CEventCacheOperate::CreateUpdateDB()
{
    Tabulix::CSQLite3Recordset rows;
    if (CEventCacheDBConn::Instance().Query(kCountTables, rows) && !rows.IsEnd() && rows.GetInt(0) > 0) {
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

void CEventCacheOperate::InsertEvents(const EventBatch& batch)
{
    CEventCacheDBConn& connection = CEventCacheDBConn::Instance();
    // Without the transaction the rows may still get in one by one.
    const bool begun = !CEventCacheDBConn::ErrorOf([&] { connection.Begin(); });
    CEventCacheDBConn::ErrorOf([&] { InsertRows(connection, batch); });
    if (begun && CEventCacheDBConn::ErrorOf([&] { connection.Commit(); }))
        CEventCacheDBConn::ErrorOf([&] { connection.Rollback(); });
}

void CEventCacheOperate::ReadEvent(Tabulix::CSQLite3Recordset& rows, CachedEvent& event)
{
    ReadText(rows, "Guid", event.Guid);
    event.iEventType = static_cast<std::int32_t>(rows.GetInt("iEventType"));
    event.iEventState = static_cast<std::int32_t>(rows.GetInt("iEventState"));
    event.iTimeOut = static_cast<std::int32_t>(rows.GetInt("iTimeOut"));
    ReadText(rows, "DevIndexCode", event.DevIndexCode);
    ReadText(rows, "SubDevIndexCode", event.SubDevIndexCode);
    ReadText(rows, "tmTime", event.tmTime);
    ReadText(rows, "Desc", event.Desc);
    const std::string_view picture = ReadPicture(rows, "PicDataLen", "PicData");
    event.SetPictures(picture, ReadPicture(rows, "IDCardPicDataLen", "IDCardPicData"));
    event.extra = rows.GetString("ExtInfo");
}

void CEventCacheOperate::ReplayAndDelete(const Receiver& receive)
{
    OpenOnce();
    Tabulix::CSQLite3Conn& connection = CEventCacheDBConn::Instance();
    const auto error = CEventCacheDBConn::ErrorOf([&] {
        Tabulix::CSQLite3Recordset rows;
        for (connection.Execute(kSelectEvents, rows); !rows.IsEnd(); rows.Next()) {
            CachedEvent event;
            ReadEvent(rows, event);
            receive(event, event.extra);
        }
    });

    connection.Close();
    if (!error || error->IsDamagedFile())
        KRT_DeleteFile(CEventCacheDBConn::Path().c_str());
}

} // namespace pel
