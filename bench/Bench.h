#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

using Body = std::function<void(benchmark::State&)>;

/// One run of something too long, or too final, to loop over. Returns what it measured.
using Measurement = std::function<double()>;

/// A ratio of Pellar's figure to the floor's.
struct Target {
    enum { TimeAtMost, RateAtLeast } kind;
    double ratio;
};

// Each adds a row to the table. Rows run in the order in which they are added.
void Compare(const std::string& what, const Body& pellar, const Body& floor, Target target);
void CompareRuns(const std::string& what, const Measurement& pellarSeconds, const Measurement& floorSeconds,
                 Target target);
void LimitMemory(const std::string& what, const Measurement& megabytes, double limit);
void CountAtLeast(const std::string& what, const Measurement& count, double minimum);

void AddEventBenchmarks();
void AddConfigBenchmarks();
void AddLoginBenchmarks();
void AddParallelBenchmarks();

/// Removes the files that the event rows keep from one run to the next.
void RemoveEventFiles();

/// Ends the program if what is being measured did not do its job.
void Require(bool condition, const char* what);
