/*
 * Decodes PNG bytes, with or without JSON metadata, and checks the pixels, the metadata and the
 * way failures are reported. MakePng draws small pictures with SDL, while WritePng drives libpng
 * directly where row filters, chunk sizes or interlacing have to be chosen. DecodePicture is tried
 * on bytes alone; LoadPicture goes through a zip opened as a Bundle. The last test follows the
 * store of recently loaded pictures, which lives across calls and has to be emptied by hand.
 * Whatever the layout of the PNG, the surface is expected as RGBA32, and damaged bytes or metadata
 * give null and a logged error.
 */
#include "engine/assets/Picture.h"

#include "TestSupport.h"
#include "engine/assets/Bundle.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::LogCapture;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteZip;

// A w x h PNG whose top-left pixel is opaque red and the rest transparent blue.
std::string MakePng(int w, int h) {
    // IMG_SavePNG writes to a file here, so the picture takes a detour through a folder. The bytes
    // are read back before dir goes out of scope.
    TempFolder dir;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // SDL_FillRect stores the value without blending, so the alpha of 0 and the blue beneath it
    // reach the pixels as given.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 255, 0));
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(surface, &corner, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    IMG_SavePNG(surface, (dir / "p.png").c_str());
    SDL_FreeSurface(surface);
    return ReadBytes(dir / "p.png");
}

// How a PNG may lay its pixels out: the row filter asked of the writer, interlacing, and the
// most bytes of compressed data in one chunk.
struct Layout {
    const char* what;
    // A mask of libpng's filter flags; with several set, libpng chooses one for each row.
    int filters;
    int interlace;
    size_t chunk;
};

// A w x h RGBA PNG of `pixels` written in that layout.
std::string WritePng(const std::vector<uint8_t>& pixels, int w, int h, const Layout& layout) {
    std::string out;
    // With no error handlers given, libpng reports a failure by jumping back to the setjmp below.
    // That branch frees both structs and returns an empty string, which the caller must check for.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // libpng hands over the encoded bytes piece by piece, and out reaches the callback as the io
    // pointer. The flush callback is empty because a string has nothing to flush.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 layout.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, layout.filters);
    // libpng writes out an IDAT chunk when this buffer is full, so its size is the limit for one
    // chunk's data.
    png_set_compression_buffer_size(png, layout.chunk);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    // libpng asks for writable row pointers although it only reads the rows when writing, hence
    // the const_cast.
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(pixels.data()) + y * stride;
    // For Adam7 this call runs the interlace passes itself, so the rows are handed over once in
    // either case.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Every row filter, compressed data cut into many chunks and interlacing give the same pixels.
TEST(Picture, ReadsEveryLayoutOfRgbaAlike) {
    // Neither side is a multiple of 8, so the 8 x 8 blocks of Adam7 are cut off at the right and
    // bottom edges.
    constexpr int w = 37, h = 23;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4));
    // A fixed seed, so that each run tests the same pixels.
    uint32_t seed = 12345;
    // Each fourth byte, the alpha, falls slowly from 255 while the colours rise by one every 5
    // bytes; the noise adds 0 to 15. The cast wraps the sum, so 255 + 15 = 270 is stored as 14.
    for (size_t i = 0; i < pixels.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // Noise over gradients, so that each filter has something to predict and something not.
        pixels[i] = static_cast<uint8_t>((i % 4 == 3 ? 255 - (i / 97) : i / 5) + ((seed >> 16) & 15));
    }
    const Layout layouts[] = {
        {"no filter", PNG_FILTER_NONE, PNG_INTERLACE_NONE, 8192},
        {"sub", PNG_FILTER_SUB, PNG_INTERLACE_NONE, 8192},
        {"up", PNG_FILTER_UP, PNG_INTERLACE_NONE, 8192},
        {"average", PNG_FILTER_AVG, PNG_INTERLACE_NONE, 8192},
        {"paeth", PNG_FILTER_PAETH, PNG_INTERLACE_NONE, 8192},
        {"each row its best", PNG_ALL_FILTERS, PNG_INTERLACE_NONE, 8192},
        {"many chunks", PNG_ALL_FILTERS, PNG_INTERLACE_NONE, 64},
        {"interlaced", PNG_ALL_FILTERS, PNG_INTERLACE_ADAM7, 8192},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        const std::string png = WritePng(pixels, w, h, layout);
        ASSERT_FALSE(png.empty());
        auto picture = engine::DecodePicture(png, "", layout.what);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->Width(), w);
        ASSERT_EQ(picture->Height(), h);
        ASSERT_EQ(picture->surface->format->format, SDL_PIXELFORMAT_RGBA32);
        // SDL may pad its rows, so the surface is stepped through by pitch and the source by its
        // 148 bytes a row.
        const size_t stride = size_t{w} * 4, pitch = static_cast<size_t>(picture->surface->pitch);
        // Wrong bytes are counted, so a bad layout gives one failure with a number instead of up
        // to 37 * 23 * 4 = 3404 of them.
        int wrong = 0;
        for (size_t y = 0; y < size_t{h}; ++y) {
            const auto* row = static_cast<const uint8_t*>(picture->surface->pixels) + y * pitch;
            for (size_t x = 0; x < stride; ++x) wrong += row[x] != pixels[y * stride + x];
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Picture, DecodesPixelsAndMetadata) {
    const std::string png = MakePng(40, 20);
    auto picture = engine::DecodePicture(
        png,
        R"({"slice":[4,5,6,7],"sprites":{"VIPNumber_1":[10,0,10,20],"VIPNumber_0":[0,0,10,20]},"pivot":[20,10.5]})",
        "sheet");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 40);
    EXPECT_EQ(picture->Height(), 20);
    ASSERT_EQ(picture->surface->format->format, SDL_PIXELFORMAT_RGBA32);
    // Four bytes a pixel in the order R, G, B, A: index 3 is the first pixel's alpha and index 7
    // the second's.
    const auto* pixels = static_cast<const Uint8*>(picture->surface->pixels);
    EXPECT_EQ(pixels[0], 255);  // red
    EXPECT_EQ(pixels[3], 255);  // opaque
    EXPECT_EQ(pixels[7], 0);    // the next pixel is transparent

    EXPECT_EQ(picture->meta.slice, (engine::SliceInsets{4, 5, 6, 7}));
    ASSERT_EQ(picture->meta.sprites.size(), 2u);
    EXPECT_EQ(picture->meta.sprites[0].name, "VIPNumber_1") << "sprites keep the order of the file";
    const engine::Sprite* zero = picture->FindSprite("vipnumber_0");
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->rect.x, 0);
    EXPECT_EQ(zero->rect.w, 10);
    EXPECT_FALSE(picture->FindSprite("VIPNumber_2"));
    ASSERT_TRUE(picture->meta.pivot);
    // A pivot may lie between pixels, whereas a slice inset of 1.5 is refused.
    EXPECT_FLOAT_EQ(picture->meta.pivot->y, 10.5f);
}

