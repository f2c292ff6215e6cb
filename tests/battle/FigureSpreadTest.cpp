// Figures of one side drawn apart where they would cover each other: only same-side living
// figures that nearly share a spot part, never farther than the bound, and the drawn offset eases
// there and back.

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "battle/rules/FigureSpread.h"

namespace scripts {
namespace {

using battle::SpreadFigure;

TEST(FigureSpread, OnlyFiguresOfOneSideThatNearlyShareASpotPartWithinTheBound) {
    struct Case {
        const char* name;
        std::vector<SpreadFigure> figures;
        bool parts;
    } const cases[] = {
        {"alone", {{1, 0, {3, -2}}}, false},
        {"a line-up in its slots",
         {{1, 0, {-3.5f, -1.55f}},
          {2, 0, {-3.5f, -2.65f}},
          {3, 0, {-5.3f, -1}},
          {4, 0, {-5.3f, -2.1f}},
          {5, 0, {-5.3f, -3.2f}}},
         false},
        {"a fighter and its foe on one spot", {{1, 0, {1, -2}}, {2, 1, {1, -2}}}, false},
        {"two of one side on one spot", {{1, 0, {1, -2}}, {2, 0, {1, -2}}}, true},
        {"two of one side a little apart", {{1, 1, {1, -2}}, {2, 1, {1.2f, -2.1f}}}, true},
        {"one just behind another", {{1, 0, {1, -2}}, {2, 0, {1.1f, -1.5f}}}, true},
        {"one of the two dying", {{1, 0, {1, -2}}, {2, 0, {1, -2}, false}}, false},
    };
    for (const Case& c : cases) {
        const auto targets = battle::SpreadTargets(c.figures);
        float most = 0;
        for (const auto& [uid, off] : targets) most = std::max(most, glm::length(off));
        EXPECT_EQ(most > 0.05f, c.parts) << c.name;
        EXPECT_LE(most, battle::kMostSpread + 1e-5f) << c.name;
        for (const SpreadFigure& f : c.figures) EXPECT_EQ(targets.count(f.uid), f.alive ? 1u : 0u) << c.name;
    }
}

TEST(FigureSpread, ACrowdOnOneSpotFansOutInOrderEachFartherFromTheNext) {
    std::vector<SpreadFigure> crowd;
    for (int uid = 1; uid <= 5; ++uid) crowd.push_back({uid, 1, {2, -2}});
    const auto targets = battle::SpreadTargets(crowd);
    for (int uid = 1; uid < 5; ++uid) {
        const glm::vec2 a = targets.at(uid), b = targets.at(uid + 1);
        EXPECT_LT(a.x, b.x - 0.1f) << uid;  // the earlier to the left, each a figure's step apart
    }
    for (const auto& [uid, off] : targets) EXPECT_LE(glm::length(off), battle::kMostSpread + 1e-5f);
}

TEST(FigureSpread, EachPairWantsRoomForItsOwnBodiesWithinTheBounds) {
    // How far apart sideways two level figures of one side are drawn, for their half widths.
    const auto drawnApart = [](float halfWidth, float apart) {
        const std::vector<SpreadFigure> two{{1, 0, {0, -2}, true, halfWidth},
                                            {2, 0, {apart, -2}, true, halfWidth}};
        const auto targets = battle::SpreadTargets(two);
        return (apart + targets.at(2).x) - targets.at(1).x;
    };
    struct Case {
        const char* name;
        float halfWidth, apart, least, most;
    } const cases[] = {
        // Usual bodies a body and a bit apart already stand clear.
        {"usual bodies clear", battle::kUsualHalfWidth, 1.0f, 1.0f, 1.0f},
        // Wolves are wider: at the same spacing they still cover each other and part to their width.
        {"wide bodies", 0.65f, 1.0f, 1.3f, 1.4f},
        // A narrow figure on another's spot still parts a usual body's width.
        {"narrow bodies on one spot", 0.1f, 0, 0.8f, 0.9f},
        // However wide a picture, figures a slot column apart never push.
        {"a huge picture a column apart", 5.0f, 1.8f, 1.8f, 1.8f},
    };
    for (const Case& c : cases) {
        const float d = drawnApart(c.halfWidth, c.apart);
        EXPECT_GE(d, c.least - 1e-3f) << c.name;
        EXPECT_LE(d, c.most + 1e-3f) << c.name;
    }
}

TEST(FigureSpread, TheDrawnOffsetEasesAsideAndFadesBackOnceTheyPart) {
    battle::FigureSpread spread;
    std::vector<SpreadFigure> two = {{1, 0, {1, -2}}, {2, 0, {1, -2}}};
    const glm::vec2 target = battle::SpreadTargets(two).at(1);
    spread.Step(two, 1.0f / 60);
    const float first = glm::length(spread.Offset(1));
    EXPECT_GT(first, 0);
    EXPECT_LT(first, glm::length(target) / 2) << "it glides rather than jumps";
    for (int i = 0; i < 120; ++i) spread.Step(two, 1.0f / 60);
    EXPECT_NEAR(glm::distance(spread.Offset(1), target), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(spread.Offset(2), -target), 0, 1e-3f);

    // Paused, nothing moves; a dying figure keeps where it is drawn.
    two[1].feet = {4, -2};
    spread.Step(two, 0);
    EXPECT_EQ(spread.Offset(1), target);
    two[0].alive = false;
    spread.Step(two, 1.0f / 60);
    EXPECT_EQ(spread.Offset(1), target);

    // Parted, the living one fades back to its place; one no longer given is forgotten.
    two[0].alive = true;
    for (int i = 0; i < 120; ++i) spread.Step(two, 1.0f / 60);
    EXPECT_LT(glm::length(spread.Offset(1)), 1e-3f);
    spread.Step(std::vector<SpreadFigure>{two[1]}, 1.0f / 60);
    EXPECT_EQ(spread.Offset(1), glm::vec2(0));
}

}  // namespace
}  // namespace scripts
