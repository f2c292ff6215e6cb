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

struct AddComparison {
    AddComparison(Comparison c) { Comparisons().push_back(std::move(c)); }  // NOLINT
};

}  // namespace bench

#define VELKOR_COMPARE(id, figure, subject, yardstick, reach) \
    static const ::bench::AddComparison compare_##id{{figure, subject, yardstick, reach}};