// Pictures without alpha, or with a palette, read as RGBA like the rest, opaque where drawn.
TEST(Picture, EveryKindOfPngReadsAsRgba) {
    const std::pair<const char*, Uint32> kinds[] = {{"rgb", SDL_PIXELFORMAT_RGB24},
                                                    {"palette", SDL_PIXELFORMAT_INDEX8}};
    for (const auto& [what, format] : kinds) {
        SCOPED_TRACE(what);
        TempFolder dir;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, SDL_BITSPERPIXEL(format), format);
        if (surface->format->palette) {
            // Only index 0 is given this colour, and SDL_MapRGB picks the nearest palette entry,
            // so the fill below meets it exactly.
            const SDL_Color colours[] = {{20, 200, 90, 255}};
            SDL_SetPaletteColors(surface->format->palette, colours, 0, 1);
        }
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 20, 200, 90));
        IMG_SavePNG(surface, (dir / "p.png").c_str());
        SDL_FreeSurface(surface);
        auto picture = engine::DecodePicture(ReadBytes(dir / "p.png"), "", what);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->surface->format->format, SDL_PIXELFORMAT_RGBA32);
        const auto* pixels = static_cast<const Uint8*>(picture->surface->pixels);
        EXPECT_EQ(pixels[0], 20);
        EXPECT_EQ(pixels[1], 200);
        EXPECT_EQ(pixels[2], 90);
        // Neither source format has an alpha channel of its own, so the decoder has to fill in
        // 255.
        EXPECT_EQ(pixels[3], 255);
    }
}

