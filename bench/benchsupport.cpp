/*
 * Shared running of the benchmark programs. initialize reads the color choice from the raw
 * arguments, lets Google Benchmark take its flags, strips --smoke into the file-level smokeRun and
 * rejects anything left; configure, smoke() and Reporter's constructor read that state, so
 * initialize must run first. runBenchmarks folds "nothing run" and the reporter's error flag into
 * one result, and guarded turns an escaping exception into a message and status 1.
 */
#include "bench/benchsupport.h"

#include "core/model/error.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace torvane::bench {

namespace {

bool smokeRun = false;
bool color = false;

// What --benchmark_color asks for; Google Benchmark keeps it to itself once a
// program passes a reporter of its own.
bool colorOf(int argc, char **argv)
{
    // The last --benchmark_color wins; the bare flag means true, and any value other than auto,
    // true, yes or 1 means false.
    std::string value = "auto";
    const std::string flag = "--benchmark_color";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == flag)
            value = "true";
        else if (a.rfind(flag + "=", 0) == 0)
            value = a.substr(flag.size() + 1);
    }
    if (value == "auto")
        return isatty(STDOUT_FILENO) && std::getenv("TERM") && std::strcmp(std::getenv("TERM"), "dumb") != 0;
    return value == "true" || value == "yes" || value == "1";
}

} // namespace

bool initialize(int *argc, char **argv)
{
    color = colorOf(*argc, argv);
    // Must come after colorOf, since Initialize removes the flags it recognizes from argv.
    benchmark::Initialize(argc, argv);
    // Compacts argv in place, keeping argv[0] and every argument but --smoke.
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            smokeRun = true;
        else
            argv[kept++] = argv[i];
    }
    *argc = kept;
    return !benchmark::ReportUnrecognizedArguments(*argc, argv);
}

bool smoke()
{
    return smokeRun;
}

benchmark::internal::Benchmark *configure(benchmark::internal::Benchmark *b, int repetitions, int iterations)
{
    if (smokeRun)
        return b->Iterations(1)->Repetitions(1);
    if (iterations > 0)
        b->Iterations(iterations);
    return b->Repetitions(repetitions)->ReportAggregatesOnly(true);
}

Reporter::Reporter() : benchmark::ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}

void Reporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &r : runs) {
        if (r.error_occurred)
            failed_ = true;
    }
    ConsoleReporter::ReportRuns(runs);
}

bool runBenchmarks(Reporter &reporter)
{
    const size_t count = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (count == 0) {
        std::fprintf(stderr, "no benchmark was run\n");
        return false;
    }
    if (reporter.failed()) {
        std::fprintf(stderr, "a benchmark ended with an error (see above)\n");
        return false;
    }
    return true;
}

int guarded(const char *program, const std::function<int()> &body)
{
    try {
        return body();
    } catch (const Error &e) {
        std::fprintf(stderr, "%s: %s\n", program, e.message().toUtf8().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
    }
    return 1;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    // Sorts a copy: {4, 1, 3, 2} gives m = 2 and (2 + 3) / 2 = 2.5; {3, 1, 2} gives 2.
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

} // namespace torvane::bench
