#include <Pellar/Private/Log.h>

#include <cstdarg>
#include <cstdio>

namespace pel {

std::string FormatLogText(const char* format, ...)
{
    char text[4096] = {};
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

void PrepareLog()
{
    using Level = Groundel::details::CLog::Level;
    const auto& log = Groundel::CSingleton<Groundel::details::CLog>::Instance();
    for (const Level level : {Level::Debug, Level::Info, Level::Warn, Level::Error, Level::Fatal})
        log.IsEnabled(level, "pel");
}

} // namespace pel
