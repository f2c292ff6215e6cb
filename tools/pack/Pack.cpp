/*
 * Builds asset bundles from a source tree: scan and check, render, group, zip, write. Errors are
 * gathered and end the build before rendering, before grouping or before writing. Rendering runs
 * on several threads, each item filling its own slot of the products; the other stages run on the
 * calling thread. Finished files are held in memory by name, and none is written to the output
 * folder until all are packed. The list of files with their hashes is written last, after which
 * leftovers of the earlier build and unused cache entries are removed.
 */
#include "tools/pack/Pack.h"

#include "engine/assets/ResourcePath.h"
#include "engine/platform/Files.h"
#include "tools/pack/Cache.h"
#include "tools/pack/Digest.h"
#include "tools/pack/Process.h"
#include "tools/pack/Render.h"
#include "tools/pack/Sources.h"
#include "tools/pack/Zip.h"

#include <fmt/format.h>
#include <unistd.h>
#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace pack {
namespace fs = std::filesystem;
namespace json = boost::json;

std::string PackError::Text() const {
    if (file.empty()) return message;
    if (line > 0) return fmt::format("{}:{}: {}", file.generic_string(), line, message);
    return fmt::format("{}: {}", file.generic_string(), message);
}

// Gives the report a fixed order by file, then line, then message. Errors without a file come
// first, as an empty path sorts before the others.
bool PackError::operator<(const PackError& other) const {
    return std::tie(file, line, message) < std::tie(other.file, other.line, other.message);
}

namespace {

// Runs body(0) ... body(count - 1) on `jobs` threads.
void ParallelFor(size_t count, int jobs, const std::function<void(size_t)>& body) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) body(i);
    };
    std::vector<std::jthread> threads;
    // The calling thread is one of the workers, so 4 jobs start 3 more threads, and 8 jobs for 3
    // items start 2. The jthreads join on the way out, so every call has ended at the return. The
    // body must not throw: in a started thread that would end the program.
    for (int t = 1; t < jobs && static_cast<size_t>(t) < count; ++t) threads.emplace_back(work);
    work();
}

std::string JsonString(std::string_view text) {
    return json::serialize(json::string(text));
}

std::string Version(double value) {
    std::string text = fmt::format("{}", value);
    // Keeps a fraction on whole numbers: 2 becomes "2.0", while 1.5 stays "1.5".
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// Walks a sorted map and sorted sets, so equal dependencies give the same text byte for byte.
std::string ManifestText(const std::map<std::string, std::set<std::string>>& deps) {
    std::string out = "{\"bundles\": {";
    bool first = true;
    for (const auto& [bundle, needs] : deps) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        std::vector<std::string> names;
        for (const std::string& need : needs) names.push_back(JsonString(need));
        out += fmt::format("{}: {{\"deps\": [{}]}}", JsonString(bundle), fmt::join(names, ", "));
    }
    out += "\n}}\n";
    return out;
}

std::string UpdateInfoText(const PackOptions& options, const std::map<std::string, std::string>& files) {
    std::string out = fmt::format("{{\n  \"appVersion\": {},\n  \"resVersion\": {},\n  \"fileInfos\": [",
                                  Version(options.appVersion), Version(options.resVersion));
    bool first = true;
    for (const auto& [name, bytes] : files) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += fmt::format("{{\"name\": {}, \"md5\": \"{}\", \"size\": {}}}", JsonString(name), Md5Hex(bytes),
                           bytes.size());
    }
    out += "\n  ]\n}\n";
    return out;
}

// The file names that an earlier build listed in its updateInfo.json.
std::vector<std::string> EarlierFiles(const fs::path& updateInfo) {
    // A missing or malformed list gives no names, in which case the build deletes no earlier file.
    std::vector<std::string> names;
    std::optional<std::string> text = engine::ReadFile(updateInfo);
    if (!text) return names;
    std::error_code ec;
    json::value root = json::parse(*text, ec);
    const json::value* infos = !ec && root.is_object() ? root.as_object().if_contains("fileInfos") : nullptr;
    if (!infos || !infos->is_array()) return names;
    for (const json::value& info : infos->as_array()) {
        const json::value* name = info.is_object() ? info.as_object().if_contains("name") : nullptr;
        if (!name || !name->is_string()) continue;
        std::string file(name->as_string());
        // Only plain names inside the output folder.
        if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..") continue;
        names.push_back(std::move(file));
    }
    return names;
}