TEST(Picture, DamagedBytesAreALoggedNull) {
    const std::string png = MakePng(64, 64);
    std::string flipped = png;
    // Starting at 40 leaves the signature and the IHDR chunk, together 33 bytes, as they were, so
    // the size is still readable and the damage shows up only later.
    for (size_t i = 40; i < flipped.size() - 20; i += 7) flipped[i] = static_cast<char>(~flipped[i]);
    // The compressed pixels damaged, and the chunk's checksum made to match them.
    std::string resealed = png;
    const size_t idat = resealed.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The length stands in the four bytes before the chunk's type, high byte first, and counts the
    // data alone.
    const auto* length = reinterpret_cast<const unsigned char*>(resealed.data() + idat - 4);
    const size_t size =
        (size_t{length[0]} << 24) | (size_t{length[1]} << 16) | (size_t{length[2]} << 8) | length[3];
    // The data starts at idat + 4. Its first two bytes, the zlib header, are left alone, so the
    // damage lies in the compressed stream behind a good header.
    for (size_t i = idat + 6; i < idat + 4 + size; i += 3)
        resealed[i] = static_cast<char>(resealed[i] ^ 0x5a);
    // A chunk's checksum covers its type and its data, hence size + 4 bytes from idat. The loop
    // below writes it back high byte first, shifting by 24, 16, 8 and 0. Without it the checksum
    // would give the damage away before the pixels were inflated.
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(resealed.data() + idat), static_cast<uInt>(size + 4));
    for (int i = 0; i < 4; ++i)
        resealed[idat + 4 + size + static_cast<size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
    // "no pixel data" joins the 33 bytes of signature and IHDR to the last 12, the empty IEND
    // chunk, so each chunk is sound but no IDAT lies between them.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"header only", png.substr(0, 8)},
        {"cut in half", png.substr(0, png.size() / 2)},
        {"not a picture", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
        {"scrambled", flipped},
        {"no pixel data", png.substr(0, 33) + png.substr(png.size() - 12)},
        {"pixel data damaged under a right checksum", resealed},
    };
    for (const auto& [what, bytes] : cases) {
        LogCapture errors;
        EXPECT_FALSE(engine::DecodePicture(bytes, "", "broken.png")) << what;
        EXPECT_TRUE(errors.Contains("broken.png")) << what;
    }
}

TEST(Picture, MetadataThatDoesNotFitIsALoggedNull) {
    const std::string png = MakePng(40, 20);
    // Measured against 40 x 20: the slice 20 + 21 = 41 is wider than the picture, a sprite at 39
    // with a width of 2 ends at 41, and a sprite of width 0 is refused as well. The rest have the
    // wrong shape, count or kind of number.
    for (const char* meta : {
             "not json",
             "[]",
             R"({"slice":[1,2,3]})",
             R"({"slice":[1,2,3,"4"]})",
             R"({"slice":[1.5,2,3,4]})",
             R"({"slice":[-1,0,0,0]})",
             R"({"slice":[20,0,21,0]})",
             R"({"sprites":[[0,0,1,1]]})",
             R"({"sprites":{"a":[0,0,41,20]}})",
             R"({"sprites":{"a":[39,0,2,1]}})",
             R"({"sprites":{"a":[0,0,0,5]}})",
             R"({"pivot":[1]})",
         }) {
        LogCapture errors;
        EXPECT_FALSE(engine::DecodePicture(png, meta, "meta.png")) << meta;
        EXPECT_TRUE(errors.Any()) << meta;
    }
}

