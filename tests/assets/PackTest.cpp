/*
 * Runs the asset packer on whole source folders and checks the report and the files it leaves,
 * reading bundles back through the engine's own Bundle, Manifest and Picture code. Output and
 * cache lie side by side in one folder, so a second run into the same folder meets the results of
 * the first, while a new TempFolder starts from nothing. Some tests pack the shared fixture; those
 * on faults, icons and templates write small sources of their own. Source folders become
 * lower-case bundle names, pages/PageB giving pages.pageb.ab. A run with faults reports them and
 * leaves no file list.
 */
#include "tools/pack/Pack.h"

#include "TestSupport.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/Manifest.h"
#include "engine/assets/Picture.h"
#include "tools/pack/Digest.h"
#include "tools/pack/Sources.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <boost/json.hpp>

#include <map>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

// The tests only read this folder; the one that edits sources works on a copy.
const fs::path kFixture = VELKOR_PACK_FIXTURE;

// Removing out/android leaves the cache in place for the next run with the same out. Faults come
// back in the report rather than as a failed assertion, so each caller has to look at Ok() or the
// errors itself.
pack::PackReport Pack(const fs::path& source, const fs::path& out, int jobs = 0) {
    pack::PackOptions options;
    options.source = source;
    options.output = out / "android";
    options.cache = out / "cache";
    options.jobs = jobs;
    return pack::PackAssets(options);
}

// Every file of the output folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    // A map, since directory_iterator promises no order; sorted by name, two folders can be
    // compared with ==. Subfolders are not entered.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return files;
}

// Joins the errors one to a line, so that a test can search for one of them whatever else was
// reported, and print them all when it fails.
std::string Errors(const pack::PackReport& report) {
    std::string text;
    for (const pack::PackError& error : report.errors) text += error.Text() + "\n";
    return text;
}

// The filter byte that starts each row of an 8-bit RGBA PNG, or nothing when it is not one.
std::optional<std::vector<int>> RowFilters(const std::string& png) {
    // PNG stores numbers with the high byte first. Going through unsigned char keeps a byte of
    // 0x80 or more from being sign-extended over the higher bits. The caller must make sure that
    // four bytes follow at.
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(png[at + 3]));
    };
    // The 33 bytes are the signature's 8 and the IHDR chunk's 4 + 4 + 13 + 4. The chunk's type
    // stands at 12, the width at 16, the height at 20, the bit depth at 24 and the colour type at
    // 25, where 6 means RGBA. The size is tested first, so the later reads stay inside the string.
    if (png.size() < 33 || png.compare(12, 4, "IHDR") != 0 || png[24] != 8 || png[25] != 6)
        return std::nullopt;
    const uint32_t width = be32(16), height = be32(20);
    std::string data;
    // A chunk is length, type, data and checksum, 12 bytes besides its data: IHDR at 8 with 13
    // bytes of data leads to the next chunk at 33. The compressed pixels may be spread over
    // several IDAT chunks and form one stream, so they are joined before being inflated.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = be32(at);
        if (png.compare(at + 4, 4, "IDAT") == 0) data += png.substr(at + 8, length);
        at += 12 + length;
    }
    // A row is one filter byte and four bytes a pixel, 193 bytes for a width of 48. uncompress
    // takes the room available in size and puts the bytes written there, so a stream that is too
    // long fails by its return code and one that is too short by the comparison.
    std::vector<unsigned char> raw(static_cast<size_t>(height) * (1 + 4 * width));
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(data.data()), data.size()) != Z_OK ||
        size != raw.size())
        return std::nullopt;
    std::vector<int> filters;
    // The inflated rows are still as filtered by the writer, so the byte at each multiple of 1 + 4
    // * width is the filter type of that row.
    for (uint32_t y = 0; y < height; ++y)
        filters.push_back(raw[static_cast<size_t>(y) * (1 + 4 * static_cast<size_t>(width))]);
    return filters;
}

