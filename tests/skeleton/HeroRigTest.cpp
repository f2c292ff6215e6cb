#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
