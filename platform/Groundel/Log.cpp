#include <Groundel/Log.h>

#include <log4cxx/logger.h>

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <shared_mutex>
#include <type_traits>

namespace Groundel {
namespace details {
namespace {

// log4cxx makes its statics on first use, so at exit they can be destroyed before an older object that still logs.
// It is therefore given up, between two records, as soon as the exit shows.
std::shared_mutex log4cxxInUse;
bool log4cxxGivenUp = false;
static_assert(std::is_trivially_destructible_v<std::shared_mutex>, "must outlive every destructor");

struct ExitWatch {
    ~ExitWatch()
    {
        const std::lock_guard lock(log4cxxInUse);
        log4cxxGivenUp = true;
    }
};

// exit() destroys its thread's thread-local objects before any static one, which is the earliest sign there is. Only
// on the main thread does that sign mean nothing else; for an exit from another thread see the static watches below.
const struct MainThreadWatch {
    MainThreadWatch()
    {
        if (gettid() == getpid()) {
            thread_local const ExitWatch watch;
        }
    }
} mainThreadWatch;

log4cxx::LevelPtr ToLog4cxx(CLog::Level level)
{
    using log4cxx::Level;
    constexpr log4cxx::LevelPtr (*kLevels[])() = {Level::getDebug, Level::getInfo, Level::getWarn, Level::getError,
                                                  Level::getFatal};
    return kLevels[static_cast<int>(level)]();
}

/// Where a record goes: to `logger` if there is one, else to standard error.
struct Route {
    bool enabled = false;
    log4cxx::LoggerPtr logger;
};

bool HasAppender(log4cxx::LoggerPtr logger)
{
    while (logger && logger->getAllAppenders().empty())
        logger = logger->getParent();
    return logger != nullptr;
}

Route FindRoute(CLog::Level level, const char* name)
{
    if (!log4cxxGivenUp) {
        auto logger = log4cxx::Logger::getLoggerLS(name);
        const bool enabled = logger->isEnabledFor(ToLog4cxx(level));
        static const ExitWatch newerThanTheLoggers;
        if (!enabled || HasAppender(logger))
            return {enabled, std::move(logger)};
    }
    return {level >= CLog::Level::Warn, nullptr};
}

} // namespace

bool CLog::IsEnabled(Level level, const char* logger) const
{
    const std::shared_lock lock(log4cxxInUse);
    return FindRoute(level, logger).enabled;
}

void CLog::Write(Level level, const char* logger, const char* text, const Location& at)
{
    const std::shared_lock lock(log4cxxInUse);
    const Route route = FindRoute(level, logger);
    if (!route.enabled)
        return;

    if (route.logger) {
        route.logger->forcedLogLS(ToLog4cxx(level), text, at);
        static const ExitWatch newerThanTheAppenders;
    } else {
        constexpr const char* kNames[] = {"DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
        std::fprintf(stderr, "%s %s - %s\n", kNames[static_cast<int>(level)], logger, text);
    }
}

} // namespace details

template <>
details::CLog& CSingleton<details::CLog>::Instance()
{
    static details::CLog log;
    return log;
}

} // namespace Groundel
