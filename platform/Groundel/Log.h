#pragma once

#include <Groundel/Export.h>
#include <Groundel/Singleton.h>

#include <log4cxx/spi/location/locationinfo.h>

namespace Groundel {
namespace details {

/// Hands records to the log4cxx logger of the given name. While that logger has no appender, and once the process
/// has begun to exit, Warn and above go to standard error instead. Any thread may call at any time.
class PLATFORM_API CLog {
public:
    enum class Level { Debug, Info, Warn, Error, Fatal };
    using Location = log4cxx::spi::LocationInfo;

    /// Whether a record of this level would be written.
    bool IsEnabled(Level level, const char* logger) const;

    void Debug(const char* logger, const char* text, const Location& at) { Write(Level::Debug, logger, text, at); }
    void Info(const char* logger, const char* text, const Location& at) { Write(Level::Info, logger, text, at); }
    void Warn(const char* logger, const char* text, const Location& at) { Write(Level::Warn, logger, text, at); }
    void Error(const char* logger, const char* text, const Location& at) { Write(Level::Error, logger, text, at); }
    void Fatal(const char* logger, const char* text, const Location& at) { Write(Level::Fatal, logger, text, at); }

private:
    void Write(Level level, const char* logger, const char* text, const Location& at);
};

} // namespace details

/// Unlike other singletons the logger is never destroyed, since their destructors use it.
template <>
PLATFORM_API details::CLog& CSingleton<details::CLog>::Instance();

} // namespace Groundel
