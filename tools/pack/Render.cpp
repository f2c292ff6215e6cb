/*
 * Turns one source item into a Product: packed parts keyed by extension, or the errors that stop
 * it. Make reads the source and passes it to the method for its kind. Pictures, sheets and scores
 * are looked up in the RenderCache under a hash of a recipe and their content, and on a miss an
 * outside program renders them in a scratch folder of their own. SVG attributes are read from the
 * source on each run, so a cached picture is checked like a new one. The methods return on faults
 * in a source before they fill in any parts.
 */
#include "tools/pack/Render.h"

#include "engine/assets/Picture.h"
#include "engine/assets/ResourcePath.h"
#include "engine/assets/TemplateDocument.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "tools/pack/Digest.h"
#include "tools/pack/Process.h"
#include "tools/pack/Templates.h"

#include <SDL_image.h>
#include <png.h>
#include <boost/json.hpp>
#include <pugixml.hpp>

#include <atomic>
#include <charconv>
#include <cmath>
#include <regex>
#include <sstream>
#include <thread>

namespace pack {
namespace fs = std::filesystem;
namespace json = boost::json;
namespace {

// Raised whenever a renderer changes its output for the same input, so that old products are
// not taken from the cache.
constexpr std::string_view kPictureRecipe = "picture 2";
// Sheets draw their members with RenderSvg as pictures do, but their key holds this recipe and not
// the picture one. A change to what RenderSvg produces therefore means raising both.
constexpr std::string_view kSheetRecipe = "sheet 2";
constexpr std::string_view kScoreRecipe = "score 2";
// Used in two ways by Score: its text is read and hashed into the cache key, and the same path is
// run as the program.
constexpr const char* kRenderSound = VELKOR_RENDER_SOUND;
constexpr int kSheetGap = 2;  // transparent pixels between sprites, so that filtering never bleeds

// A scratch folder for one job, removed with it.
class ScratchFolder {
public:
    // Throws when the folder cannot be made. The destructor takes an error code instead, because
    // an exception must not leave it.
    explicit ScratchFolder(fs::path path) : path_(std::move(path)) { fs::create_directories(path_); }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string JsonString(std::string_view text) {
    return json::serialize(json::string(text));
}

// fmt writes the shortest digits that read back as the same double, so a pivot of 0.1 is written
// as 0.1 and the same source gives the same bytes.
std::string Number(double value) {
    return fmt::format("{}", value);
}

// Splits at blanks and commas.
std::vector<std::string> Words(std::string_view text) {
    // Runs of separators yield no empty words: "4, 8" gives "4" and "8", although a comma and a
    // blank stand between them.
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == ',' || c == '\t' || c == '\n') {
            if (!word.empty()) words.push_back(std::move(word));
            // A string that has been moved from holds an unspecified value, so it is emptied
            // before the next word is built in it.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Succeeds only for exactly `count` numbers, each filling its whole word: with a count of 4, "8 8
// 8" fails for its number of words and "8 8 8 8px" for its last one. With `whole`, values must be
// integers from 0 to 1000000. After a failure `out` may hold the numbers read so far, so callers
// use it only on success.
bool ParseNumbers(std::string_view text, size_t count, bool whole, std::vector<double>& out) {
    std::vector<std::string> words = Words(text);
    if (words.size() != count) return false;
    out.clear();
    for (const std::string& word : words) {
        double value = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return false;
        if (whole && (value != std::floor(value) || value < 0 || value > 1e6)) return false;
        out.push_back(value);
    }
    return true;
}

// Reads the size from the PNG header without decoding. The signature takes 8 bytes, the length and
// type of the first chunk another 8, so the width stands at 16 and the height at 20, which is why
// 24 bytes are needed. Both are big-endian: the bytes 0, 0, 1, 44 mean 256 + 44 = 300. A value
// with its top bit set turns negative and is refused.
bool PngSize(std::string_view png, int& width, int& height) {
    if (png.size() < 24 || png.substr(1, 3) != "PNG") return false;
    auto be32 = [&](size_t at) {
        return static_cast<int>(
            (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
            (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]));
    };
    width = be32(16);
    height = be32(20);
    return width > 0 && height > 0;
}

// Writes an RGBA32 surface as PNG without row filters: our flat-coloured art compresses as well
// or better that way, and the client skips the unfiltering pass on every decode.
std::optional<std::string> EncodeUnfiltered(SDL_Surface* surface) {
    // The rows are handed to libpng as they lie in memory, so the bytes of each pixel must already
    // be in the order R, G, B, A. DecodeRgba and the sheet surface both provide that.
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32 || surface->w <= 0 || surface->h <= 0)
        return std::nullopt;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::nullopt;
    }
    // Both objects are built before setjmp. An error in libpng jumps back there, and such a jump
    // must not skip a constructor or destructor. The row pointers look into the surface and step
    // by its pitch, which can be larger than four bytes times the width.
    std::string out;
    std::vector<png_bytep> rows(static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y)
        rows[static_cast<size_t>(y)] =
            static_cast<png_bytep>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    // The bytes are appended to `out` instead of going to a file. The empty flush function is
    // needed: given none, libpng would use its own, which treats the pointer to `out` as a FILE.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface->w), static_cast<png_uint_32>(surface->h), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The filter type given to png_set_IHDR names the PNG filter method, not the filter chosen for
    // the rows. This call is what turns row filtering off.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Decodes PNG bytes to an RGBA32 surface.
engine::SurfacePtr DecodeRgba(const std::string& bytes) {
    // SDL reads straight from `bytes` without copying, so they must live until the load is done.
    // The 1 passed to IMG_Load_RW makes it close the stream, also on failure. Bytes that cannot be
    // decoded give an empty pointer.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    engine::SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
    return engine::SurfacePtr(decoded ? SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0)
                                      : nullptr);
}

// The parts of an SVG source that the packer reads itself.
struct SvgFacts {
    int line = 1;  // of the root element
    // An attribute that is missing leaves its field empty. When set, slice and text hold four
    // values in the order left, top, right, bottom, and pivot holds x and y.
    std::optional<std::vector<double>> slice;
    std::optional<std::vector<double>> text;
    std::optional<std::vector<double>> pivot;
};

// The first element of `root` that draws letters: <text> and its parts, or a shape marked with
// data-glyph as an outlined character.
pugi::xml_node FirstGlyph(const pugi::xml_node& root) {
    // The search goes depth first in document order, so the error points at the earliest such
    // element. empty() on an attribute asks whether it is absent, so a data-glyph with no value
    // still marks a character.
    return root.find_node([](const pugi::xml_node& node) {
        std::string_view name = node.name();
        return name == "text" || name == "tspan" || name == "textPath" ||
               !node.attribute("data-glyph").empty();
    });
}

// Stops at the first fault, adds it to `errors` and returns nothing, so a caller that gets facts
// knows this source passed. `thingIcon` adds the rule that the drawing contains no characters.
std::optional<SvgFacts> ReadSvg(const fs::path& file, const std::string& bytes, bool thingIcon,
                                std::vector<PackError>& errors) {
    pugi::xml_document document;
    pugi::xml_parse_result result =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        errors.push_back({file, engine::LineOfOffset(bytes, result.offset), result.description()});
        return std::nullopt;
    }
    pugi::xml_node root = document.document_element();
    SvgFacts facts;
    facts.line = root ? engine::LineOfOffset(bytes, root.offset_debug()) : 1;
    if (!root || std::string_view(root.name()) != "svg") {
        errors.push_back({file, facts.line, "the root element is not <svg>"});
        return std::nullopt;
    }
    // Only the presence of the two attributes is tested here. What they amount to in pixels is
    // known after rendering, which is why Picture compares the insets with the size of the PNG.
    if (root.attribute("width").empty() || root.attribute("height").empty()) {
        errors.push_back({file, facts.line, "<svg> needs a width and a height to be rendered at"});
        return std::nullopt;
    }
    if (thingIcon) {
        if (pugi::xml_node glyph = FirstGlyph(root)) {
            errors.push_back(
                {file, engine::LineOfOffset(bytes, glyph.offset_debug()),
                 fmt::format("is the icon of a thing and draws a character (<{}>): draw the thing",
                             glyph.name())});
            return std::nullopt;
        }
    }
    std::vector<double> numbers;
    if (pugi::xml_attribute slice = root.attribute("data-slice")) {
        if (!ParseNumbers(slice.value(), 4, true, numbers)) {
            errors.push_back(
                {file, facts.line, "data-slice is not four whole numbers \"left top right bottom\""});
            return std::nullopt;
        }
        facts.slice = numbers;
    }
    // The text area that the picture's ornaments leave free, as insets; templates are held to it.
    if (pugi::xml_attribute text = root.attribute("data-text")) {
        if (!ParseNumbers(text.value(), 4, true, numbers)) {
            errors.push_back(
                {file, facts.line, "data-text is not four whole numbers \"left top right bottom\""});
            return std::nullopt;
        }
        facts.text = numbers;
    }
    if (pugi::xml_attribute pivot = root.attribute("data-pivot")) {
        if (!ParseNumbers(pivot.value(), 2, false, numbers)) {
            errors.push_back({file, facts.line, "data-pivot is not two numbers \"x y\""});
            return std::nullopt;
        }
        facts.pivot = numbers;
    }
    return facts;
}

// "Error in line-char 12-3 : text" from abc2midi.
void ScoreMessages(const fs::path& file, const std::string& output, std::vector<PackError>& errors) {
    static const std::regex line(R"((Error|Warning) in line-char (\d+)-(\d+) : (.*))");
    std::istringstream in(output);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch match;
        if (!std::regex_search(text, match, line)) {
            if (text.starts_with("Error")) errors.push_back({file, 0, text});
            continue;
        }
        int at = std::stoi(match[2].str());
        if (match[1] == "Error") {
            errors.push_back({file, at, match[4].str()});
        } else {
            engine::Log::Warn("{}:{}: {}", file.generic_string(), at, match[4].str());
        }
    }
}

