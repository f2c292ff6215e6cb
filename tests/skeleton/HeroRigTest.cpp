#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <spdlog/spdlog.h>

#include "engine/skeleton/Skeleton.h"

namespace {

const std::filesystem::path kRoles = std::filesystem::path(VELKOR_ASSETS_DIR) / "spines/roles";

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

// Every hero rig in the assets parses, plays the nine fighter animations, and names only pictures
// that its folder holds.
TEST(HeroRigs, PlayEveryFighterAnimationWithPicturesOfTheirFolder) {
    int rigs = 0;
    for (const auto& dir : std::filesystem::directory_iterator(kRoles)) {
        const auto name = dir.path().filename().string();
        const auto rigPath = dir.path() / (name + "_SkeletonData.rig");
        if (!std::filesystem::exists(rigPath)) continue;
        ++rigs;
        SCOPED_TRACE(name);
        auto data = engine::SkeletonData::Parse(Read(rigPath));
        ASSERT_TRUE(data);
        for (const char* anim :
             {"loading", "run", "attack", "skill", "buff", "win", "die", "behit", "vertigo"}) {
            SCOPED_TRACE(anim);
            ASSERT_TRUE(data->HasAnimation(anim));
            EXPECT_GT(data->Duration(anim), 0);
            engine::SkeletonState state(data);
            state.SetAnimation(anim, false);
            for (int step = 0; step <= 10; ++step) {
                state.Update(data->Duration(anim) / 10);
                ASSERT_FALSE(state.Pose().empty());
                for (const auto& part : state.Pose()) {
                    // The figure stays within a few hundred pixels of its origin.
                    auto p = part.transform.Apply({0, 0});
                    EXPECT_TRUE(std::abs(p.x) < 400 && std::abs(p.y) < 400) << part.picture;
                }
            }
        }
        for (const auto& picture : data->Pictures())
            EXPECT_TRUE(std::filesystem::exists(dir.path() / (picture + ".svg"))) << picture;
    }
    EXPECT_GE(rigs, 1);
}

// The idle figure shows its whole wardrobe, and none of the effects (aura, swing trail, dizzy stars).
TEST(HeroRigs, IdleShowsTheWardrobeWithoutEffects) {
    auto data = engine::SkeletonData::Parse(Read(kRoles / "hero1/hero1_SkeletonData.rig"));
    ASSERT_TRUE(data);
    engine::SkeletonState state(data);
    state.SetAnimation("loading", true);
    state.Update(0);
    std::vector<std::string> slots;
    for (const auto& part : state.Pose()) slots.emplace_back(part.slot);
    for (const char* slot : {"cape", "head", "helmet", "armour", "weapon", "hand_f", "shin_b"})
        EXPECT_NE(std::find(slots.begin(), slots.end(), slot), slots.end()) << slot;
    for (const char* slot : {"aura", "slash", "star1"})
        EXPECT_EQ(std::find(slots.begin(), slots.end(), slot), slots.end()) << slot;
    state.SetAnimation("vertigo", true);
    state.Update(0.1f);
    int stars = 0;
    for (const auto& part : state.Pose()) stars += part.picture == "dizzy_star";
    EXPECT_EQ(stars, 3);
}

// A rig cut short anywhere, or with a byte spoiled, is either rejected or still plays safely.
TEST(HeroRigs, TruncatedOrSpoiledTextIsRejectedOrPlaysSafely) {
    const std::string text = Read(kRoles / "hero1/hero1_SkeletonData.rig");
    ASSERT_FALSE(text.empty());
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);
    auto play = [](const std::shared_ptr<engine::SkeletonData>& data) {
        if (!data) return;
        engine::SkeletonState state(data);
        for (const auto& anim : data->Animations()) {
            state.SetAnimation(anim, true);
            state.Update(0.37f);
            state.Update(5);
        }
    };
    int accepted = 0;
    for (size_t cut = 0; cut < text.size(); cut += 23) {
        auto data = engine::SkeletonData::Parse(std::string_view(text).substr(0, cut));
        accepted += data != nullptr;
        play(data);
    }
    for (size_t at = 0; at < text.size(); at += 29) {
        for (char c : {'\0', ':', '=', '-', 'x', '\n'}) {
            std::string spoiled = text;
            spoiled[at] = c;
            play(engine::SkeletonData::Parse(spoiled));
        }
    }
    spdlog::set_level(level);
    EXPECT_GT(accepted, 0);  // cuts between whole statements leave a valid, smaller rig
}

// Wardrobe pictures are drawn with their joint at the viewBox origin and render one unit to a pixel,
// so a part's pivot is minus the viewBox corner. A picture that breaks this hangs off its bone.
TEST(HeroRigs, PartPivotsSitAtTheirPicturesJoints) {
    const std::regex partLine(R"(^part\s+(\S+)\s+pivot=(-?[0-9.]+),(-?[0-9.]+))");
    const std::regex root(
        R"svg(<svg[^>]*\swidth="([0-9.]+)"\s+height="([0-9.]+)"\s+viewBox="(-?[0-9.]+) (-?[0-9.]+) ([0-9.]+) ([0-9.]+)")svg");
    for (const auto& dir : std::filesystem::directory_iterator(kRoles)) {
        const auto name = dir.path().filename().string();
        std::istringstream rig(Read(dir.path() / (name + "_SkeletonData.rig")));
        for (std::string line; std::getline(rig, line);) {
            std::smatch part, svg;
            if (!std::regex_search(line, part, partLine)) continue;
            SCOPED_TRACE(name + "/" + part[1].str());
            const std::string picture = Read(dir.path() / (part[1].str() + ".svg"));
            ASSERT_TRUE(std::regex_search(picture, svg, root));
            EXPECT_EQ(std::stof(svg[1]), std::stof(svg[5]));
            EXPECT_EQ(std::stof(svg[2]), std::stof(svg[6]));
            EXPECT_EQ(std::stof(part[2]), -std::stof(svg[3]));
            EXPECT_EQ(std::stof(part[3]), -std::stof(svg[4]));
        }
    }
}
