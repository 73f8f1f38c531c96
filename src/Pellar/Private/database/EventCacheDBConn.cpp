#include <Pellar/Private/database/EventCacheDBConn.h>

#include <Pellar/Private/Log.h>

#include <Groundel/Utilities.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace pel {
namespace {

/// Makes the file, empty, for its owner's eyes only: it holds card numbers and identity-card pictures. SQLite gives
/// its journal the same permissions. A file that exists keeps the permissions it has.
void CreateForOwner(const std::string& path)
{
#ifndef _WIN32
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file >= 0)
        close(file);
#else
    static_cast<void>(path);
#endif
}

} // namespace

std::string CEventCacheDBConn::Path()
{
    return Groundel::FileUtil::GetCurExeDirUtf8() + "CacheEventTmp";
}

bool CEventCacheDBConn::CreateDataBase()
{
    const std::string path = Path();
    CreateForOwner(path);
    return !ErrorOf([&] { Open(path, true, ""); });
}

void CEventCacheDBConn::LogError(const Tabulix::CSQlite3Error& error)
{
    PELLAR_LOG(Fatal, "Event cache", "data base error, error code: %d, error message: %s", error.Code(), error.what());
}

} // namespace pel