// Also used when a tool ended well but left no usable file; with nothing printed, the message is
// then just "rsvg-convert failed". The end of the output is trimmed so that the error stays free
// of trailing line breaks.
std::string ToolFailure(const std::string& tool, const ProcessResult& result) {
    std::string output = result.output;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    if (!result.started) return "cannot run " + tool;
    return tool + " failed" + (output.empty() ? "" : ": " + output);
}

}  // namespace

Renderer::Renderer(fs::path root, fs::path scratch, RenderCache& cache, fs::path soundFont,
                   const std::set<std::string>& pictures)
    : root_(std::move(root)),
      scratch_(std::move(scratch)),
      cache_(cache),
      soundFont_(std::move(soundFont)),
      pictures_(pictures) {}

// The counter is shared by all renderers and threads of the process, so jobs running at once get
// different folders. This only makes up the path; ScratchFolder creates it.
fs::path Renderer::Scratch() {
    static std::atomic<int> counter{0};
    return scratch_ / ("job" + std::to_string(counter++));
}

Product Renderer::Make(const SourceItem& item) {
    // A sheet has several files and reads them itself. The other kinds are made from files[0],
    // which is read once below, so an item must have at least one file.
    if (item.kind == SourceKind::Sheet) return Sheet(item);
    std::optional<std::string> bytes = engine::ReadFile(root_ / item.files[0]);
    if (!bytes) {
        Product product;
        product.errors.push_back({item.files[0], 0, "cannot be read"});
        return product;
    }
    switch (item.kind) {
        case SourceKind::Picture:
            return Picture(item, *bytes);
        case SourceKind::Template:
            return Template(item, *bytes);
        case SourceKind::Score:
            return Score(item, *bytes);
        default:
            return Copy(item, *bytes);
    }
}

