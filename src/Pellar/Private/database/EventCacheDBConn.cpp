#include <Pellar/Private/database/EventCacheDBConn.h>

#include <Pellar/Private/Log.h>

#include <Groundel/Utilities.h>
#include <KRT/KRT.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pel {
namespace {

namespace fs = std::filesystem;

/// What stands at a path, as far as its use as the cache file or its journal goes.
enum class Place { Empty, Ours, Folder, Other };

struct Found {
    Place place = Place::Empty;
    const char* why = ""; ///< Why it is not ours, as the end of a sentence.
};

Found Examine(const std::string& path)
{
#ifndef _WIN32
    struct stat status {};
    // What cannot even be examined is left to the open, which then fails.
    if (lstat(path.c_str(), &status) != 0)
        return {};
    if (S_ISDIR(status.st_mode))
        return {Place::Folder, "it is a folder"};
    if (S_ISLNK(status.st_mode))
        return {Place::Other, "it is a symbolic link"};
    if (!S_ISREG(status.st_mode))
        return {Place::Other, "it is no regular file"};
    if (status.st_uid != geteuid())
        return {Place::Other, "it belongs to another user"};
    if (status.st_nlink != 1)
        return {Place::Other, "it has another name as well"};
    return {Place::Ours};
#else
    std::error_code error;
    switch (fs::symlink_status(path, error).type()) {
    case fs::file_type::not_found:
    case fs::file_type::none:
        return {};
    case fs::file_type::directory:
        return {Place::Folder, "it is a folder"};
    case fs::file_type::symlink:
        return {Place::Other, "it is a symbolic link"};
    case fs::file_type::regular:
        return fs::hard_link_count(path, error) > 1 ? Found{Place::Other, "it has another name as well"}
                                                    : Found{Place::Ours};
    default:
        return {Place::Other, "it is no regular file"};
    }
#endif
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

/// Moves what stands at `from` to `to`, in place of what stood there: the older of two put aside goes.
bool MoveOver(const std::string& from, const std::string& to, std::error_code& error)
{
    fs::remove(to, error);
    fs::rename(from, to, error);
    return !error;
}

/// Moves the file and its journal aside, the journal first: a journal that stayed behind would be played into the file
/// that takes the name next. A journal beside the aside name belongs to the file put aside before, which goes.
bool MoveAside(std::error_code& error)
{
    const std::string path = CEventCacheDBConn::Path(), aside = CEventCacheDBConn::AsidePath();
    const std::string journal = CEventCacheDBConn::JournalOf(path), asideJournal = CEventCacheDBConn::JournalOf(aside);
    if (Exists(journal) ? !MoveOver(journal, asideJournal, error) : (fs::remove(asideJournal, error), false))
        return false;
    if (!MoveOver(path, aside, error))
        return false;
    // Only a regular file: the permissions of a link would be those of its target.
    std::error_code ignored;
    if (fs::is_regular_file(fs::symlink_status(aside, ignored)))
        fs::permissions(aside, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, ignored);
    return true;
}

} // namespace

std::string CEventCacheDBConn::Path()
{
    return Groundel::FileUtil::GetCurExeDirUtf8() + "CacheEventTmp";
}

std::string CEventCacheDBConn::AsidePath()
{
    return Path() + ".unreadable";
}

std::string CEventCacheDBConn::CopyPath()
{
    return Path() + ".salvaged";
}

std::string CEventCacheDBConn::JournalOf(const std::string& path)
{
    return path + "-journal";
}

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

void CEventCacheDBConn::PreparePlace()
{
    const std::string path = Path(), copy = CopyPath();
    const Found file = Examine(path);
    if (const Found left = Examine(copy); left.place != Place::Empty) {
        std::string why;
        // The copy is renamed only once it is whole, and after the damaged file has gone aside.
        if (file.place == Place::Empty && left.place == Place::Ours) {
            std::error_code error;
            fs::remove(JournalOf(copy), error);
            fs::rename(copy, path, error);
            PELLAR_LOG(Error, "Event cache",
                       "Failed to finish replacing the damaged cache file before a stop; the copy %s %s", copy.c_str(),
                       error ? ("could not take its place: " + error.message()).c_str() : "takes its place now");
        } else if (Remove(copy, why)) {
            PELLAR_LOG(Error, "Event cache",
                       "Failed to finish a copy of the damaged cache file before a stop; the unfinished copy %s is "
                       "removed",
                       copy.c_str());
        }
    }

    if (const Found found = Examine(path); found.place == Place::Other)
        PutAside(found.why);

    const std::string journal = JournalOf(path);
    std::error_code error;
    switch (const Found found = Examine(journal); found.place) {
    case Place::Empty:
    case Place::Ours:
        break;
    case Place::Other:
        // SQLite would open it, and a pipe would keep that open waiting for ever. Whatever it holds is not ours.
        fs::remove(journal, error);
        PELLAR_LOG(Error, "Event cache", "Failed to use the journal of the cache file, since %s; it is %s", found.why,
                   error ? ("kept, since it cannot be removed: " + error.message()).c_str() : "removed");
        break;
    case Place::Folder:
        // What a folder holds may be anybody's, so it is kept.
        if (const std::string aside = journal + ".unreadable"; MoveOver(journal, aside, error)) {
            PELLAR_LOG(Error, "Event cache",
                       "Failed to use the journal of the cache file, since %s is a folder; it is "
                       "kept as %s",
                       journal.c_str(), aside.c_str());
        } else {
            PELLAR_LOG(Error, "Event cache",
                       "Failed to use the journal of the cache file, since %s is a folder, which cannot be moved (%s); "
                       "the cache file cannot be used while it stands there",
                       journal.c_str(), error.message().c_str());
        }
        break;
    }
}

bool CEventCacheDBConn::CreateDataBase()
{
    PreparePlace();
    const std::string path = Path();
    CreateForOwner(path);
    const auto error = ErrorOf([&] { Open(path, true, ""); });
    if (error)
        LogUnopened(*error);
    return !error;
}

bool CEventCacheDBConn::PutAside(const std::string& reason)
{
    Close();
    std::error_code error;
    if (!MoveAside(error)) {
        PELLAR_LOG(Error, "Event cache", "Failed to put the cache file aside as %s (%s), since %s", AsidePath().c_str(),
                   error.message().c_str(), reason.c_str());
        return false;
    }
    PELLAR_LOG(Error, "Event cache", "Failed to use the cache file, since %s; it is kept as %s", reason.c_str(),
               AsidePath().c_str());
    return true;
}

bool CEventCacheDBConn::ReplaceWithCopy(const std::string& reason, const std::string& done)
{
    Close();
    const std::string path = Path(), copy = CopyPath();
    std::error_code error, undone;
    if (MoveAside(error)) {
        fs::rename(copy, path, error);
        if (!error) {
            PELLAR_LOG(Error, "Event cache", "Failed to use the cache file, since %s; %s; it is kept as %s",
                       reason.c_str(), done.c_str(), AsidePath().c_str());
            return true;
        }
        fs::rename(AsidePath(), path, undone);
    }
    std::string why;
    Remove(copy, why);
    PELLAR_LOG(Error, "Event cache", "Failed to replace the cache file by a copy of what could be read (%s), since %s",
               error.message().c_str(), reason.c_str());
    return false;
}

bool CEventCacheDBConn::Remove(const std::string& path, std::string& why)
{
    if (KRT_DeleteFile(path.c_str()) != 0) {
        const int cause = errno;
        if (Exists(path)) {
            why = std::strerror(cause);
            return false;
        }
    }
    std::error_code error;
    fs::remove(JournalOf(path), error);
    return true;
}

void CEventCacheDBConn::Delete()
{
    Close();
    const std::string path = Path();
    if (std::string why; !Remove(path, why))
        PELLAR_LOG(Error, "Event cache",
                   "Failed to delete the cache file %s (%s); the events left in it will come again at the next replay",
                   path.c_str(), why.c_str());
}

void CEventCacheDBConn::LogUnopened(const Tabulix::CSQlite3Error& error)
{
    PELLAR_LOG(Error, "Event cache", "Failed to open the cache file %s, since %s", Path().c_str(), error.what());
}

void CEventCacheDBConn::LogError(const Tabulix::CSQlite3Error& error)
{
    PELLAR_LOG(Fatal, "Event cache", "data base error, error code: %d, error message: %s", error.Code(), error.what());
}

} // namespace pel
