#pragma once
// The fuzz targets: each takes one input of outside bytes and feeds it to one reader, checking
// what must hold for any input. The fuzzers call them, and so does the replay of kept findings.
//
// A sanitizer report, a crash or a hang is a finding by itself; FUZZ_CHECK adds the faults that
// sanitizers cannot see (a reader that loses data or disagrees with its own writer).

#include <string_view>

namespace velkor_fuzz {

// Socket frames: cutting the stream at NUL under a length bound, the frame cipher and Base64,
// and reading each frame as a message envelope.
void Frame(std::string_view input);
// Typed JSON records: the first byte picks the record or message type, the rest is its text.
void Json(std::string_view input);
// Rich text: colour, size, bold and <sprite=N> tags, line breaking and a label's caret.
void RichText(std::string_view input);
// The bundle dependency manifest and the order of dependencies it gives.
void Manifest(std::string_view input);
// A bundle (zip) and every entry read from it.
void Bundle(std::string_view input);
// A page template: validation against the style sheet, resolution, and building its nodes.
void Template(std::string_view input);
// A hot patch: the signature envelope, and a script signed with a fixed test key running in the
// sandbox, with its replacements called once.
void Patch(std::string_view input);

// Thrown (by the replay) or reported and aborted (by a fuzzer) when a check fails.
struct Broken {
    const char* what;
    const char* file;
    int line;
};
[[noreturn]] void Fail(const char* what, const char* file, int line);

}  // namespace velkor_fuzz

#define FUZZ_CHECK(condition) ((condition) ? void() : ::velkor_fuzz::Fail(#condition, __FILE__, __LINE__))

#ifdef VELKOR_FUZZ_MAIN
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef VELKOR_FUZZ_NO_LOG
#include "engine/platform/Log.h"
#define VELKOR_FUZZ_QUIET() engine::Log::SetLevel(engine::LogLevel::Off)
#else
#define VELKOR_FUZZ_QUIET()
#endif

// One fuzzer program: the entry point of the fuzzing engine calls the target's function.
#define VELKOR_FUZZ_MAIN_OF(function)                                                         \
    [[noreturn]] void velkor_fuzz::Fail(const char* what, const char* file, int line) {       \
        std::fprintf(stderr, "fuzz check failed: %s at %s:%d\n", what, file, line);           \
        std::abort();                                                                         \
    }                                                                                         \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                      \
        VELKOR_FUZZ_QUIET();                                                                  \
        return 0;                                                                             \
    }                                                                                         \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {       \
        ::velkor_fuzz::function(std::string_view(reinterpret_cast<const char*>(data), size)); \
        return 0;                                                                             \
    }
#else
#define VELKOR_FUZZ_MAIN_OF(function)
#endif
