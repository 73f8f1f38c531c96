#pragma once

#include <Groundel/Log.h>

#include <cstddef>
#include <string>

/// Writes one record: `PELLAR_LOG(Warn, "[pel]", "format", arguments...)`. While the level is off the arguments are
/// not even evaluated.
#define PELLAR_LOG(level, logger, ...) PELLAR_LOG_AT(level, logger, LOG4CXX_LOCATION, __VA_ARGS__)

/// The same, for a helper that writes on behalf of its caller: `location` is the caller's `LOG4CXX_LOCATION`, which
/// the helper takes as a `const pel::LogLocation&`, so that the record names the operation that failed.
#define PELLAR_LOG_AT(level, logger, location, ...)                                                                    \
    do {                                                                                                               \
        auto& pellarLog = Groundel::CSingleton<Groundel::details::CLog>::Instance();                                   \
        if (pellarLog.IsEnabled(Groundel::details::CLog::Level::level, logger))                                        \
            pellarLog.level(logger, pel::FormatLogText(__VA_ARGS__).c_str(), location);                                \
    } while (false)

namespace pel {

/// Where a record was written: a source path, a function signature and a line.
using LogLocation = Groundel::details::CLog::Location;

/// Formats as printf does, cut at 4095 characters.
[[gnu::format(printf, 1, 2)]] std::string FormatLogText(const char* format, ...);

/// Makes what every record needs before a second thread can need it. log4cxx makes its levels on first use, as
/// function statics, which is safe; but a thread sanitizer cannot see inside log4cxx, and takes two threads that make
/// or first use them unordered for a race. Made here, on the thread that starts the library, they are ordered before
/// every thread that comes to the library afterwards.
void PrepareLog();

} // namespace pel
