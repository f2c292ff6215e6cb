#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pack {

// One reason the build stops: the source file (relative to the source folder), its line (0 when
// the fault is the file as a whole) and what is wrong.
struct PackError {
    std::filesystem::path file;
    int line = 0;
    std::string message;

    // "file:line: message", or "file: message" without a line.
    std::string Text() const;
    bool operator<(const PackError& other) const;
};

struct PackOptions {
    std::filesystem::path source;  // the assets/ folder
    std::filesystem::path output;  // the platform folder the bundles go into
    std::filesystem::path cache;  // rendered pictures and sounds by content hash; empty: output/../pack-cache
    int jobs = 0;                 // worker threads; 0: one per core, at most 8
    double appVersion = 1.0;
    double resVersion = 1.0;
    std::filesystem::path soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
};

struct PackReport {
    std::vector<PackError> errors;     // sorted; nothing was written when there are any
    std::vector<std::string> written;  // output files whose bytes changed, sorted
    int rendered = 0;                  // pictures, sheets and scores rendered anew
    int reused = 0;                    // the same, taken from the cache
    bool Ok() const { return errors.empty(); }
};

// Renders the source folder into bundles.
//
// Every file below `source` is one resource, named by its path without the extension
// ("imgs/common/item_box3.svg" is the resource "imgs/common/item_box3", packed into the bundle
// imgs.common.ab as the asset item_box3). Files and folders whose name starts with "." or "_" are
// not packed, nor are notes ending in ".md", nor the shared style sheet "styles.xml" at the top.
//   .svg   a picture, rendered at its own width and height to ASSET.png; data-slice="l t r b" and
//          data-pivot="x y" on the root element go to ASSET.json.
//   folder NAME holding only NAME_0.svg, NAME_1.svg, ...: one sheet ASSET.png with its sprites
//          "NAME_0", "NAME_1", ... side by side in that order, listed in ASSET.json.
//   .xml   a template, resolved and checked (Templates.h), ASSET.xml. One directly inside the top
//          folder "scenes" is a scene:
//          scenes/NAME.xml goes into the bundle NAME.scene, which needs scenes.NAME.res.ab.
//   .abc   a score, rendered to ASSET.ogg (abc2midi, FluidSynth with `soundFont`, SoX).
//   .rig   a skeleton, ASSET.rig, read by the skeleton reader; its parts must be pictures of its
//          own folder.
//   .ogg .wav .ttf .json   copied as ASSET.<ext> after a check of their form.
// Anything else is an error. A bundle needs the bundles of the pictures its templates name.
//
// The output folder receives every bundle, the manifest bundle "android" (entry manifest.json:
// {"bundles": {NAME: {"deps": [...]}}}) and updateInfo.json ({"appVersion", "resVersion",
// "fileInfos": [{"name", "md5", "size"}]}) listing every file but itself. Files whose bytes did
// not change are not touched, and files of an earlier build that are no longer made are removed.
// The result depends on the sources alone: the same sources give the same bytes, whatever ran
// before, and rendering is skipped for sources whose content has been rendered before.
PackReport PackAssets(const PackOptions& options);

}  // namespace pack
