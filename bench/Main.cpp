/*
 * Keeps the rows of the table, registers one or two benchmarks for each, runs them and prints the
 * medians beside their targets. A row and its figures are joined by name alone: the row's text
 * names the first benchmark, and the same text with " (floor)" the second, so each text must be
 * unique. The Compare and limit functions fill the rows before the run, and TableReporter reads
 * them when all runs are over.
 */
#include "Bench.h"

#include <Pellar/Pellar.h>

#include <Groundel/Utilities.h>

#include <log4cxx/fileappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace {

// The library computes a median only from two or more repetitions, and the table is made of
// medians.
constexpr int kRepetitions = 5;

struct Row {
    std::string what;
    std::optional<Target> target; ///< None for a row about memory or a count.
    double megabyteLimit = 0;
    double countAtLeast = 0; ///< Above 0 for a row about a count.
};

std::vector<Row> rows;

benchmark::internal::Benchmark* Register(const std::string& name, const Body& body)
{
    return benchmark::RegisterBenchmark(name.c_str(), body)->Unit(benchmark::kSecond)->Repetitions(kRepetitions);
}

// Passes the result of `measure` off as the time of a single iteration, whatever its unit. A peak
// of 32 MB is thus recorded as 32 seconds and comes back from the reporter as 32.
void RegisterRuns(const std::string& name, const Measurement& measure)
{
    const auto body = [measure](benchmark::State& state) {
        while (state.KeepRunning())
            state.SetIterationTime(measure());
    };
    Register(name, body)->UseManualTime()->Iterations(1);
}

std::string Time(double seconds)
{
    const char* units[] = {"s", "ms", "us", "ns"};
    int unit = 0;
    // For example, 0.0025 becomes 2.5 ms; anything below a nanosecond stays in ns.
    for (; seconds < 1 && unit < 3; ++unit)
        seconds *= 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", seconds, units[unit]);
    return text;
}

/// Prints the medians as one table.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Single repetitions have no aggregate name and are passed over. The function name is
            // the registered one, without the suffixes for iterations or manual time, so it
            // matches the row's text.
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        std::printf("%-44s %10s %10s %6s  %s\n", "what", "Pellar", "floor", "ratio", "target");
        for (const Row& row : rows) {
            // A row that the command line's filter left out has no median and is not printed.
            if (medians.count(row.what))
                Print(row, medians[row.what], medians[row.what + " (floor)"]);
        }
    }

private:
    static void Print(const Row& row, double pellar, double floor)
    {
        // Holds for a row about memory; the other two kinds overwrite it below.
        bool met = pellar < row.megabyteLimit;
        if (row.target) {
            const bool rate = row.target->kind == Target::RateAtLeast;
            // Both figures are times, so a rate is the inverse: 1 s against a floor of 0.8 s is a
            // rate of 0.80, which meets a target of 0.7.
            const double ratio = rate ? floor / pellar : pellar / floor;
            met = rate ? ratio >= row.target->ratio : ratio <= row.target->ratio;
            std::printf("%-44s %10s %10s %6.2f  %s %g", row.what.c_str(), Time(pellar).c_str(), Time(floor).c_str(),
                        ratio, rate ? "rate >=" : "time <=", row.target->ratio);
        } else if (row.countAtLeast > 0) {
            met = pellar >= row.countAtLeast;
            std::printf("%-44s %10.0f %10s %6s  >= %g", row.what.c_str(), pellar, "", "", row.countAtLeast);
        } else {
            std::printf("%-44s %7.2f MB %10s %6s  < %g MB", row.what.c_str(), pellar, "", "", row.megabyteLimit);
        }
        std::puts(met ? "" : "  MISSED");
    }

    std::map<std::string, double> medians;
};

/// Sends the library's records to a file beside the program, so that the troubles that the benchmarks stage for the
/// cache do not mix with the table, and returns its path. The file is new for each run.
std::string LogToFile()
{
    const std::string path = Groundel::FileUtil::GetCurExeDirUtf8() + "PellarBench.log";
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    // Warn and above only, as a host without a configuration of its own sees them: Info has a line for each cached
    // event, which would weigh on what is measured.
    root->setLevel(log4cxx::Level::getWarn());
    root->addAppender(std::make_shared<log4cxx::FileAppender>(
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%p %c - %m%n")), path, false));
    return path;
}

} // namespace

void Compare(const std::string& what, const Body& pellar, const Body& floor, Target target)
{
    rows.push_back({what, target});
    Register(what, pellar);
    Register(what + " (floor)", floor);
}

void CompareRuns(const std::string& what, const Measurement& pellarSeconds, const Measurement& floorSeconds,
                 Target target)
{
    rows.push_back({what, target});
    RegisterRuns(what, pellarSeconds);
    RegisterRuns(what + " (floor)", floorSeconds);
}

void LimitMemory(const std::string& what, const Measurement& megabytes, double limit)
{
    rows.push_back({what, std::nullopt, limit});
    RegisterRuns(what, megabytes);
}

void CountAtLeast(const std::string& what, const Measurement& count, double minimum)
{
    // The minimum must be above 0, or Print takes the row for one about memory.
    rows.push_back({what, std::nullopt, 0, minimum});
    RegisterRuns(what, count);
}

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "failed: %s\n", what);
    // Skips destructors and exit handlers, so other threads may still be running. In a child
    // process this ends only the child; the parent then finds its pipe empty and fails a check of
    // its own.
    std::_Exit(1);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string log = LogToFile();
    // Has to precede the Add functions, since AddConfigBenchmarks already reads a configuration
    // through the library while it prepares its replies.
    Require(pel::PellarInit({}), "starting");
    AddEventBenchmarks();
    AddConfigBenchmarks();
    AddLoginBenchmarks();
    AddParallelBenchmarks();
    TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
    pel::PellarUnInit();
    RemoveEventFiles();
    std::fprintf(stderr, "The library's log is in %s\n", log.c_str());
}