TEST(Pack, GroupsTheSourcesIntoNamedBundles) {
    TempFolder out;
    pack::PackReport report = Pack(kFixture, out.Path());
    ASSERT_TRUE(report.Ok()) << Errors(report);
    const fs::path dir = out / "android";

    std::map<std::string, std::string> files = Files(dir);
    Names names;
    // The map is already in name order, which is the order of the expected list.
    for (const auto& entry : files) names.push_back(entry.first);
    EXPECT_EQ(names, (Names{"android", "imgs.common.ab", "pages.pagetest.ab", "pages.pagetest.res.ab",
                            "scenes.test.res.ab", "sounds.music.ab", "spines.roles.hero1.ab", "test.scene",
                            "updateInfo.json"}));

    struct Entries {
        const char* bundle;
        Names entries;
    };
    // A picture becomes a .png with a .json of the same name beside it, while the rig's body.png
    // goes without one. Entry names are in lower case and sorted.
    const Entries expected[] = {
        {"imgs.common.ab", {"item_box3.json", "item_box3.png", "vipnumber.json", "vipnumber.png"}},
        {"pages.pagetest.ab", {"pagetest.xml"}},
        {"pages.pagetest.res.ab", {"bg.json", "bg.png"}},
        {"sounds.music.ab", {"city.ogg"}},
        {"spines.roles.hero1.ab", {"body.png", "hero1_skeletondata.rig"}},
        {"test.scene", {"test.xml"}},
    };
    for (const Entries& e : expected) {
        auto bundle = engine::Bundle::Open(dir / e.bundle);
        ASSERT_TRUE(bundle) << e.bundle;
        EXPECT_EQ(bundle->Entries(), e.entries) << e.bundle;
    }

    // The bundles opened from here on are used without a check of their own: the loop above has
    // asserted that each of them opens, and a failed ASSERT would have left the test.
    auto common = engine::Bundle::Open(dir / "imgs.common.ab");
    auto box = engine::LoadPicture(*common, "item_box3");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Width(), 48);
    EXPECT_EQ(box->meta.slice, (engine::SliceInsets{12, 12, 12, 12}));
    auto digits = engine::LoadPicture(*common, "VIPNumber");
    ASSERT_TRUE(digits);
    ASSERT_EQ(digits->meta.sprites.size(), 3u);
    // The name is that of the sprite inside the sheet, not of an entry in the bundle, where the
    // sheet is the single picture vipnumber.png.
    const engine::Sprite* two = digits->FindSprite("VIPNumber_2");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->rect.w, 18);
    EXPECT_EQ(two->rect.h, 24);
    EXPECT_LE(two->rect.x + two->rect.w, digits->Width());
    auto bg = engine::LoadPicture(*engine::Bundle::Open(dir / "pages.pagetest.res.ab"), "bg");
    // The pivot is optional, so it is tested here before the next line reads through it.
    ASSERT_TRUE(bg && bg->meta.pivot);
    EXPECT_EQ(bg->meta.pivot->x, 32.0f);

    auto sound = engine::Bundle::Open(dir / "sounds.music.ab")->Read("city.ogg");
    ASSERT_TRUE(sound);
    // Ogg pages begin with "OggS", so four bytes tell an Ogg stream from another format without
    // decoding it.
    EXPECT_EQ(sound->substr(0, 4), "OggS");
    // Templates are packed resolved: a label's content becomes its text.
    auto page = engine::Bundle::Open(dir / "pages.pagetest.ab")->Read("pagetest.xml");
    ASSERT_TRUE(page);
    EXPECT_NE(page->find(R"(<label name="_txtVip" text="VIP")"), std::string::npos) << *page;
}

