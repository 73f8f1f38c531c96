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

    /// Opens the file, creating it if need be. A failure is logged.
    bool CreateDataBase();

    /// Runs `action`. If the database fails it, the error is logged and returned.
    template <class Action>
    static std::optional<Tabulix::CSQlite3Error> ErrorOf(const Action& action)
    {
        try {
            action();
            return std::nullopt;
        } catch (const Tabulix::CSQlite3Error& error) {
            LogError(error);
            return error;
        }
    }

private:
    static void LogError(const Tabulix::CSQlite3Error& error);
};

} // namespace pel
