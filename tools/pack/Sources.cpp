/*
 * Walks the asset source folder and turns what it finds into a list of named items plus a list of
 * errors. A Scanner goes down the tree, takes a folder of numbered SVG files as a single sheet and
 * any other file by its extension, and gives each item its bundle and asset name from its path.
 * Faults are collected beside the items and the walk goes on, so one run can report many of them.
 * A separate test on the path alone tells whether a picture is a thing's icon.
 */
#include "tools/pack/Sources.h"

#include "engine/assets/ResourcePath.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace pack {
namespace fs = std::filesystem;
namespace {

// Matched exactly and at the root alone; a styles.xml deeper down is packed as a template like
// other .xml files.
constexpr const char* kStyleSheet = "styles.xml";

// Holds for folders as well as files, so a leading '.' or '_' on a folder leaves out everything
// beneath it.
bool Skipped(const fs::path& path) {
    std::string name = path.filename().string();
    if (name.empty() || name[0] == '.' || name[0] == '_') return true;
    return engine::LowerAscii(path.extension().string()) == ".md";
}

// A directory iterator promises no order; sorting makes the order of items and errors the same on
// each run.
std::vector<fs::path> SortedChildren(const fs::path& folder) {
    std::vector<fs::path> children;
    for (const auto& entry : fs::directory_iterator(folder)) children.push_back(entry.path());
    std::sort(children.begin(), children.end());
    return children;
}

// The n of "NAME_n.svg", when `file` is named so.
std::optional<int> SheetIndex(const fs::path& file, const std::string& name) {
    if (engine::LowerAscii(file.extension().string()) != ".svg") return std::nullopt;
    std::string stem = file.stem().string();
    // The length test demands at least one character after the underscore, and it also keeps the
    // index name.size() inside the stem.
    if (stem.size() <= name.size() + 1 || stem.compare(0, name.size(), name) != 0 ||
        stem[name.size()] != '_') {
        return std::nullopt;
    }
    std::string_view digits(stem);
    digits.remove_prefix(name.size() + 1);
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole rest must be one number that fits an int: "1b" stops early and is refused. "01" is
    // refused too, or it would share index 1 with "1", while a lone "0" passes. For NAME
    // "VIPNumber", "VIPNumber_10.svg" leaves "10" and gives 10.
    if (ec != std::errc() || end != digits.data() + digits.size() ||
        (digits.size() > 1 && digits[0] == '0')) {
        return std::nullopt;
    }
    return n;
}

class Scanner {
public:
    explicit Scanner(fs::path root) : root_(std::move(root)) {}

    // Moves the result out of the scanner, so one Scanner serves one run.
    Scan Run() {
        if (!fs::is_directory(root_)) {
            scan_.errors.push_back({root_, 0, "the source folder does not exist"});
            return std::move(scan_);
        }
        Walk(root_);
        // The extension settles the order of items that share bundle and asset; a sheet, whose
        // extension is empty, comes before files of the same name. Errors keep the order of the
        // walk.
        std::sort(scan_.items.begin(), scan_.items.end(), [](const SourceItem& a, const SourceItem& b) {
            return std::tie(a.bundle, a.asset, a.extension) < std::tie(b.bundle, b.asset, b.extension);
        });
        return std::move(scan_);
    }

private:
    std::string Relative(const fs::path& path) const {
        // Works on the text of the paths without touching the disk, and yields forward slashes on
        // every platform, which the searches for '/' below rely on.
        return path.lexically_relative(root_).generic_string();
    }

    void Walk(const fs::path& folder) {
        for (const fs::path& child : SortedChildren(folder)) {
            if (Skipped(child)) continue;
            // The shared style sheet is read by every template, not packed.
            if (folder == root_ && child.filename() == kStyleSheet) continue;
            if (fs::is_directory(child)) {
                // TrySheet records nothing when it refuses a folder, so Walk can then take the
                // same children one by one.
                if (!TrySheet(child)) Walk(child);
            } else if (fs::is_regular_file(child)) {
                AddFile(child);
            } else {
                scan_.errors.push_back({Relative(child), 0, "neither a file nor a folder"});
            }
        }
    }