std::optional<std::string> Renderer::RenderSvg(const fs::path& file, const std::string& bytes,
                                               std::vector<PackError>& errors) {
    ScratchFolder scratch(Scratch());
    fs::path in = scratch.Path() / "in.svg";
    fs::path out = scratch.Path() / "out.png";
    if (!engine::WriteFileReplacing(in, bytes)) {
        errors.push_back({file, 0, "cannot be staged for rendering"});
        return std::nullopt;
    }
    // The program gets the staged copy, and its log goes into the same scratch folder, so all
    // traces vanish when the function returns.
    ProcessResult result =
        RunProcess({"rsvg-convert", "--format=png", "--output", out.string(), in.string()}, scratch.Path());
    std::optional<std::string> png = engine::ReadFile(out);
    if (!result.Ok() || !png || png->empty()) {
        errors.push_back({file, 0, ToolFailure("rsvg-convert", result)});
        return std::nullopt;
    }
    // The rendered PNG is decoded and written again to drop its row filters. This also proves that
    // the program's output is a picture before anything reaches the cache.
    engine::SurfacePtr pixels = DecodeRgba(*png);
    std::optional<std::string> unfiltered = EncodeUnfiltered(pixels.get());
    if (!unfiltered) {
        errors.push_back({file, 0, "rendered to something that is not a picture"});
        return std::nullopt;
    }
    return unfiltered;
}

