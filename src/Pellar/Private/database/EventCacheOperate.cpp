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
    for (const CachedEvent& event : batch) {
        const auto error = CEventCacheDBConn::ErrorOf([&] { InsertEvent(statement, event); });
        // Each further row would wait out the same lock, and the host's replay or exit with it.
        if (error && error->IsBusy())
            return;
    }
}

/// Reads events from rows. It finds the columns by name, once.
class EventReader {
public:
    explicit EventReader(Tabulix::CSQLite3Recordset& rows) : rows(rows) {}

    /// Fills a fresh event from the current row.
    void ReadEvent(CachedEvent& event) const
    {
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

void CEventCacheOperate::ReplayAndDelete(const Receiver& receive)
{
    OpenOnce();
    Tabulix::CSQLite3Conn& connection = CEventCacheDBConn::Instance();
    const auto error = CEventCacheDBConn::ErrorOf([&] {
        Tabulix::CSQLite3Recordset rows;
        connection.Execute(kSelectEvents, rows);
        if (rows.IsEnd())
            return;
        for (const EventReader reader(rows); !rows.IsEnd(); rows.Next()) {
            CachedEvent event;
            reader.ReadEvent(event);
            receive(event, event.extra);
        }
    });

    connection.Close();
    if (!error || error->IsDamagedFile())
        KRT_DeleteFile(CEventCacheDBConn::Path().c_str());
}

} // namespace pel
