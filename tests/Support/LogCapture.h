#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

/// Collects what is logged while it lives, through log4cxx as a host would.
class LogCapture {
public:
    using Lines = std::vector<std::string>;

    LogCapture();
    ~LogCapture();

    /// Removes and returns the records so far, each as "LEVEL logger: message".
    Lines Take();

    /// The same without Debug and Info records.
    Lines TakeProblems();

    /// "file:line function" of the newest record.
    std::string LastLocation() const;

    /// The same as `Take`, each record followed by " @ file:line function".
    Lines TakeLocated();

private:
    class Appender;
    std::shared_ptr<Appender> appender;
};

/// Matches a record of `TakeLocated` that `function` in `file` wrote, at any line.
inline auto Located(const std::string& record, const std::string& file, const std::string& function)
{
    return testing::AllOf(testing::StartsWith(record + " @ " + file + ':'), testing::EndsWith(' ' + function));
}
