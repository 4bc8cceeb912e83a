#pragma once

// What every benchmark program shares: its command line (Google Benchmark's
// flags and --smoke), and a failure that shows as a message and a non-zero
// exit status instead of an abort or a silent zero.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace torvane::bench {

// Reads the command line: Google Benchmark's flags and --smoke, which runs
// each benchmark once, for one iteration, to show that the program works (its
// figures then mean nothing). Returns false after printing what it does not know.
bool initialize(int *argc, char **argv);

// Whether --smoke was given.
bool smoke();

// Sets `b` to run `repetitions` times, `iterations` each unless 0 (then
// Google Benchmark chooses), reporting the aggregates only; with --smoke once,
// for one iteration.
benchmark::internal::Benchmark *configure(benchmark::internal::Benchmark *b, int repetitions, int iterations = 0);

// A console reporter that notes a benchmark ending with an error. It colors
// its lines as Google Benchmark's own does: by --benchmark_color, and by
// default when the output is a terminal.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter();
    void ReportRuns(const std::vector<Run> &runs) override;
    bool failed() const { return failed_; }

private:
    bool failed_ = false;
};

// Runs the registered benchmarks that the flags select, through `reporter`.
// Returns false when none was selected or one ended with an error.
bool runBenchmarks(Reporter &reporter);

// Runs `body`, the program after its command line, and returns its exit
// status; an exception escaping it is printed as "<program>: <message>" on
// stderr and gives 1.
int guarded(const char *program, const std::function<int()> &body);

// The median of `v`, 0 for none.
double median(std::vector<double> v);

} // namespace torvane::bench
