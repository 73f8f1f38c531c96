#include <Support/LogCapture.h>

#include <log4cxx/appenderskeleton.h>
#include <log4cxx/logger.h>
#include <log4cxx/spi/loggingevent.h>

#include <algorithm>
#include <mutex>
#include <utility>

class LogCapture::Appender : public log4cxx::AppenderSkeleton {
public:
    std::mutex mutex;
    Lines lines;
    Lines locations;
    std::string lastLocation;

    void close() override {}
    bool requiresLayout() const override { return false; }

private:
    void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override
    {
        const std::lock_guard lock(mutex);
        lines.push_back(event->getLevel()->toString() + ' ' + event->getLoggerName() + ": " + event->getMessage());
        const auto& at = event->getLocationInformation();
        lastLocation = at.getShortFileName() + (':' + std::to_string(at.getLineNumber())) + ' ' + at.getMethodName();
        locations.push_back(lastLocation);
    }
};

LogCapture::LogCapture() : appender(std::make_shared<Appender>())
{
    log4cxx::Logger::getRootLogger()->addAppender(appender);
}

LogCapture::~LogCapture()
{
    log4cxx::Logger::getRootLogger()->removeAppender(appender);
}

LogCapture::Lines LogCapture::Take()
{
    const std::lock_guard lock(appender->mutex);
    appender->locations.clear();
    return std::exchange(appender->lines, {});
}

LogCapture::Lines LogCapture::TakeProblems()
{
    Lines lines = Take();
    const auto harmless = [](const std::string& line) { return line.find("INFO") == 0 || line.find("DEBUG") == 0; };
    lines.erase(std::remove_if(lines.begin(), lines.end(), harmless), lines.end());
    return lines;
}

std::string LogCapture::LastLocation() const
{
    const std::lock_guard lock(appender->mutex);
    return appender->lastLocation;
}

LogCapture::Lines LogCapture::TakeLocated()
{
    const std::lock_guard lock(appender->mutex);
    Lines lines = std::exchange(appender->lines, {});
    const Lines locations = std::exchange(appender->locations, {});
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] += " @ " + locations[i];
    return lines;
}