Product Renderer::Picture(const SourceItem& item, const std::string& bytes) {
    Product product;
    const fs::path& file = item.files[0];
    // Runs before the cache lookup and on each build, because the cache holds the PNG alone: slice
    // and pivot come from these facts, and a file with a fault is refused even if its picture is
    // cached.
    std::optional<SvgFacts> facts = ReadSvg(file, bytes, IsThingIcon(item.resourcePath), product.errors);
    if (!facts) return product;
    // The key covers the recipe and the file's content but not its name, so a renamed or
    // duplicated drawing finds the picture already rendered.
    std::string key = Sha256Hex(std::string(kPictureRecipe) + "\n" + bytes);
    std::optional<Parts> cached = cache_.Find(key);
    std::string png;
    if (cached && cached->contains(".png")) {
        png = (*cached)[".png"];
        product.reused = true;
    } else {
        std::optional<std::string> rendered = RenderSvg(file, bytes, product.errors);
        if (!rendered) return product;
        png = std::move(*rendered);
        cache_.Store(key, {{".png", png}});
        product.rendered = true;
    }
    int width = 0;
    int height = 0;
    if (!PngSize(png, width, height)) {
        product.errors.push_back({file, 0, "rendered to something that is not a picture"});
        return product;
    }
    std::vector<std::string> members;
    if (facts->slice) {
        const std::vector<double>& s = *facts->slice;
        // Opposite insets may use up the whole size here, but not for data-text below. In a
        // picture 40 wide, a left and right of 20 and 20 pass as a slice, since 40 is not more
        // than 40, but fail as a text area, which must keep at least one pixel.
        if (s[0] + s[2] > width || s[1] + s[3] > height) {
            product.errors.push_back({file, facts->line,
                                      fmt::format("data-slice {} {} {} {} does not fit the size {}x{}", s[0],
                                                  s[1], s[2], s[3], width, height)});
            return product;
        }
        members.push_back(fmt::format("\"slice\":[{},{},{},{}]", s[0], s[1], s[2], s[3]));
    }
    if (facts->text) {
        const std::vector<double>& t = *facts->text;
        if (t[0] + t[2] >= width || t[1] + t[3] >= height) {
            product.errors.push_back({file, facts->line,
                                      fmt::format("data-text {} {} {} {} leaves no room in the size {}x{}",
                                                  t[0], t[1], t[2], t[3], width, height)});
            return product;
        }
    }
    // The text area has only been checked and is not packed; slice and pivot are what goes into
    // the .json part. Without either of them no .json part is made.
    if (facts->pivot) {
        members.push_back(
            fmt::format("\"pivot\":[{},{}]", Number((*facts->pivot)[0]), Number((*facts->pivot)[1])));
    }
    product.parts[".png"] = std::move(png);
    if (!members.empty()) product.parts[".json"] = "{" + fmt::format("{}", fmt::join(members, ",")) + "}";
    return product;
}

