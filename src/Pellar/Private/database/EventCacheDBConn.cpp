#include <Pellar/Private/database/EventCacheDBConn.h>

#include <Pellar/Private/Log.h>

#include <Groundel/Utilities.h>
#include <KRT/KRT.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pel {
namespace {

namespace fs = std::filesystem;

/// What SQLite keeps beside a file, by the suffix of its name: the journal first, then the log and the shared memory of
/// a file in write-ahead mode.
constexpr const char* kBeside[] = {"-journal", "-wal", "-shm"};

/// What stands at a path, as far as its use as the cache file or its journal goes.
enum class Place { Empty, Ours, Folder, Other };

struct Found {
    Place place = Place::Empty;
    const char* why = ""; ///< Why it is not ours, as the end of a sentence.
};

Found Examine(const std::string& path)
{
    // What cannot even be examined is left to the open, which then fails.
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
        break;
    default:
        return {Place::Other, "it is no regular file"};
    }
#ifndef _WIN32
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && status.st_uid != geteuid())
        return {Place::Other, "it belongs to another user"};
#endif
    return fs::hard_link_count(path, error) > 1 ? Found{Place::Other, "it has another name as well"}
                                                : Found{Place::Ours};
}

/// The file that stands at a path, where the system tells files apart by more than their names.
std::optional<std::pair<std::uintmax_t, std::uintmax_t>> IdentityOf(const std::string& path)
{
#ifndef _WIN32
    struct stat status {};
    if (stat(path.c_str(), &status) == 0)
        return std::pair<std::uintmax_t, std::uintmax_t>(status.st_dev, status.st_ino);
#else
    // A file that SQLite holds open cannot be renamed.
    static_cast<void>(path);
#endif
    return std::nullopt;
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

/// `base`, or else the first of `base.2`, `base.3` and on, that neither a file nor its journal takes: nothing put aside
/// replaces another.
std::string FreeName(const std::string& base)
{
    std::string name = base;
    const auto taken = [](const std::string& name) {
        return Exists(name) || std::any_of(std::begin(kBeside), std::end(kBeside),
                                           [&](const char* beside) { return Exists(name + beside); });
    };
    for (int number = 2; taken(name); ++number)
        name = base + '.' + std::to_string(number);
    return name;
}

/// Renames what stands at `from` to `to`. What is ours is then for its owner alone; anything else (a link, another
/// user's file, a file with another name as well) is only renamed, so that no other file changes.
bool MoveOurs(const std::string& from, const std::string& to, std::error_code& error)
{
    const bool ours = Examine(from).place == Place::Ours;
    fs::rename(from, to, error);
    if (!error && ours) {
        std::error_code ignored;
        fs::permissions(to, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, ignored);
    }
    return !error;
}

/// Clears the place of the file's journal or copy of what is not ours: it is kept under another name, unread, since it
/// may be anybody's. SQLite would open a pipe there and wait on it for ever.
void ClearPlaceOf(const char* what, const std::string& path)
{
    const Found found = Examine(path);
    if (found.place == Place::Empty || found.place == Place::Ours)
        return;
    std::error_code error;
    if (const std::string aside = FreeName(path + CEventCacheDBConn::kAside); MoveOurs(path, aside, error)) {
        PELLAR_LOG(Error, "Event cache", "Failed to use the %s of the cache file, since %s; it is kept as %s", what,
                   found.why, aside.c_str());
    } else {
        PELLAR_LOG(Error, "Event cache",
                   "Failed to use the %s of the cache file, since %s and cannot be moved (%s); the cache file cannot "
                   "be used while it stands there",
                   what, found.why, error.message().c_str());
    }
}

} // namespace

std::string CEventCacheDBConn::Path(const char* suffix)
{
    return Groundel::FileUtil::GetCurExeDirUtf8() + "CacheEventTmp" + suffix;
}

void CEventCacheDBConn::CreateForOwner(const std::string& path)
{
    // SQLite gives the journal the permissions of its file.
#ifndef _WIN32
    if (const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        file >= 0)
        close(file);
#else
    static_cast<void>(path);
#endif
}

