#include <Pellar/Private/database/EventCacheDBConn.h>

#include <Pellar/Private/Log.h>

#include <Groundel/Utilities.h>
#include <KRT/KRT.h>

#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace pel {
namespace {

namespace fs = std::filesystem;

std::string JournalOf(const std::string& path)
{
    return path + "-journal";
}

fs::file_type TypeOf(const std::string& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type();
}

} // namespace

void CEventCacheDBConn::CreateForOwner(const std::string& path)
{
    // SQLite gives the journal the permissions of its file.
#ifndef _WIN32
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (file >= 0)
        close(file);
#else
    static_cast<void>(path);
#endif
}

std::string CEventCacheDBConn::Path()
{
    return Groundel::FileUtil::GetCurExeDirUtf8() + "CacheEventTmp";
}

std::string CEventCacheDBConn::AsidePath()
{
    return Path() + ".unreadable";
}

bool CEventCacheDBConn::CreateDataBase()
{
    const std::string path = Path();
    // A folder cannot be moved for certain, and is left as it is. Something else that is no file, such as a pipe,
    // would keep a read waiting for ever.
    if (const fs::file_type type = TypeOf(path); type == fs::file_type::symlink)
        PutAside("it is a symbolic link");
    else if (type != fs::file_type::not_found && type != fs::file_type::regular && type != fs::file_type::directory)
        PutAside("it is no regular file");
    if (const std::string journal = JournalOf(path); TypeOf(journal) == fs::file_type::symlink) {
        // SQLite would not open the journal through it, and so could write nothing. A link holds no event.
        std::error_code error;
        fs::remove(journal, error);
        PELLAR_LOG(Error, "Event cache",
                   "Failed to use the journal of the cache file, since it is a symbolic link; "
                   "the link is removed");
    }
    CreateForOwner(path);
    return !ErrorOf([&] { Open(path, true, ""); });
}

bool CEventCacheDBConn::PutAside(const std::string& reason, const std::string& replacement)
{
    Close();
    const std::string path = Path(), aside = AsidePath();
    std::error_code error;
    if (replacement.empty()) {
        fs::rename(path, aside, error);
    } else {
        // The damaged file keeps a second name before the replacement takes its first.
        fs::remove(aside, error);
        fs::create_hard_link(path, aside, error);
    }
    if (error) {
        PELLAR_LOG(Error, "Event cache", "Failed to put the cache file aside as %s (%s), since %s", aside.c_str(),
                   error.message().c_str(), reason.c_str());
        return false;
    }
    // A journal beside the new name belongs to the file that the new one replaces, and would be played into it; one
    // beside the old name would be played into the replacement.
    fs::rename(JournalOf(path), JournalOf(aside), error);
    if (error)
        fs::remove(JournalOf(aside), error);
    if (!replacement.empty()) {
        fs::rename(replacement, path, error);
        if (error) {
            PELLAR_LOG(Error, "Event cache", "Failed to put the cache file aside (%s), since %s",
                       error.message().c_str(), reason.c_str());
            fs::remove(replacement, error);
            return false;
        }
    }
    if (fs::is_regular_file(fs::symlink_status(aside, error)))
        fs::permissions(aside, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, error);
    PELLAR_LOG(Error, "Event cache", "Failed to use the cache file, since %s; it is kept as %s", reason.c_str(),
               aside.c_str());
    return true;
}

void CEventCacheDBConn::Delete()
{
    Close();
    const std::string path = Path();
    KRT_DeleteFile(path.c_str());
    KRT_DeleteFile(JournalOf(path).c_str());
}

void CEventCacheDBConn::LogError(const Tabulix::CSQlite3Error& error)
{
    PELLAR_LOG(Fatal, "Event cache", "data base error, error code: %d, error message: %s", error.Code(), error.what());
}

} // namespace pel
