#pragma once

// The figures a benchmark executable adds to the closing table of `make bench`: one line per figure (our time,
// the reference time measured in the same run, their ratio and its limit), printed and appended, one whole line
// per write, to this executable's own file in the folder named by VANTO_BENCH_FIGURES (scripts/bench-table turns
// the folder into the table). Every benchmark runs several times and a figure takes the median of those runs,
// so one slow repetition on a loaded machine does not decide it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench {

/// How a figure's ratio is judged.
enum class Limit { AtMost, AtLeast, Information };

/// How often each benchmark runs unless the command line says otherwise.
constexpr int DefaultRepetitions = 5;

/// benchmark::Initialize with DefaultRepetitions repetitions (a --benchmark_repetitions given wins).
inline void Initialize(int* argc, char** argv) {
    static std::vector<char*> args;
    static std::string repetitions = "--benchmark_repetitions=" + std::to_string(DefaultRepetitions);
    args.assign(argv, argv + *argc);
    bool given = false;
    for (char* arg : args)
        given = given || std::string(arg).rfind("--benchmark_repetitions", 0) == 0;
    if (!given) args.insert(args.begin() + (args.empty() ? 0 : 1), repetitions.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
}

/// Keeps the processor time per iteration of every repetition by benchmark name (real time swings with the load
/// of a shared machine), and prints the runs as usual.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // Known by its function name and by its full name ("BM_X/iterations:200").
                const double time = run.GetAdjustedCPUTime() * Scale(run.time_unit);
                _times[run.run_name.function_name].push_back(time);
                if (run.run_name.str() != run.run_name.function_name) _times[run.run_name.str()].push_back(time);
            }
        ConsoleReporter::ReportRuns(runs);
    }
    /// The median time over the repetitions of a benchmark in nanoseconds (0 when it did not run).
    double Nanoseconds(const std::string& name) const {
        auto it = _times.find(name);
        if (it == _times.end() || it->second.empty()) return 0.0;
        std::vector<double> times = it->second;
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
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

/// Records a figure from two measured times (nanoseconds) of the same run; false when it fails its limit or
/// either time is missing.
inline bool RecordTimes(const std::string& figure, double a, double b, double limit, Limit kind = Limit::AtMost) {
    const double ratio = b > 0.0 ? a / b : 0.0;
    const bool ran = a > 0.0 && b > 0.0;
    const bool pass = ran && (kind == Limit::Information || (kind == Limit::AtMost ? ratio <= limit : ratio >= limit));
    const char* judged = kind == Limit::AtMost ? "max" : (kind == Limit::AtLeast ? "min" : "info");
    const char* result = ran ? (kind == Limit::Information ? "info" : (pass ? "pass" : "FAIL")) : "FAIL";
    std::printf("figure: %s: %.4g ns / %.4g ns = %.3g (%s %g) %s\n", figure.c_str(), a, b, ratio, judged, limit,
                result);
    if (const char* folder = std::getenv("VANTO_BENCH_FIGURES")) {
        // One file per executable, one write per line, so executables run side by side never mix their lines.
        const std::string path = std::string(folder) + "/" + program_invocation_short_name + ".tsv";
        char line[512];
        const int length = std::snprintf(line, sizeof line, "%s\t%.6g\t%.6g\t%.6g\t%g\t%s\t%s\n", figure.c_str(), a, b,
                                         ratio, limit, judged, result);
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (file >= 0 && length > 0) {
            const size_t size = std::min(static_cast<size_t>(length), sizeof line - 1);
            if (::write(file, line, size) != static_cast<ssize_t>(size))
                std::fprintf(stderr, "figures: could not write %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "figures: could not open %s\n", path.c_str());
        }
        if (file >= 0) ::close(file);
    }
    return pass;
}

/// Records one figure from two benchmarks of the run; false when it fails its limit (or did not run).
inline bool Record(const FigureReporter& reporter, const std::string& figure, const std::string& ours,
                   const std::string& reference, double limit, Limit kind = Limit::AtMost) {
    return RecordTimes(figure, reporter.Nanoseconds(ours), reporter.Nanoseconds(reference), limit, kind);
}

/// Records a time against a fixed budget (nanoseconds): the ratio is time / budget, judged at most 1.
inline bool RecordBudget(const std::string& figure, double nanoseconds, double budget) {
    return RecordTimes(figure, nanoseconds, budget, 1.0, Limit::AtMost);
}

} // namespace bench