void CEventCacheDBConn::PreparePlace()
{
    const std::string path = Path(), copy = Path(kCopy);
    ClearPlaceOf("copy", copy);
    if (Examine(copy).place == Place::Ours) {
        // The copy is renamed only once it is whole, and after the damaged file has gone aside.
        if (Examine(path).place == Place::Empty) {
            std::error_code error;
            fs::remove(copy + kBeside[0], error);
            fs::rename(copy, path, error);
            PELLAR_LOG(Error, "Event cache",
                       "Failed to finish replacing the damaged cache file before a stop; the copy %s %s", copy.c_str(),
                       error ? ("could not take its place: " + error.message()).c_str() : "takes its place now");
        } else if (Remove(copy).empty()) {
            PELLAR_LOG(Error, "Event cache",
                       "Failed to finish a copy of the damaged cache file before a stop; the unfinished copy %s is "
                       "removed",
                       copy.c_str());
        }
    }

    if (const Found found = Examine(path); found.place == Place::Other)
        PutAside(found.why);
    ClearPlaceOf("journal", path + kBeside[0]);
}

bool CEventCacheDBConn::CreateDataBase()
{
    if (std::error_code error; Groundel::FileUtil::GetCurExeDirUtf8().empty()) {
        PELLAR_LOG(Warn, "Event cache",
                   "Failed to find the executable's folder; the cache file goes to the working folder %s",
                   fs::current_path(error).string().c_str());
    }
    PreparePlace();
    const std::string path = Path();
    CreateForOwner(path);
    const auto error = Attempt(true, [&] { Open(path, true, ""); });
    identity = IdentityOf(path);
    if (error)
        LogUnopened(*error);
    return !error;
}

bool CEventCacheDBConn::StillNamed() const
{
    return IdentityOf(Path()) == identity;
}

bool CEventCacheDBConn::PutAside(const std::string& reason, const std::string& copied)
{
    Close();
    const std::string path = Path(), copy = Path(kCopy), aside = FreeName(Path(kAside));
    std::error_code error, undone;
    // What SQLite keeps beside the file goes first: a journal that stayed behind would be played into the file that
    // takes the name next. Where a later step fails and the file is back in its place, so is each of them, which may
    // hold what the file lacks.
    for (const char* beside : kBeside) {
        if (!error && Exists(path + beside))
            MoveOurs(path + beside, aside + beside, error);
    }
    if (!error && MoveOurs(path, aside, error) && !copied.empty()) {
        fs::rename(copy, path, error);
        if (error)
            fs::rename(aside, path, undone);
    }
    for (const char* beside : kBeside) {
        if (error && !undone && Exists(aside + beside))
            fs::rename(aside + beside, path + beside, undone);
    }
    if (!error) {
        PELLAR_LOG(Error, "Event cache", "Failed to use the cache file, since %s; %sit is kept as %s", reason.c_str(),
                   copied.empty() ? "" : (copied + "; ").c_str(), aside.c_str());
        return true;
    }
    if (copied.empty()) {
        PELLAR_LOG(Error, "Event cache", "Failed to put the cache file aside as %s (%s), since %s", aside.c_str(),
                   error.message().c_str(), reason.c_str());
        return false;
    }
    Remove(copy);
    PELLAR_LOG(Error, "Event cache", "Failed to replace the cache file by a copy of what could be read (%s), since %s",
               error.message().c_str(), reason.c_str());
    return false;
}

std::string CEventCacheDBConn::Remove(const std::string& path)
{
    if (KRT_DeleteFile(path.c_str()) != 0) {
        const int cause = errno;
        if (Exists(path))
            return std::strerror(cause);
    }
    for (const char* beside : kBeside) {
        std::error_code error;
        fs::remove(path + beside, error);
    }
    return {};
}

void CEventCacheDBConn::Delete()
{
    Close();
    const std::string path = Path();
    if (const std::string why = Remove(path); !why.empty())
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
