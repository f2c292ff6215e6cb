// Runs every benchmark, then prints each figure beside its yardstick from the same run.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>
#include <string_view>

#include "Compare.h"
#include "Session.h"
#include "engine/platform/Log.h"

namespace bench {

std::vector<Comparison>& Comparisons() {
    static std::vector<Comparison> all;
    return all;
}

namespace {

std::vector<Measured>& MeasuredRows() {
    static std::vector<Measured> all;
    return all;
}

// Keeps the time of each benchmark while the console reporter prints as usual.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(OO_Tabular) {}  // no colour codes: the figures are read from logs
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

void Report(Measured m) {
    // A benchmark that runs more than once reports its last run.
    for (Measured& old : MeasuredRows())
        if (old.figure == m.figure) {
            old = std::move(m);
            return;
        }
    MeasuredRows().push_back(std::move(m));
}

const std::vector<Measured>& Reported() {
    return MeasuredRows();
}

}  // namespace bench

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == bench::kProbeFlag) return bench::RunProbe(argv[2]);
    benchmark::Initialize(&argc, argv);
    bench::Collector collector;
    // The client's own log goes on in the figures' place only for warnings and errors.
    engine::Log::SetLevel(engine::LogLevel::Warn);
    benchmark::RunSpecifiedBenchmarks(&collector);
    bench::Session::Close();
    benchmark::Shutdown();

    fmt::print("\n{:<60} {:>12} {:>12} {:>8} {:>8}\n", "figure", "subject", "yardstick", "ratio", "reach");
    for (const bench::Comparison& c : bench::Comparisons()) {
        auto s = collector.times.find(c.subject);
        auto y = collector.times.find(c.yardstick);
        if (s == collector.times.end() || y == collector.times.end() || y->second <= 0) continue;
        const double ratio = s->second / y->second;
        fmt::print("{:<60} {:>12.4g} {:>12.4g} {:>8.2f} {:>8.2f} {}\n", c.figure, s->second, y->second, ratio,
                   c.reach, ratio <= c.reach ? "ok" : "SHORT");
    }
    if (!bench::Reported().empty()) {
        fmt::print("\n{:<60} {:>28} {:>28} {:>22}\n", "figure", "measured", "yardstick", "reach");
        for (const bench::Measured& m : bench::Reported())
            fmt::print("{:<60} {:>28} {:>28} {:>22} {}\n", m.figure, m.value, m.yardstick, m.reach,
                       m.ok ? "ok" : "SHORT");
    }
    return 0;
}