    // A folder NAME that holds nothing but NAME_0.svg, NAME_1.svg, ... is one sheet.
    bool TrySheet(const fs::path& folder) {
        std::string name = folder.filename().string();
        std::vector<std::pair<int, fs::path>> members;
        for (const fs::path& child : SortedChildren(folder)) {
            if (Skipped(child)) continue;
            std::optional<int> index = fs::is_regular_file(child) ? SheetIndex(child, name) : std::nullopt;
            // One child that doesn't fit, a subfolder included, makes the whole folder an ordinary
            // one. Skipped children don't count against it.
            if (!index) return false;
            members.emplace_back(*index, child);
        }
        if (members.empty()) return false;
        // Sorts by number, not by name: as text NAME_10 would come before NAME_2.
        std::sort(members.begin(), members.end());
        SourceItem item;
        item.kind = SourceKind::Sheet;
        item.resourcePath = Relative(folder);
        Name(item);
        for (size_t i = 0; i < members.size(); ++i) {
            // Equal numbers are neighbours after the sort, so comparing with the previous member
            // finds each repeat, such as NAME_1.svg beside NAME_1.SVG.
            if (i > 0 && members[i].first == members[i - 1].first) {
                scan_.errors.push_back(
                    {Relative(members[i].second), 0,
                     "repeats sprite " + std::to_string(members[i].first) + " of the sheet"});
            }
            // Files and sprite names grow together, so the same position in both lists means the
            // same sprite.
            item.files.emplace_back(Relative(members[i].second));
            item.spriteNames.push_back(members[i].second.stem().string());
        }
        scan_.items.push_back(std::move(item));
        return true;
    }

    void AddFile(const fs::path& file) {
        std::string ext = engine::LowerAscii(file.extension().string());
        SourceItem item;
        item.extension = ext;
        item.files.emplace_back(Relative(file));
        fs::path withoutExt = file;
        withoutExt.replace_extension();
        item.resourcePath = Relative(withoutExt);
        if (ext == ".svg") {
            item.kind = SourceKind::Picture;
        } else if (ext == ".xml") {
            item.kind = SourceKind::Template;
        } else if (ext == ".abc") {
            item.kind = SourceKind::Score;
        } else if (ext == ".ogg" || ext == ".wav" || ext == ".ttf" || ext == ".rig" || ext == ".json") {
            item.kind = SourceKind::Copy;
        } else {
            scan_.errors.push_back({Relative(file), 0, "unknown kind of source \"" + ext + "\""});
            return;
        }
        // The bundle comes from the folder part of the path, so this must be checked before Name:
        // "logo.svg" at the root leaves just "logo".
        if (item.resourcePath.find('/') == std::string::npos) {
            scan_.errors.push_back({Relative(file), 0, "lies outside any folder, so it has no bundle"});
            return;
        }
        Name(item);
        scan_.items.push_back(std::move(item));
    }

    // Needs the kind and the resource path set beforehand, since both decide the bundle.
    void Name(SourceItem& item) {
        engine::ResourceName name = engine::SplitResourcePath(item.resourcePath);
        item.bundle = name.bundle;
        item.asset = name.asset;
        // scenes/NAME.xml is the scene NAME.
        std::string lower = engine::LowerAscii(item.resourcePath);
        // The search starts at 7, the length of "scenes/": "scenes/login" has no further slash and
        // is a scene, while "scenes/parts/login" has one and keeps its ordinary bundle.
        if (item.kind == SourceKind::Template && lower.starts_with("scenes/") &&
            lower.find('/', 7) == std::string::npos) {
            item.scene = true;
            item.bundle = engine::SceneBundleName(item.asset);
        }
    }

    fs::path root_;
    Scan scan_;
};

// The folders whose every picture is a thing's icon, and the names that make one anywhere else.
constexpr std::string_view kThingIconFolders[] = {"imgs/props/", "imgs/item/"};
// Compared with the lower-cased last part of a path, so entries here must be lower case and carry
// no folder or extension.
constexpr std::string_view kThingIconNames[] = {"icon_money",       "icon_diamond", "icon_rmb",
                                                "icon_exp",         "icon_stone",   "icon_active",
                                                "icon_achievement", "icon_honor",   "icon_token"};

}  // namespace

// "imgs/common/Icon_Money" lies in neither folder, but its last part becomes "icon_money" and
// matches. The name must match whole, so "icon_money2" would not.
bool IsThingIcon(std::string_view resourcePath) {
    std::string lower = engine::LowerAscii(std::string(resourcePath));
    for (std::string_view folder : kThingIconFolders) {
        if (lower.starts_with(folder)) return true;
    }
    std::string_view name(lower);
    if (size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    return std::find(std::begin(kThingIconNames), std::end(kThingIconNames), name) !=
           std::end(kThingIconNames);
}

Scan ScanSources(const fs::path& root) {
    return Scanner(root).Run();
}

}  // namespace pack
