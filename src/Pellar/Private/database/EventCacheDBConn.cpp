#include <Pellar/Private/database/EventCacheDBConn.h>

#include <Pellar/Private/Log.h>

#include <Groundel/Utilities.h>

namespace pel {

std::string CEventCacheDBConn::Path()
{
    return Groundel::FileUtil::GetCurExeDirUtf8() + "CacheEventTmp";
}

bool CEventCacheDBConn::CreateDataBase()
{
    return !ErrorOf([this] { Open(Path(), true, ""); });
}

bool CEventCacheDBConn::Execute(const std::string& statement)
{
    return !ErrorOf([&] { CSQLite3Conn::Execute(statement); });
}

bool CEventCacheDBConn::Query(const std::string& statement, Tabulix::CSQLite3Recordset& rows)
{
    try {
        return CSQLite3Conn::Execute(statement, rows);
    } catch (const Tabulix::CSQlite3Error&) {
        return false;
    }
}

void CEventCacheDBConn::LogError(const Tabulix::CSQlite3Error& error)
{
    PELLAR_LOG(Fatal, "Event cache", "data base error, error code: %d, error message: %s", error.Code(), error.what());
}

} // namespace pel
