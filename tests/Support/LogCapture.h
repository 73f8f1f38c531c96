#pragma once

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

private:
    class Appender;
    std::shared_ptr<Appender> appender;
};