// Rows are stored unfiltered, which spares the client the unfiltering pass on every decode; both
// a single picture and a sheet must still decode to their full size.
TEST(Pack, WritesPicturesWithoutRowFilters) {
    TempFolder out;
    pack::PackReport report = Pack(kFixture, out.Path());
    ASSERT_TRUE(report.Ok()) << Errors(report);
    auto common = engine::Bundle::Open(out / "android" / "imgs.common.ab");
    ASSERT_TRUE(common);
    for (const char* name : {"item_box3", "vipnumber"}) {
        std::optional<std::string> png = common->Read(std::string(name) + ".png");
        ASSERT_TRUE(png) << name;
        // RowFilters gives nothing for a PNG that is not 8-bit RGBA, so the check below also pins
        // the pixel format.
        std::optional<std::vector<int>> filters = RowFilters(*png);
        ASSERT_TRUE(filters) << name;
        auto picture = engine::LoadPicture(*common, name);
        ASSERT_TRUE(picture) << name;
        // The expected vector in the next check takes its length from filters itself, so only this
        // line would notice missing rows.
        EXPECT_EQ(filters->size(), static_cast<size_t>(picture->Height())) << name;
        // Filter type 0 is a row stored as it is.
        EXPECT_EQ(*filters, std::vector<int>(filters->size(), 0)) << name;
    }
}

TEST(Pack, WritesTheManifestAndTheFileList) {
    TempFolder out;
    ASSERT_TRUE(Pack(kFixture, out.Path()).Ok());
    const fs::path dir = out / "android";

    auto manifest = engine::Manifest::Load(*engine::Bundle::Open(dir / "android"));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->Direct("pages.pagetest.ab"), (Names{"imgs.common.ab", "pages.pagetest.res.ab"}));
    EXPECT_EQ(manifest->Direct("test.scene"), Names{"scenes.test.res.ab"});
    EXPECT_EQ(manifest->Direct("imgs.common.ab"), Names{});
    // Seven of the nine files in the output: neither the manifest's own bundle nor updateInfo.json
    // is listed.
    EXPECT_EQ(manifest->Bundles().size(), 7u);

    boost::json::value info = boost::json::parse(ReadBytes(dir / "updateInfo.json"));
    // as_double does not convert and throws on an integer, so the versions have to be written as
    // 1.0, not 1.
    EXPECT_EQ(info.at("appVersion").as_double(), 1.0);
    EXPECT_EQ(info.at("resVersion").as_double(), 1.0);
    const auto& list = info.at("fileInfos").as_array();
    // Nine files less updateInfo.json, which could not hold its own checksum. The manifest's
    // bundle android is in this list, unlike in the manifest.
    ASSERT_EQ(list.size(), 8u) << "every file but the list itself";
    for (const auto& item : list) {
        std::string name(item.at("name").as_string());
        // Checksum and size are compared with the finished file on disk, not with its sources.
        std::string bytes = ReadBytes(dir / name);
        EXPECT_EQ(item.at("md5").as_string(), pack::Md5Hex(bytes)) << name;
        EXPECT_EQ(item.at("size").to_number<std::int64_t>(), static_cast<std::int64_t>(bytes.size())) << name;
    }
}

TEST(Pack, TwoRunsGiveTheSameBytes) {
    TempFolder first;
    TempFolder second;
    // One job here against eight below: the order in which pieces of work finish must not show in
    // the bytes.
    ASSERT_TRUE(Pack(kFixture, first.Path(), 1).Ok());
    ASSERT_TRUE(Pack(kFixture, second.Path(), 8).Ok());
    EXPECT_EQ(Files(first / "android"), Files(second / "android"));

    // Taken from the cache, the products are the same bytes as rendered anew.
    fs::remove_all(first / "android");
    // Only the output was removed and the cache beside it is still there, so the 6 products are
    // reused and none is rendered.
    pack::PackReport cached = Pack(kFixture, first.Path());
    EXPECT_EQ(cached.rendered, 0);
    EXPECT_EQ(cached.reused, 6);
    EXPECT_EQ(Files(first / "android"), Files(second / "android"));
}

