// Every kept finding of the fuzzers (tests/fuzz-cases/<target>/) and every seed, fed through the
// same target function that the fuzzer calls. A finding that comes back fails here as a broken
// check, an escaped exception or, under the sanitizers, a report.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Targets.h"
#include "engine/assets/Bundle.h"

[[noreturn]] void velkor_fuzz::Fail(const char* what, const char* file, int line) {
    throw Broken{what, file, line};
}

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    void (*run)(std::string_view);
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

const Target kTargets[] = {
    {"frame", &velkor_fuzz::Frame},       {"json", &velkor_fuzz::Json},
    {"richtext", &velkor_fuzz::RichText}, {"manifest", &velkor_fuzz::Manifest},
    {"bundle", &velkor_fuzz::Bundle},     {"template", &velkor_fuzz::Template},
    {"patch", &velkor_fuzz::Patch},
};

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Replay : public ::testing::TestWithParam<Target> {};

TEST_P(Replay, SeedsAndKeptFindingsPassTheTarget) {
    const Target& target = GetParam();
    std::vector<fs::path> files = FilesIn(fs::path(VELKOR_FUZZ_SEEDS) / target.name);
    const std::vector<fs::path> cases = FilesIn(fs::path(VELKOR_FUZZ_CASES) / target.name);
    files.insert(files.end(), cases.begin(), cases.end());
    ASSERT_FALSE(files.empty()) << "no inputs for " << target.name;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        try {
            target.run(Bytes(file));
        } catch (const velkor_fuzz::Broken& broken) {
            ADD_FAILURE() << broken.what << " at " << broken.file << ":" << broken.line;
        }
    }
}

// A few hundred bytes of bzip2 inflate to a gigabyte: such an entry reads as nothing, whether it
// claims its real size or a small one, and the read stops without holding more than it claims.
TEST(FuzzFindings, BundleEntriesThatInflatePastWhatTheyMayHoldReadAsNothing) {
    for (const char* name : {"bzip2-claims-a-gigabyte.ab", "bzip2-inflates-past-its-size.ab"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<engine::Bundle> bundle =
            engine::Bundle::Open(fs::path(VELKOR_FUZZ_CASES) / "bundle" / name);
        ASSERT_NE(bundle, nullptr);
        ASSERT_TRUE(bundle->Has("bomb.xml"));
        EXPECT_EQ(bundle->Read("bomb.xml"), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