TEST(Picture, LoadsFromABundleByAssetName) {
    TempFolder dir;
    const std::string png = MakePng(8, 8);
    // plain.png has no .json beside it, and cut.png stops at 30 bytes, 3 short of the end of its
    // IHDR chunk.
    WriteZip(dir / "imgs.common.ab", {{"item_box3.png", png},
                                      {"item_box3.json", R"({"slice":[2,2,2,2]})"},
                                      {"plain.png", png},
                                      {"cut.png", png.substr(0, 30)}});
    auto bundle = engine::Bundle::Open(dir / "imgs.common.ab");
    ASSERT_TRUE(bundle);

    auto boxed = engine::LoadPicture(*bundle, "Item_Box3");
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxed->meta.slice, (engine::SliceInsets{2, 2, 2, 2}));
    // The metadata entry is optional: without it the picture loads and its slice stays empty.
    auto plain = engine::LoadPicture(*bundle, "plain");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->meta.slice);

    {
        // The capture has its own scope, so that it is gone before the next one starts listening
        // for the damaged picture.
        LogCapture errors;
        EXPECT_FALSE(engine::LoadPicture(*bundle, "absent"));
        EXPECT_FALSE(errors.Any()) << "an absent picture is not an error";
    }
    LogCapture errors;
    EXPECT_FALSE(engine::LoadPicture(*bundle, "cut"));
    EXPECT_TRUE(errors.Contains("imgs.common.ab/cut.png"));
}

}  // namespace

namespace {

// A picture loaded again after its last user let go is the one kept, also from the bundle opened
// anew; a bundle of the same name with other bytes, as an update leaves it, is decoded anew; and
// however many are loaded, the pictures kept stay within their budget, the oldest going first.
TEST(Picture, PicturesLoadedLatelyAreKeptWithinABudgetAndAnUpdateDecodesAnew) {
    // The store outlives a single test, so it is emptied first; pictures left by other tests would
    // take up part of the budget.
    engine::ForgetRecentPictures();
    TempFolder dir;
    WriteZip(dir / "imgs.face.ab", {{"liubei.png", MakePng(8, 8)}});
    // A weak pointer does not keep the picture alive, and the shared one returned here dies with
    // the statement. If first has not expired, the store is what holds it.
    std::weak_ptr<const engine::Picture> first =
        engine::LoadPicture(*engine::Bundle::Open(dir / "imgs.face.ab"), "liubei");
    ASSERT_FALSE(first.expired()) << "kept after its last user let go";
    auto again = engine::LoadPicture(*engine::Bundle::Open(dir / "imgs.face.ab"), "LiuBei");
    EXPECT_EQ(again, first.lock());

    WriteZip(dir / "imgs.face.ab", {{"liubei.png", MakePng(6, 6)}});
    auto updated = engine::LoadPicture(*engine::Bundle::Open(dir / "imgs.face.ab"), "liubei");
    ASSERT_TRUE(updated);
    // again still holds the old picture, so the new one cannot have been given the same address
    // and the comparison means what it says.
    EXPECT_NE(updated, again);
    EXPECT_EQ(updated->Width(), 6);
    // Both are let go, so from here on the test keeps no picture alive itself.
    again.reset();
    updated.reset();

    // Pictures of a megabyte each, more than the budget holds.
    std::vector<std::pair<std::string, std::string>> big;
    const std::string png = MakePng(512, 512);
    // A 512 x 512 RGBA picture takes 512 * 512 * 4 = 1048576 bytes, which is 1 << 20. The shift
    // therefore gives the number of pictures that fit, and 8 more make sure some have to go.
    const int count = static_cast<int>(engine::kRecentPictureBytes >> 20) + 8;
    big.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) big.emplace_back("ground" + std::to_string(i) + ".png", png);
    WriteZip(dir / "pages.big.res.ab", big);
    auto bundle = engine::Bundle::Open(dir / "pages.big.res.ab");
    ASSERT_TRUE(bundle);
    // Weak pointers again: a shared one would keep the picture alive after the store had dropped
    // it, and the check on oldest would fail.
    std::weak_ptr<const engine::Picture> oldest = engine::LoadPicture(*bundle, "ground0"), latest;
    for (int i = 1; i < count; ++i) {
        latest = engine::LoadPicture(*bundle, "ground" + std::to_string(i));
        ASSERT_FALSE(latest.expired());
        // Checked after each load, so the budget has to hold at every step and not just at the
        // end.
        EXPECT_LE(engine::RecentPictureBytes(), engine::kRecentPictureBytes);
    }
    EXPECT_TRUE(oldest.expired()) << "the least recently loaded went";
    engine::ForgetRecentPictures();
    EXPECT_EQ(engine::RecentPictureBytes(), 0u);
}

}  // namespace