TEST(Pack, RendersOnlyWhatChangedAndDropsWhatWentAway) {
    TempFolder src;
    TempFolder out;
    fs::copy(kFixture, src.Path(), fs::copy_options::recursive);
    ASSERT_TRUE(Pack(src.Path(), out.Path()).Ok());
    // Same sources and same out, so this run finds both the cache and the earlier output, and has
    // nothing to render or write.
    pack::PackReport again = Pack(src.Path(), out.Path());
    EXPECT_EQ(again.rendered, 0);
    EXPECT_EQ(again.written, Names{}) << "unchanged files are not rewritten";

    std::string svg = ReadBytes(src / "pages/PageTest/res/bg.svg");
    // The new colour has the same 7 characters as the old. Were the old one not in the file, find
    // would give npos and replace would throw, so the test cannot go on with an unedited source.
    WriteBytes(src / "pages/PageTest/res/bg.svg", svg.replace(svg.find("#cbb994"), 7, "#c0a070"));
    fs::remove_all(src / "spines");
    pack::PackReport changed = Pack(src.Path(), out.Path());
    ASSERT_TRUE(changed.Ok()) << Errors(changed);
    // Of the 6 products of the fixture one is drawn anew, one left with the spines folder and 4
    // come from the cache.
    EXPECT_EQ(changed.rendered, 1);
    EXPECT_EQ(changed.reused, 4) << "the rig's picture went with it";
    // pages.pagetest.ab depends on the changed bundle, yet its own bytes stay the same and it is
    // not rewritten. The manifest in android loses the removed bundle, and updateInfo.json has new
    // checksums to hold.
    EXPECT_EQ(changed.written, (Names{"android", "pages.pagetest.res.ab", "updateInfo.json"}));
    EXPECT_FALSE(fs::exists(out / "android" / "spines.roles.hero1.ab")) << "a bundle without sources goes";
}

