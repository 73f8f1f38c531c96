#pragma once

#include <Groundel/Singleton.h>
#include <Tabulix/SQLite3.h>

#include <optional>
#include <string>

namespace pel {

/// The connection to the cache file. The message-loop thread uses it until caching ends, and the replay after that.
class CEventCacheDBConn : public Tabulix::CSQLite3Conn, public Groundel::CSingleton<CEventCacheDBConn> {
public:
    /// The cache file, beside the host's executable.
    static std::string Path();

    /// Where a cache file that cannot be read is kept, beside the file.
    static std::string AsidePath();

    /// Opens the file, creating it if need be. A symbolic link in the place of the file is put aside and one in the
    /// place of its journal removed first: neither is followed. A failure is logged.
    bool CreateDataBase();

    /// Closes the file and moves it, with its journal, to `AsidePath`, in place of one put aside before, for its owner
    /// alone. With a `replacement`, that file takes its place at once, so that the path always names one of the two.
    /// Logs one Error line with `reason` and the new name. False if the file stays where it is.
    bool PutAside(const std::string& reason, const std::string& replacement = {});

    /// Makes an empty file, for its owner alone: the cache holds card numbers and identity-card pictures. A file
    /// that exists, or a link, is left as it is.
    static void CreateForOwner(const std::string& path);

    /// Closes the file and deletes it with its journal.
    void Delete();

    /// Runs `action`. If the database fails it, the error is logged and returned.
    template <class Action>
    static std::optional<Tabulix::CSQlite3Error> ErrorOf(const Action& action)
    {
        auto error = Attempt(action);
        if (error)
            LogError(*error);
        return error;
    }

    /// Runs `action`, and returns how the database failed it, without a log.
    template <class Action>
    static std::optional<Tabulix::CSQlite3Error> Attempt(const Action& action)
    {
        try {
            action();
            return std::nullopt;
        } catch (const Tabulix::CSQlite3Error& error) {
            return error;
        }
    }

    /// The Fatal line of a failed statement.
    static void LogError(const Tabulix::CSQlite3Error& error);
};

} // namespace pel