Product Renderer::Sheet(const SourceItem& item) {
    Product product;
    std::vector<std::string> sources;
    std::string recipe = std::string(kSheetRecipe) + "\n";
    // A member with a fault is skipped rather than ending the loop, so one build reports the
    // faults of all members. Skipping would put `sources` out of step with `item.files`, but the
    // return after the loop keeps a partial list from being used.
    for (size_t i = 0; i < item.files.size(); ++i) {
        std::optional<std::string> bytes = engine::ReadFile(root_ / item.files[i]);
        if (!bytes) {
            product.errors.push_back({item.files[i], 0, "cannot be read"});
            continue;
        }
        if (!ReadSvg(item.files[i], *bytes, IsThingIcon(item.resourcePath), product.errors)) continue;
        // Names, contents and their order all go into the key, so renaming, editing or reordering
        // a sprite makes a new sheet. The sprite names matter because they are written into the
        // cached .json part.
        recipe += item.spriteNames[i] + "\n" + Sha256Hex(*bytes) + "\n";
        sources.push_back(std::move(*bytes));
    }
    if (!product.errors.empty()) return product;
    std::string key = Sha256Hex(recipe);
    // Both parts must be there, since the rectangles in the .json are valid only for the .png they
    // were made with.
    if (std::optional<Parts> cached = cache_.Find(key);
        cached && cached->contains(".png") && cached->contains(".json")) {
        product.parts = std::move(*cached);
        product.reused = true;
        return product;
    }

    std::vector<engine::SurfacePtr> members;
    int width = 0;
    int height = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        std::optional<std::string> png = RenderSvg(item.files[i], sources[i], product.errors);
        if (!png) continue;
        engine::SurfacePtr member = DecodeRgba(*png);
        if (!member) {
            product.errors.push_back({item.files[i], 0, "rendered to something that is not a picture"});
            continue;
        }
        // The gap comes before each member but the first. Widths of 10, 20 and 30 give 10 + 2 + 20
        // + 2 + 30 = 64, and the sheet is as high as its tallest member.
        width += (i > 0 ? kSheetGap : 0) + member->w;
        height = std::max(height, member->h);
        members.push_back(std::move(member));
    }
    if (!product.errors.empty()) return product;

    engine::SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        product.errors.push_back(
            {item.resourcePath, 0, std::string("cannot make the sheet: ") + SDL_GetError()});
        return product;
    }
    // Clears the gaps and the space below shorter sprites to full transparency; the blits below
    // cover just the sprites' own rectangles.
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
    std::vector<std::string> sprites;
    int x = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        SDL_Surface* member = members[i].get();
        // Without this SDL would blend the member onto the transparent sheet and multiply its
        // colours by their alpha, darkening soft edges. With blending off the four channels are
        // copied as they are.
        SDL_SetSurfaceBlendMode(member, SDL_BLENDMODE_NONE);
        SDL_Rect at{x, 0, member->w, member->h};
        SDL_BlitSurface(member, nullptr, sheet.get(), &at);
        sprites.push_back(
            fmt::format("{}:[{},{},{},{}]", JsonString(item.spriteNames[i]), x, 0, member->w, member->h));
        // Follows the same steps as the width sum above, and the two must stay in agreement: for
        // widths 10, 20 and 30 the sprites start at 0, 12 and 34, and the last ends at 64.
        x += member->w + kSheetGap;
    }
    std::optional<std::string> png = EncodeUnfiltered(sheet.get());
    if (!png) {
        product.errors.push_back({item.resourcePath, 0, "cannot write the sheet"});
        return product;
    }
    product.parts[".png"] = std::move(*png);
    product.parts[".json"] = "{\"sprites\":{" + fmt::format("{}", fmt::join(sprites, ",")) + "}}";
    // Stored only once both parts are complete, so a sheet that failed on the way leaves no entry
    // behind.
    cache_.Store(key, product.parts);
    product.rendered = true;
    return product;
}