TEST(Pack, BadSourcesStopItWithFileAndLine) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10"/></svg>)";
    struct Case {
        const char* file;
        std::string content;
        // A part of the report's text. Where it stops after the line number, the wording of the
        // parser is left open.
        const char* error;
    };
    // Lines count from 1, blank ones included. On a picture 8 wide, data-slice 4 1 5 1 takes 4 + 5
    // = 9 and does not fit, while data-text 4 0 4 0 takes exactly 8 and leaves nothing for the
    // text. A rig's part is looked up beside the rig, so part arm in spines/roles/x is reported as
    // spines/roles/x/arm.
    const Case cases[] = {
        {"pages/PageA/PageA.xml", "<page>\n  <label/>\n  <image image=\"imgs/common/nothere\"/>\n</page>\n",
         "pages/PageA/PageA.xml:3: unknown picture imgs/common/nothere"},
        {"pages/PageA/PageA.xml", "<page>\n  <label>\n</page>\n", "pages/PageA/PageA.xml:3:"},
        {"pages/PageA/PageA.xml",
         "<page>\n  <label name=\"a\"/>\n  <label name=\"b\" fnot-size=\"20\"/>\n</page>\n",
         "pages/PageA/PageA.xml:3: <label> takes no attribute fnot-size"},
        {"pages/PageA/PageA.xml", "<page>\n  <lable/>\n</page>\n",
         "pages/PageA/PageA.xml:2: unknown element <lable>"},
        {"pages/PageA/PageA.xml", "<page>\n\n  <label style=\"heding\"/>\n</page>\n",
         "pages/PageA/PageA.xml:3: unknown style heding"},
        {"pages/PageA/PageA.xml", "<page>\n  <image alpha=\"half\"/>\n</page>\n",
         "pages/PageA/PageA.xml:2: <image> alpha=\"half\" is not a number"},
        {"pages/PageA/PageA.xml", "<page>\n  <include src=\"components/nothing/nothing\"/>\n</page>\n",
         "pages/PageA/PageA.xml:2: unknown template components/nothing/nothing"},
        {"pages/PageA/PageA.xml",
         "<page>\n  <scroll>\n    <component type=\"PageView\" sensitivty=\"1\"/>\n  </scroll>\n</page>\n",
         "pages/PageA/PageA.xml:3: component PageView has no setting sensitivty"},
        {"pages/PageA/PageA.xml", "<page>\n  <component type=\"UniButon\"/>\n</page>\n",
         "pages/PageA/PageA.xml:2: unknown component UniButon"},
        {"imgs/common/b.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">\n<rect\n",
         "imgs/common/b.svg:2:"},
        {"imgs/common/b.svg",
         "\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\" data-slice=\"4 1 5 1\"/>",
         "imgs/common/b.svg:2: data-slice 4 1 5 1 does not fit the size 8x8"},
        {"imgs/common/b.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\" data-slice=\"4 4\"/>",
         "imgs/common/b.svg:1: data-slice is not four whole numbers"},
        {"imgs/common/b.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\" data-text=\"4 0 4 0\"/>",
         "imgs/common/b.svg:1: data-text 4 0 4 0 leaves no room in the size 8x8"},
        {"imgs/common/b.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\" data-text=\"1 x 1 1\"/>",
         "imgs/common/b.svg:1: data-text is not four whole numbers"},
        {"imgs/common/b.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\"/>",
         "imgs/common/b.svg:1: <svg> needs a width and a height"},
        {"imgs/props/seal.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">\n<circle r=\"4\"/>\n"
         "<text>\u5370</text></svg>",
         "imgs/props/seal.svg:3: is the icon of a thing and draws a character (<text>)"},
        {"pages/PageTask/res/icon_active.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">\n<g><g>\n"
         "<path data-glyph=\"\u6d3b\" d=\"M0 0h8\"/></g></g></svg>",
         "pages/PageTask/res/icon_active.svg:3: is the icon of a thing and draws a character (<path>)"},
        {"imgs/common/b.png", "png", "imgs/common/b.png: unknown kind of source \".png\""},
        {"data/table.json", "{\n  \"a\": 1,\n  \"b\": ]\n}", "data/table.json:3: not JSON"},
        {"sounds/click.wav", "not a wave file", "sounds/click.wav: is not a WAVE file"},
        {"sounds/music/bad.abc", "X:1\nT:bad\nK:D\nDEF|\nX:2\n",
         "sounds/music/bad.abc:5: Missing blank line"},
        {"imgs/common/a/a_0.svg", svg, "both become imgs.common.ab/a.png"},
        {"toplevel.svg", svg, "toplevel.svg: lies outside any folder"},
        {"spines/roles/x/x_SkeletonData.rig", "rig 1\nbone root\nslot s bone=nobody\n",
         "spines/roles/x/x_SkeletonData.rig:3: unknown bone 'nobody'"},
        {"spines/roles/x/x_SkeletonData.rig",
         "rig 1\n\npart  arm pivot=1,1\nbone root\nslot s bone=root part=arm\n",
         "spines/roles/x/x_SkeletonData.rig:3: unknown picture \"spines/roles/x/arm\""},
    };
    for (const Case& c : cases) {
        TempFolder src;
        TempFolder out;
        // A good picture that each case packs along with its bad file. One case needs it:
        // imgs/common/a.svg and imgs/common/a/a_0.svg would both become a.png in imgs.common.ab.
        WriteBytes(src / "imgs/common/a.svg", svg);
        WriteBytes(src / c.file, c.content);
        pack::PackReport report = Pack(src.Path(), out.Path());
        EXPECT_FALSE(report.Ok()) << c.file;
        EXPECT_NE(Errors(report).find(c.error), std::string::npos)
            << "expected " << c.error << "\ngot " << Errors(report);
        // A good run leaves updateInfo.json, so its absence shows that the run stopped before
        // completing an output folder.
        EXPECT_FALSE(fs::exists(out / "android" / "updateInfo.json")) << "nothing is written: " << c.file;
    }
}

