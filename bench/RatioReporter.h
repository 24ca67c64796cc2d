// RatioReporter: the console table, then each measured figure next to its baseline of the same run.
#ifndef ORVANE_BENCH_RATIOREPORTER_H
#define ORVANE_BENCH_RATIOREPORTER_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Keeps each run's time per iteration so that ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                nanoseconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1e9 /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }
    void printRatio(const std::string& measured, const std::string& baseline) const {
        const auto m = nanoseconds.find(measured), b = nanoseconds.find(baseline);
        if (m == nanoseconds.end() || b == nanoseconds.end() || b->second <= 0) {
            return;
        }
        std::printf("%-32s %12.2f ns  vs %-22s %12.2f ns  ratio %.2f\n", measured.c_str(),
                    m->second, baseline.c_str(), b->second, m->second / b->second);
    }

private:
    std::map<std::string, double> nanoseconds;
};

// Runs the benchmarks the command line selects, then prints the ratio of each measured figure
// to its baseline under the heading; the body of a benchmark program's main.
inline int runWithRatios(int* argc, char** argv, const char* heading,
                         const std::vector<std::pair<const char*, const char*>>& ratios) {
    benchmark::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%s\n", heading);
    for (const auto& [measured, baseline] : ratios) {
        reporter.printRatio(measured, baseline);
    }
    benchmark::Shutdown();
    return 0;
}

#endif
