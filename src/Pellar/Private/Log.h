#pragma once

#include <Groundel/Log.h>

#include <cstddef>
#include <string>

/// Writes one record: `PELLAR_LOG(Warn, "[pel]", "format", arguments...)`. While the level is off the arguments are
/// not even evaluated.
#define PELLAR_LOG(level, logger, ...)                                                                                 \
    do {                                                                                                               \
        auto& pellarLog = Groundel::CSingleton<Groundel::details::CLog>::Instance();                                   \
        if (pellarLog.IsEnabled(Groundel::details::CLog::Level::level, logger))                                        \
            pellarLog.level(logger, pel::FormatLogText(__VA_ARGS__).c_str(), LOG4CXX_LOCATION);                        \
    } while (false)

namespace pel {

/// Formats as printf does, cut at 4095 characters.
[[gnu::format(printf, 1, 2)]] std::string FormatLogText(const char* format, ...);

} // namespace pel