TEST(Pack, OnlyTheIconsOfThingsAreKeptFromDrawingCharacters) {
    // A picture with a <text> character, which the icon of a thing may not have and other pictures
    // may.
    const std::string titled =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
        "<text>\u5c01</text></svg>";
    struct Case {
        const char* resourcePath;
        bool icon;
    };
    // Neither the folder nor the icon_ prefix settles it alone: icon_money and icon_number_1 both
    // lie in a page's res folder and both start with icon_, yet only the first counts as the icon
    // of a thing.
    const Case cases[] = {
        {"imgs/props/call_ticket", true},
        {"imgs/item/item_box", true},
        {"pages/SceneCity/res/icon_money", true},
        {"pages/PageTask/res/icon_achievement", true},
        {"pages/PageActivity/res/banner_pay", false},
        {"imgs/common/btn_primary_normal", false},
        {"pages/PageTops/res/icon_number_1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pack::IsThingIcon(c.resourcePath), c.icon) << c.resourcePath;
        // Only the paths that may draw characters are packed here. The refusal of the others is
        // covered by the seal.svg and icon_active.svg cases of BadSourcesStopItWithFileAndLine.
        if (c.icon) continue;
        TempFolder src;
        TempFolder out;
        WriteBytes(src / (std::string(c.resourcePath) + ".svg"), titled);
        pack::PackReport report = Pack(src.Path(), out.Path());
        EXPECT_TRUE(report.Ok()) << c.resourcePath << ": " << Errors(report);
    }
}

TEST(Pack, TemplatesTakeTheSharedStylesAndIncludesAndNameTheFileAtFault) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10"/></svg>)";
    TempFolder src;
    TempFolder out;
    WriteBytes(src / "imgs/common/a.svg", svg);
    // The kit style carries a picture, so an element can get its image from the sheet without
    // naming one itself.
    const std::string styles =
        "<styles>\n  <style name=\"heading\" font-size=\"28\" color=\"#63494C\"/>\n"
        "  <style name=\"kit\" image=\"imgs/common/a\"/>\n</styles>\n";
    WriteBytes(src / "styles.xml", styles);
    WriteBytes(src / "components/cell/cell.xml", "<image name=\"cell\" style=\"kit\"/>\n");
    // The include's path is matched without regard to case, and its name c1 takes the place of the
    // name cell on the included element.
    WriteBytes(src / "pages/PageB/PageB.xml",
               "<page>\n  <label style=\"heading\">标题</label>\n"
               "  <include src=\"Components/Cell/cell\" name=\"c1\"/>\n</page>\n");
    pack::PackReport report = Pack(src.Path(), out.Path());
    ASSERT_TRUE(report.Ok()) << Errors(report);
    auto page = engine::Bundle::Open(out / "android" / "pages.pageb.ab")->Read("pageb.xml");
    ASSERT_TRUE(page);
    EXPECT_NE(page->find(R"(font-size="28")"), std::string::npos) << *page;
    // Both steps show in one element: the image comes from the kit style, the name from the
    // include.
    EXPECT_NE(page->find(R"(<image image="imgs/common/a" name="c1")"), std::string::npos) << *page;
    auto manifest = engine::Manifest::Load(*engine::Bundle::Open(out / "android" / "android"));
    ASSERT_TRUE(manifest);
    // The page names no picture itself. The dependency comes through the include and then its
    // style, so it can only be found once both are resolved.
    EXPECT_EQ(manifest->Direct("pages.pageb.ab"), Names{"imgs.common.ab"}) << "a picture of an include";

    // A fault in an included template names that file; one in the style sheet names the sheet.
    WriteBytes(src / "components/cell/cell.xml", "<image name=\"cell\" style=\"kit\" colour=\"#fff\"/>\n");
    // The same out is used again, so a change in an included template has to be noticed although
    // the page file is the same and its earlier result may be at hand.
    report = Pack(src.Path(), out.Path());
    EXPECT_NE(Errors(report).find("components/cell/cell.xml:1: <image> takes no attribute colour"),
              std::string::npos)
        << Errors(report);
    // The template is put right first, so that its fault is not in the next report.
    WriteBytes(src / "components/cell/cell.xml", "<image name=\"cell\" style=\"kit\"/>\n");
    // This sheet also drops the kit style that cell.xml uses, so the report may hold further
    // errors; the search below looks for the sheet's own.
    WriteBytes(src / "styles.xml", "<styles>\n  <style name=\"heading\" font-sise=\"28\"/>\n</styles>\n");
    report = Pack(src.Path(), out.Path());
    EXPECT_NE(Errors(report).find("styles.xml:2: style heading: unknown attribute font-sise"),
              std::string::npos)
        << Errors(report);
}

