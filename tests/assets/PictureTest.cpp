#include "engine/assets/Picture.h"

#include "TestSupport.h"
#include "engine/assets/Bundle.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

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
    TempFolder dir;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 255, 0));
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(surface, &corner, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    IMG_SavePNG(surface, (dir / "p.png").c_str());
    SDL_FreeSurface(surface);
    return ReadBytes(dir / "p.png");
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
        EXPECT_EQ(pixels[3], 255);
    }
}

TEST(Picture, DamagedBytesAreALoggedNull) {
    const std::string png = MakePng(64, 64);
    std::string flipped = png;
    for (size_t i = 40; i < flipped.size() - 20; i += 7) flipped[i] = static_cast<char>(~flipped[i]);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"header only", png.substr(0, 8)},
        {"cut in half", png.substr(0, png.size() / 2)},
        {"not a picture", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
        {"scrambled", flipped},
    };
    for (const auto& [what, bytes] : cases) {
        LogCapture errors;
        EXPECT_FALSE(engine::DecodePicture(bytes, "", "broken.png")) << what;
        EXPECT_TRUE(errors.Contains("broken.png")) << what;
    }
}

TEST(Picture, MetadataThatDoesNotFitIsALoggedNull) {
    const std::string png = MakePng(40, 20);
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
    WriteZip(dir / "imgs.common.ab", {{"item_box3.png", png},
                                      {"item_box3.json", R"({"slice":[2,2,2,2]})"},
                                      {"plain.png", png},
                                      {"cut.png", png.substr(0, 30)}});
    auto bundle = engine::Bundle::Open(dir / "imgs.common.ab");
    ASSERT_TRUE(bundle);

    auto boxed = engine::LoadPicture(*bundle, "Item_Box3");
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxed->meta.slice, (engine::SliceInsets{2, 2, 2, 2}));
    auto plain = engine::LoadPicture(*bundle, "plain");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->meta.slice);

    {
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
    engine::ForgetRecentPictures();
    TempFolder dir;
    WriteZip(dir / "imgs.face.ab", {{"liubei.png", MakePng(8, 8)}});
    std::weak_ptr<const engine::Picture> first =
        engine::LoadPicture(*engine::Bundle::Open(dir / "imgs.face.ab"), "liubei");
    ASSERT_FALSE(first.expired()) << "kept after its last user let go";
    auto again = engine::LoadPicture(*engine::Bundle::Open(dir / "imgs.face.ab"), "LiuBei");
    EXPECT_EQ(again, first.lock());

    WriteZip(dir / "imgs.face.ab", {{"liubei.png", MakePng(6, 6)}});
    auto updated = engine::LoadPicture(*engine::Bundle::Open(dir / "imgs.face.ab"), "liubei");
    ASSERT_TRUE(updated);
    EXPECT_NE(updated, again);
    EXPECT_EQ(updated->Width(), 6);
    again.reset();
    updated.reset();

    // Pictures of a megabyte each, more than the budget holds.
    std::vector<std::pair<std::string, std::string>> big;
    const std::string png = MakePng(512, 512);
    const int count = static_cast<int>(engine::kRecentPictureBytes >> 20) + 8;
    big.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) big.emplace_back("ground" + std::to_string(i) + ".png", png);
    WriteZip(dir / "pages.big.res.ab", big);
    auto bundle = engine::Bundle::Open(dir / "pages.big.res.ab");
    ASSERT_TRUE(bundle);
    std::weak_ptr<const engine::Picture> oldest = engine::LoadPicture(*bundle, "ground0"), latest;
    for (int i = 1; i < count; ++i) {
        latest = engine::LoadPicture(*bundle, "ground" + std::to_string(i));
        ASSERT_FALSE(latest.expired());
        EXPECT_LE(engine::RecentPictureBytes(), engine::kRecentPictureBytes);
    }
    EXPECT_TRUE(oldest.expired()) << "the least recently loaded went";
    engine::ForgetRecentPictures();
    EXPECT_EQ(engine::RecentPictureBytes(), 0u);
}

}  // namespace