Product Renderer::Score(const SourceItem& item, const std::string& bytes) {
    Product product;
    const fs::path& file = item.files[0];
    std::error_code ec;
    // One call serves two ends: the error code tells whether the font is there, and the size goes
    // into the cache key together with the font's path.
    auto fontSize = fs::file_size(soundFont_, ec);
    if (ec) {
        product.errors.push_back({file, 0, "the sound font " + soundFont_.string() + " is missing"});
        return product;
    }
    // Read once per process, at the first score, and then shared by all threads; C++ makes the
    // initialisation of a local static wait for the thread doing it. An unreadable file gives an
    // empty text, which is reported for each score.
    static const std::string recipe = engine::ReadFile(kRenderSound).value_or("");
    if (recipe.empty()) {
        product.errors.push_back({file, 0, std::string("the sound recipe ") + kRenderSound + " is missing"});
        return product;
    }
    // The hash of the script's text is part of the key, so editing the script renders the scores
    // anew without raising kScoreRecipe.
    std::string key = Sha256Hex(fmt::format("{}\n{}\n{}\n{}\n{}", kScoreRecipe, Sha256Hex(recipe),
                                            soundFont_.string(), fontSize, bytes));
    if (std::optional<Parts> cached = cache_.Find(key); cached && cached->contains(".ogg")) {
        product.parts = std::move(*cached);
        product.reused = true;
        return product;
    }
    ScratchFolder scratch(Scratch());
    fs::path abc = scratch.Path() / "score.abc";
    fs::path ogg = scratch.Path() / "score.ogg";
    if (!engine::WriteFileReplacing(abc, bytes)) {
        product.errors.push_back({file, 0, "cannot be staged for rendering"});
        return product;
    }
    // The one recipe for sounds, shared with whoever renders a score by hand: it cuts music to
    // its written bars so that it loops without a gap, and lets effects ring only as written.
    ProcessResult result =
        RunProcess({kRenderSound, abc.string(), ogg.string(), soundFont_.string()}, scratch.Path());
    // Comes before the exit status is looked at, for two reasons: errors named in the output stop
    // the score even if the program ended with 0, and they point at a line, where ToolFailure
    // could only blame the whole file.
    ScoreMessages(file, result.output, product.errors);
    if (!product.errors.empty()) return product;
    std::optional<std::string> sound = engine::ReadFile(ogg);
    if (!result.Ok() || !sound || sound->empty()) {
        product.errors.push_back({file, 0, ToolFailure("render-sound", result)});
        return product;
    }
    product.parts[".ogg"] = std::move(*sound);
    cache_.Store(key, product.parts);
    product.rendered = true;
    return product;
}

// Templates are built on each run and set neither `rendered` nor `reused`. The result depends on
// more than this file's bytes, as BuildTemplate also gets the source root and the set of known
// pictures. The pictures it names are passed on in the product.
Product Renderer::Template(const SourceItem& item, const std::string& bytes) {
    Product product;
    TemplateBuild build = BuildTemplate({root_, item.files[0], bytes, &pictures_});
    product.errors = std::move(build.errors);
    if (!product.errors.empty()) return product;
    product.parts[".xml"] = std::move(build.text);
    product.pictures = std::move(build.pictures);
    return product;
}

