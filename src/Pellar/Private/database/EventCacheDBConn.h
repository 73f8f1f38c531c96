#pragma once

#include <Groundel/Singleton.h>
#include <Tabulix/SQLite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace pel {

/// The connection to the cache file, and the file's place. The message-loop thread uses it until caching ends, and the
/// replay after that.
///
/// Only a regular file that the process owns, under one name, is used as the file or as its journal. A file that cannot
/// be used as the cache is never deleted: it is moved to `Path(kAside)`, or to a numbered name beside it where that is
/// taken, and only what is ours is then made its owner's alone. A file that is damaged is first copied, as far as it
/// can be read, to `Path(kCopy)`, and the copy then takes its place by a rename; a stop at any moment leaves the file
/// or the copy, and the next start finishes what it began.
class CEventCacheDBConn : public Tabulix::CSQLite3Conn, public Groundel::CSingleton<CEventCacheDBConn> {
public:
    /// The cache file, beside the host's executable; with a suffix below, a place beside it.
    static std::string Path(const char* suffix = "");

    /// Where the first cache file that cannot be used is kept; later ones add ".2", ".3" and so on.
    static constexpr const char* kAside = ".unreadable";

    /// Where the copy of a damaged file is made before it takes the file's place.
    static constexpr const char* kCopy = ".salvaged";

    /// Opens the file, creating it if need be, after making its place and its journal's fit for use (above). Whatever
    /// it found out of place is logged. False, with an Error line that names the path, if the file cannot be opened.
    bool CreateDataBase();

    /// Whether the open file still has the cache's name: a second process in the folder may have put it aside.
    bool StillNamed() const;

    /// Closes the file and moves it, with what SQLite keeps beside it, to a free name beside `Path(kAside)`, unread.
    /// Where `copied` says what the finished copy at `Path(kCopy)` holds, the copy then takes the file's place. Logs
    /// one Error line with `reason`, `copied` and the new name. False if the file stays where it is, with the copy
    /// removed.
    bool PutAside(const std::string& reason, const std::string& copied = {});

    /// Makes an empty file, for its owner alone: the cache holds card numbers and identity-card pictures. A file
    /// that exists, or a link, is left as it is.
    static void CreateForOwner(const std::string& path);

    /// Removes a file and what SQLite keeps beside it. Returns why the file is still there; nothing once it is gone.
    static std::string Remove(const std::string& path);

    /// Closes the file and deletes it with what SQLite keeps beside it. An Error line says so if it cannot be deleted,
    /// and that its events will then come again.
    void Delete();

    /// Runs `action`, and returns how the database failed it, with its Fatal line where `logged`.
    template <class Action>
    static std::optional<Tabulix::CSQlite3Error> Attempt(bool logged, const Action& action)
    {
        try {
            action();
            return std::nullopt;
        } catch (const Tabulix::CSQlite3Error& error) {
            if (logged)
                LogError(error);
            return error;
        }
    }
    template <class Action>
    static std::optional<Tabulix::CSQlite3Error> Attempt(const Action& action)
    {
        return Attempt(false, action);
    }

    /// The Fatal line of a failed statement.
    static void LogError(const Tabulix::CSQlite3Error& error);

    /// The Error line, with the path, of a file that cannot be opened for now.
    static void LogUnopened(const Tabulix::CSQlite3Error& error);

private:
    /// The file that was opened, as the system tells it apart from others.
    std::optional<std::pair<std::uintmax_t, std::uintmax_t>> identity;

    /// Finishes or undoes a switch to a copy that a stop interrupted, and moves aside what is out of place.
    void PreparePlace();
};

} // namespace pel