// The entry suffixes an item will fill, known before rendering.
std::vector<std::string> Suffixes(const SourceItem& item) {
    switch (item.kind) {
        case SourceKind::Picture:
        case SourceKind::Sheet:
            return {".png", ".json"};
        case SourceKind::Template:
            return {".xml"};
        case SourceKind::Score:
            return {".ogg"};
        case SourceKind::Copy:
            return {item.extension};
    }
    return {};
}

}  // namespace

PackReport PackAssets(const PackOptions& options) {
    PackReport report;
    const fs::path source = fs::absolute(options.source).lexically_normal();
    const fs::path output = fs::absolute(options.output).lexically_normal();
    const fs::path cacheFolder = options.cache.empty() ? output.parent_path() / "pack-cache"
                                                       : fs::absolute(options.cache).lexically_normal();
    // hardware_concurrency may return 0, hence the lower bound of 1; 16 hardware threads give 8
    // jobs.
    int jobs = options.jobs > 0
                   ? options.jobs
                   : static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));

    Scan scan = ScanSources(source);
    report.errors = std::move(scan.errors);
    const std::vector<SourceItem>& items = scan.items;

    // Two sources that would fill the same entry of one bundle.
    std::map<std::pair<std::string, std::string>, fs::path> claimed;
    std::set<std::string> pictures;
    bool needSvg = false;
    bool needScore = false;
    for (const SourceItem& item : items) {
        for (const std::string& suffix : Suffixes(item)) {
            auto [it, fresh] = claimed.emplace(std::pair{item.bundle, item.asset + suffix}, item.files[0]);
            if (!fresh) {
                report.errors.push_back(
                    {item.files[0], 0,
                     fmt::format("and {} both become {}/{}{}", it->second.generic_string(), item.bundle,
                                 item.asset, suffix)});
                // One report for an item is enough: two pictures of one name clash on ".png" and
                // would clash again on ".json".
                break;
            }
        }
        if (item.kind == SourceKind::Picture || item.kind == SourceKind::Sheet) {
            pictures.insert(engine::LowerAscii(item.resourcePath));
            needSvg = true;
        }
        needScore = needScore || item.kind == SourceKind::Score;
    }
    for (const char* tool : {"rsvg-convert", "abc2midi", "fluidsynth", "sox"}) {
        // The first tool is wanted for pictures and sheets, the other three for scores, so a
        // source tree without scores packs on a machine that lacks those three.
        bool needed = std::string_view(tool) == "rsvg-convert" ? needSvg : needScore;
        if (needed && !OnPath(tool)) {
            report.errors.push_back(
                {{}, 0, fmt::format("{} is needed but not installed (tools/install-packages)", tool)});
        }
    }
    if (!report.Ok()) {
        std::sort(report.errors.begin(), report.errors.end());
        return report;
    }

    // Render, in parallel.
    RenderCache cache(cacheFolder);
    // The process id keeps two builds that share a cache folder out of each other's scratch files,
    // which are deleted as a whole below.
    const fs::path scratch = cacheFolder / fmt::format("scratch-{}", ::getpid());
    // Sized before the threads start, so that each can write to its own slot without a lock.
    std::vector<Product> products(items.size());
    {
        Renderer renderer(source, scratch, cache, options.soundFont, pictures);
        ParallelFor(items.size(), jobs, [&](size_t i) {
            // An exception must not leave a started thread. It becomes an error of the item
            // instead, and the other items still render.
            try {
                products[i] = renderer.Make(items[i]);
            } catch (const std::exception& e) {
                products[i].errors.push_back({items[i].files[0], 0, e.what()});
            }
        });
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }
    for (const Product& product : products) {
        report.errors.insert(report.errors.end(), product.errors.begin(), product.errors.end());
        report.rendered += product.rendered ? 1 : 0;
        report.reused += product.reused ? 1 : 0;
    }
    if (!report.Ok()) {
        std::sort(report.errors.begin(), report.errors.end());
        return report;
    }

    // Group into bundles and work out what each needs.
    std::map<std::string, std::map<std::string, std::string>> bundles;
    std::map<std::string, std::set<std::string>> deps;
    for (size_t i = 0; i < items.size(); ++i) {
        const SourceItem& item = items[i];
        // Makes an entry even when nothing is needed, so that the manifest lists the bundle with
        // empty deps.
        deps[item.bundle];
        for (auto& [suffix, bytes] : products[i].parts)
            bundles[item.bundle][item.asset + suffix] = std::move(bytes);
        for (const std::string& picture : products[i].pictures) {
            std::string needed = engine::SplitResourcePath(picture).bundle;
            if (needed != item.bundle) deps[item.bundle].insert(needed);
        }
    }
    // A second pass, because whether a scene's resource bundle was made is known only after every
    // item is grouped.
    for (const SourceItem& item : items) {
        if (!item.scene) continue;
        std::string resources = engine::SceneResourceBundleName(item.asset);
        if (bundles.contains(resources)) deps[item.bundle].insert(resources);
    }

    // Zip. On one thread: libzip converts entry times through the C library's time zone state,
    // and the deflating costs little next to the rendering.
    std::map<std::string, std::string> files;
    for (const auto& [name, entries] : bundles) {
        std::string zipError;
        files[name] = MakeZip(entries, &zipError);
        // An empty string is taken as the sign of failure, since a zip has bytes even without
        // entries.
        if (files[name].empty())
            report.errors.push_back({{}, 0, fmt::format("cannot pack {}: {}", name, zipError)});
    }
    std::string zipError;
    // The manifest joins the same map as the bundles, so the list gives its hash and size too.
    files[std::string(engine::kPlatformName)] =
        MakeZip({{std::string(engine::kManifestEntry), ManifestText(deps)}}, &zipError);
    if (files[std::string(engine::kPlatformName)].empty()) {
        report.errors.push_back({{}, 0, "cannot pack the manifest: " + zipError});
    }
    if (!report.Ok()) return report;
    // Has to come before the list itself joins files below, since it cannot hold its own hash.
    std::string updateInfo = UpdateInfoText(options, files);

    // Write what changed, the list last; then drop what an earlier build made and this one did not.
    if (!engine::EnsureFolder(output)) {
        report.errors.push_back({{}, 0, "cannot create " + output.string()});
        return report;
    }
    const fs::path updateInfoFile = output / engine::kUpdateInfoFile;
    // Read now, as the write further down replaces the old list.
    std::vector<std::string> earlier = EarlierFiles(updateInfoFile);
    files[std::string(engine::kUpdateInfoFile)] = std::move(updateInfo);
    auto write = [&](const std::string& name, const std::string& bytes) {
        fs::path target = output / name;
        // A file that already has these bytes is left untouched and stays out of report.written.
        if (engine::ReadFile(target) == bytes) return;
        if (!engine::WriteFileReplacing(target, bytes)) {
            report.errors.push_back({{}, 0, "cannot write " + target.string()});
            return;
        }
        report.written.push_back(name);
    };
    for (const auto& [name, bytes] : files) {
        if (name != engine::kUpdateInfoFile) write(name, bytes);
    }
    // When a bundle could not be written, the old list stays in place, so a new list is not put
    // out ahead of the files it names.
    if (!report.Ok()) return report;
    write(std::string(engine::kUpdateInfoFile), files[std::string(engine::kUpdateInfoFile)]);
    for (const std::string& name : earlier) {
        // By now files holds the list's own name too, so the list is not deleted here.
        if (files.contains(name)) continue;
        std::error_code ec;
        fs::remove(output / name, ec);
    }
    std::sort(report.written.begin(), report.written.end());
    // Reached only when the writes succeeded; a build that failed earlier leaves the cache
    // unpruned for the next try.
    cache.Prune();
    return report;
}

}  // namespace pack