Product Renderer::Copy(const SourceItem& item, const std::string& bytes) {
    Product product;
    const fs::path& file = item.files[0];
    const std::string& ext = item.extension;
    // Adds the error and returns a copy of the product, so that each check can end the function in
    // one statement.
    auto bad = [&](int line, const std::string& why) {
        product.errors.push_back({file, line, why});
        return product;
    };
    // At most the first 12 bytes, fewer for a short file, so the checks below never read past the
    // end. Twelve is what the WAVE test needs: "RIFF", a four-byte size, then "WAVE".
    std::string_view head(bytes.data(), std::min<size_t>(bytes.size(), 12));
    if (ext == ".ogg" && !head.starts_with("OggS")) return bad(0, "is not an Ogg file");
    if (ext == ".wav" && (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE")) {
        return bad(0, "is not a WAVE file");
    }
    // The length 4 has to be given because the tag begins with a zero byte. Taken as a C string it
    // would be empty, and any file starts with an empty string.
    if (ext == ".ttf" && !(head.starts_with(std::string_view("\0\1\0\0", 4)) || head.starts_with("true") ||
                           head.starts_with("OTTO") || head.starts_with("ttcf"))) {
        return bad(0, "is not a font");
    }
    if (ext == ".rig") return Rig(item, bytes);
    if (ext == ".json") {
        json::stream_parser parser;
        std::error_code ec;
        // write finds faults inside the text, and finish finds a text that stops too early, such
        // as {"a": 1 without its closing brace. `used` tells how far the parser got, which gives
        // the line to report.
        size_t used = parser.write(bytes.data(), bytes.size(), ec);
        if (!ec) parser.finish(ec);
        if (ec)
            return bad(engine::LineOfOffset(bytes, static_cast<std::ptrdiff_t>(used)),
                       "not JSON: " + ec.message());
    }
    product.parts[ext] = bytes;
    return product;
}

Product Renderer::Rig(const SourceItem& item, const std::string& bytes) {
    Product product;
    const fs::path& file = item.files[0];
    // The skeleton reader logs why a rig is broken; the lines of this thread are its verdict.
    std::vector<std::string> complaints;
    const std::thread::id self = std::this_thread::get_id();
    std::shared_ptr<engine::SkeletonData> rig;
    {
        // The block limits the hook to the parse. Other workers may log errors in the meantime, so
        // the thread is compared: this keeps their messages out of this rig's errors and means
        // that `complaints` is touched by one thread only.
        engine::LogHook hook([&](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error && std::this_thread::get_id() == self)
                complaints.emplace_back(text);
        });
        rig = engine::SkeletonData::Parse(bytes);
    }
    if (!rig) {
        static const std::regex where(R"(^rig line (\d+): (.*)$)");
        for (const std::string& complaint : complaints) {
            std::smatch match;
            if (std::regex_match(complaint, match, where)) {
                product.errors.push_back({file, std::stoi(match[1].str()), match[2].str()});
            } else {
                product.errors.push_back({file, 0, complaint});
            }
        }
        // A rig that failed without a logged error must still stop the build, so it gets a general
        // message.
        if (product.errors.empty()) product.errors.push_back({file, 0, "is not a rig"});
        return product;
    }
    // Its parts are pictures of its own folder.
    std::string folder = engine::LowerAscii(item.resourcePath.substr(0, item.resourcePath.rfind('/') + 1));
    for (const std::string& picture : rig->Pictures()) {
        if (pictures_.contains(folder + engine::LowerAscii(picture))) continue;
        int line = 0;
        std::istringstream in(bytes);
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::istringstream words(text);
            std::string keyword;
            std::string name;
            if (words >> keyword >> name && keyword == "part" && name == picture) {
                line = n;
                break;
            }
        }
        product.errors.push_back({file, line, fmt::format("unknown picture \"{}{}\"", folder, picture)});
    }
    if (!product.errors.empty()) return product;
    // The source bytes are packed unchanged; the parsed skeleton served for checking and is
    // dropped.
    product.parts[".rig"] = bytes;
    return product;
}

}  // namespace pack
