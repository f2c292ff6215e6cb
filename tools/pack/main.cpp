// velkor-pack SRC_DIR OUT_DIR: renders the asset sources into bundles, their manifest and the
// file list. Errors are printed one a line as "file:line: what" and the exit status is 1.
#include "engine/platform/Log.h"
#include "tools/pack/Pack.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

// The handler around the whole body catches what is thrown outside the packing call, such as while
// options are declared or the summary is formatted.
int main(int argc, char** argv) try {
    pack::PackOptions options;
    CLI::App app{"Renders the asset sources into bundles."};
    app.add_option("source", options.source, "the asset source folder")->required();
    app.add_option("output", options.output, "the folder the bundles go into")->required();
    // The default in the help text isn't filled in here; without the flag the field keeps the
    // value PackOptions gave it.
    app.add_option("--cache", options.cache, "the render cache folder (default: OUTPUT/../pack-cache)");
    app.add_option("--jobs,-j", options.jobs, "worker threads (default: one per core, at most 8)");
    app.add_option("--app-version", options.appVersion, "appVersion written to updateInfo.json");
    app.add_option("--res-version", options.resVersion, "resVersion written to updateInfo.json");
    app.add_option("--sound-font", options.soundFont, "the sound font scores are played with");
    // Returns from main on a bad command line and also after --help, so nothing below runs in
    // either case.
    CLI11_PARSE(app, argc, argv);

    // Set before packing, so that engine messages below a warning are dropped during the run.
    engine::Log::SetLevel(engine::LogLevel::Warn);
    pack::PackReport report;
    try {
        report = pack::PackAssets(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkor-pack: %s\n", e.what());
        return 1;
    }
    // Errors and the verdict go to stderr, while the summary of a good run goes to stdout.
    for (const pack::PackError& error : report.errors) std::fprintf(stderr, "%s\n", error.Text().c_str());
    if (!report.Ok()) {
        std::fprintf(stderr, "velkor-pack: %zu error(s); nothing written\n", report.errors.size());
        return 1;
    }
    std::printf("%s\n", fmt::format("velkor-pack: {} rendered, {} from the cache, {} file(s) changed",
                                    report.rendered, report.reused, report.written.size())
                            .c_str());
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "velkor-pack: %s\n", e.what());
    return 1;
}
