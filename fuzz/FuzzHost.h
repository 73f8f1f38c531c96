#pragma once

#include <Pellar/Pellar.h>
#include <Simulator/Models.h>
#include <Simulator/Site.h>

#include <log4cxx/fileappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/simplelayout.h>

#include <cstdlib>

/// Starts the library, with every log record formatted and then thrown away.
inline void StartHost()
{
    const auto layout = std::make_shared<log4cxx::SimpleLayout>();
    log4cxx::Logger::getRootLogger()->addAppender(std::make_shared<log4cxx::FileAppender>(layout, "/dev/null"));
    pel::PellarInit({});
}

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}
