#pragma once

// The figures a benchmark executable adds to the closing table of `make bench`: one line per figure (our time,
// the reference time measured in the same run, their ratio and its limit), printed and appended to the file named
// by VANTO_BENCH_FIGURES, which scripts/bench-table turns into the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench {

/// How a figure's ratio is judged.
enum class Limit { AtMost, AtLeast, Information };

/// Keeps the processor time per iteration of every run by benchmark name (real time swings with the load of a
/// shared machine), and prints the runs as usual.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                _times[run.benchmark_name()].push_back(run.GetAdjustedCPUTime() * Scale(run.time_unit));
        ConsoleReporter::ReportRuns(runs);
    }
    /// The mean time of a benchmark in nanoseconds (0 when it did not run).
    double Nanoseconds(const std::string& name) const {
        auto it = _times.find(name);
        if (it == _times.end() || it->second.empty()) return 0.0;
        double sum = 0.0;
        for (double t : it->second)
            sum += t;
        return sum / static_cast<double>(it->second.size());
    }

private:
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1.0;
        }
    }
    std::map<std::string, std::vector<double>> _times;
};

/// Records one figure from two benchmarks of the run; false when it fails its limit (or did not run).
inline bool Record(const FigureReporter& reporter, const std::string& figure, const std::string& ours,
                   const std::string& reference, double limit, Limit kind = Limit::AtMost) {
    const double a = reporter.Nanoseconds(ours), b = reporter.Nanoseconds(reference);
    const double ratio = b > 0.0 ? a / b : 0.0;
    const bool ran = a > 0.0 && b > 0.0;
    const bool pass = ran && (kind == Limit::Information || (kind == Limit::AtMost ? ratio <= limit : ratio >= limit));
    const char* judged = kind == Limit::AtMost ? "max" : (kind == Limit::AtLeast ? "min" : "info");
    std::printf("figure: %s: %.4g ns / %.4g ns = %.3g (%s %g) %s\n", figure.c_str(), a, b, ratio, judged, limit,
                kind == Limit::Information ? "info" : (pass ? "pass" : "FAIL"));
    if (const char* path = std::getenv("VANTO_BENCH_FIGURES"))
        if (std::FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s\t%.6g\t%.6g\t%.6g\t%g\t%s\t%s\n", figure.c_str(), a, b, ratio, limit, judged,
                         ran ? (kind == Limit::Information ? "info" : (pass ? "pass" : "FAIL")) : "FAIL");
            std::fclose(file);
        }
    return pass;
}

} // namespace bench