TEST(Pack, ALabelAcrossAKitPieceIsLaidInsideItsTextArea) {
    // A piece 60 wide whose ornaments leave its text 12 from the left and 16 from the right.
    const std::string piece =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="20" data-slice="20 0 20 0" data-text="12 2 16 4">)"
        R"(<rect width="60" height="20"/></svg>)";
    struct Case {
        const char* page;
        const char* label;  // the label as packed
    };
    // A stretched label takes, left and right, the larger of its own margin and the picture's text
    // inset. Against insets of 12 and 16, a margin of 4 becomes 12 16 4 4, no margin becomes 12 16
    // 0 0, and 20 30 0 4 is wide enough to stay. The insets 2 and 4 for top and bottom are not
    // applied. A label with another anchor, or on a picture without data-text, is packed as
    // written.
    const Case cases[] = {
        {"<button name=\"btnGo@\" style=\"kit\">走</button>", R"(margin="12 16 0 0")"},
        {"<button name=\"btnGo@\" style=\"kit\" text-style=\"wide\">走</button>", R"(margin="20 30 0 4")"},
        {"<image name=\"chip\" image=\"imgs/common/piece\"><label anchor=\"stretch\" margin=\"4\" "
         "text=\"五百\"/></image>",
         R"(margin="12 16 4 4")"},
        {"<image name=\"chip\" image=\"imgs/common/piece\"><label anchor=\"stretch\" text=\"五百\"/></image>",
         R"(margin="12 16 0 0")"},
        {"<image name=\"chip\" image=\"imgs/common/piece\"><label anchor=\"left\" size=\"60 20\" "
         "text=\"五百\"/></image>",
         R"(<label anchor="left" size="60 20" text="五百" />)"},
        {"<image name=\"chip\" image=\"imgs/common/plain\"><label anchor=\"stretch\" margin=\"2\" "
         "text=\"五百\"/></image>",
         R"(margin="2")"},
    };
    for (const Case& c : cases) {
        TempFolder src;
        TempFolder out;
        WriteBytes(src / "imgs/common/piece.svg", piece);
        WriteBytes(
            src / "imgs/common/plain.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="20"><rect width="60" height="20"/></svg>)");
        // The kit style gives a button the ornamented piece as its image, while wide reaches the
        // button's label by way of text-style.
        WriteBytes(src / "styles.xml",
                   "<styles>\n  <style name=\"kit\" image=\"imgs/common/piece\" type=\"sliced\"/>\n"
                   "  <style name=\"wide\" margin=\"20 30 0 4\"/>\n</styles>\n");
        WriteBytes(src / "pages/PageA/PageA.xml", std::string("<page>\n  ") + c.page + "\n</page>\n");
        pack::PackReport report = Pack(src.Path(), out.Path());
        ASSERT_TRUE(report.Ok()) << c.page << Errors(report);
        auto packed = engine::Bundle::Open(out / "android" / "pages.pagea.ab")->Read("pagea.xml");
        ASSERT_TRUE(packed);
        // Searching the whole page is enough, since each page holds a single label.
        EXPECT_NE(packed->find(c.label), std::string::npos) << c.page << "\n" << *packed;
    }
}

}  // namespace
