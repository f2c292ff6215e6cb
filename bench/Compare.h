#pragma once
// Figures that velkor-bench prints beside their yardsticks. A comparison names two benchmarks of
// the same run and the ratio they should keep; the program reports, it does not fail.
//
//   VELKOR_COMPARE(typed_read, "reading 200 heroes into records", "BM_ReadHerosTyped",
//                  "BM_ParseHerosUntyped", 1.5);

#include <string>
#include <vector>

namespace bench {

struct Comparison {
    std::string figure;     // what is measured, in words
    std::string subject;    // benchmark name
    std::string yardstick;  // benchmark name
    double reach;           // subject / yardstick at most this
};

std::vector<Comparison>& Comparisons();

// A figure that is no ratio of two benchmark times (processor seconds, frames, megabytes), as a
// benchmark measured it, with what it is set beside and the reach, all as printed. A benchmark
// reports it once; the program prints every one after the comparisons.
struct Measured {
    std::string figure;     // what is measured, in words
    std::string value;      // the figure
    std::string yardstick;  // what it stands beside, from the same run
    std::string reach;
    bool ok{};
};

void Report(Measured m);
const std::vector<Measured>& Reported();

struct AddComparison {
    AddComparison(Comparison c) { Comparisons().push_back(std::move(c)); }  // NOLINT
};

}  // namespace bench

#define VELKOR_COMPARE(id, figure, subject, yardstick, reach) \
    static const ::bench::AddComparison compare_##id{{figure, subject, yardstick, reach}};
