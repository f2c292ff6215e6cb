#include "battle/rules/FloatingNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <glm/geometric.hpp>

namespace scripts {
namespace battle {

namespace {

constexpr float kLine = 40;          // a settled number's height, with a little air
constexpr float kHealSide = 60;      // the heal lane begins this far right of the head's middle
constexpr int kLaneSteps = 8;        // steps up a fighter's own lane
constexpr int kAsideSteps = 5;       // steps up each lane beside it
constexpr double kJoinWithin = 0.4;  // a number this young takes the next of its kind in
constexpr std::int64_t kSmall = 10;  // amounts under this are drawn smaller
constexpr float kSmallScale = 0.85f;
constexpr float kBarWeight = 4;  // covering a bar counts this many times a number
// A number's digits stand this far inside its box, above and below, at its usual size: a bar that
// only reaches into that air is not covered.
constexpr float kDigitAir = 2.5f;
constexpr float kCritSize = 1.3f;  // critical hits are drawn in larger digits
// Off another figure's body a number moves sideways in steps of this share of its half width, at
// most kSideSteps of them (its edge then still near its fighter's middle), and up at most kUpSteps
// steps of its lane. What it covers of a body counts by the share of its own room, risen, and
// covering a body at all counts kOnBody more; right over another's head, up to kOverHead, it would
// read as that one's number, which counts kOverHeadWeight as much. Each step aside or up costs so
// much of that, so that it moves only as far as it must.
constexpr int kSideSteps = 3, kUpSteps = 2;
constexpr float kSideShare = 0.5f, kOnBody = 0.15f, kPerSide = 0.05f, kPerUp = 0.12f;
constexpr float kOverHead = 60, kOverHeadWeight = 0.5f;
// A number beside its fighter's head keeps this much air from the fighter's body.
constexpr float kBesideAir = 6;
// About a head's height: a number farther than this over the place where its lane begins, or
// farther aside than beside the head, no longer reads as its fighter's. Where every place that
// near is taken, one that only grazes a bar or another number (this share of its room at most)
// still beats one far off.
constexpr float kNearRise = 50, kGraze = 0.12f;
// The room over a figure's body where its bars hang and its own numbers rise.
constexpr float kLaneRoom = 130;

float Overlap(float aMin, float aMax, float bMin, float bMax) {
    return std::max(0.0f, std::min(aMax, bMax) - std::max(aMin, bMin));
}

int Digits(std::int64_t amount) {
    return static_cast<int>(std::to_string(amount).size());
}

std::int64_t Sum(std::int64_t a, std::int64_t b) {
    if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b)
        return std::numeric_limits<std::int64_t>::max();
    return a + b;
}

}  // namespace

double NumberSeconds(float timeScale) {
    return kNumberSeconds * std::sqrt(std::max(1.0, static_cast<double>(timeScale)));
}

float NumberHalfWidth(int digits) {
    constexpr float kDigit = 24, kPad = 6;
    return static_cast<float>(std::max(digits, 1)) * kDigit / 2 + kPad;
}

NumberPlace PlaceNumber(std::vector<ShownNumber>& live, const NewNumber& fresh,
                        std::span<const NumberBox> keepClear, double now, int key,
                        std::optional<NumberBox> screen, std::span<const NumberBox> bodies) {
    std::erase_if(live, [now](const ShownNumber& n) { return n.until < now; });
    NumberPlace place;
    place.amount = std::max<std::int64_t>(fresh.amount, 0);

    const bool joins = fresh.kind == NumberKind::Hit || fresh.kind == NumberKind::Heal;
    auto joined = live.end();
    if (joins)
        joined = std::find_if(live.begin(), live.end(), [&](const ShownNumber& n) {
            return n.target == fresh.target && n.kind == fresh.kind && now - n.born <= kJoinWithin;
        });
    std::optional<glm::vec2> kept;
    if (joined != live.end()) {
        place.amount = Sum(joined->amount, place.amount);
        place.joined = joined->key;
        kept = joined->at;
        live.erase(joined);
    }

    const bool word = fresh.kind == NumberKind::SkillName || fresh.kind == NumberKind::Miss;
    const float size = fresh.half.x > 0 ? 1.0f : std::max(fresh.size, 0.1f);
    place.scale =
        size * (!word && fresh.kind != NumberKind::Crit && place.amount < kSmall ? kSmallScale : 1.0f);
    float half = fresh.half.x > 0                 ? fresh.half.x
                 : fresh.kind == NumberKind::Miss ? NumberHalfWidth(3) * size
                                                  : NumberHalfWidth(Digits(place.amount)) * place.scale;
    const float grow = fresh.kind == NumberKind::Crit ? kCritSize : 1.0f;
    half *= fresh.half.x > 0 ? 1.0f : grow;
    const float halfHigh = fresh.half.y > 0 ? fresh.half.y : kLine / 2 * grow * size;
    const float air = fresh.half.y > 0 ? 0.0f : kDigitAir * grow * size;

    // While it comes in it is larger than it settles, about the same middle.
    const float pop = std::max(fresh.pop, 1.0f);
    const float popHalf = half * pop, popHigh = halfHigh * pop;

    // The room right over its fighter's head, up to a head's height, is its own: another
    // fighter's number carried into it from afar, as a heal rides with a hero running up to its
    // foe, does not hold it (the new one comes over it, and it fades: StrayNumbersUnder).
    const glm::vec2 overHead = fresh.head + glm::vec2(0, halfHigh);
    const auto carriedInto = [&](const ShownNumber& n, glm::vec2 at) {
        return n.target != fresh.target && CarriedFar(n) && std::abs(at.x - overHead.x) < 0.5f &&
               at.y - overHead.y <= kNearRise + 0.5f;
    };
    const auto cost = [&](glm::vec2 at) {
        float area = 0;
        for (const ShownNumber& n : live) {
            if (carriedInto(n, at)) continue;
            // An older number has risen further, and rises on into a newer one just above it; one
            // still coming in is larger than it settles.
            const float lead =
                kNumberRise * static_cast<float>(std::clamp((now - n.born) / kRiseSeconds, 0.0, 1.0));
            const float grown = now - n.born < kComeInSeconds ? std::max(n.pop, 1.0f) : 1.0f;
            const float nHalf = n.halfWidth * grown, nHigh = n.halfHeight * grown;
            area += Overlap(at.x - popHalf, at.x + popHalf, n.at.x - nHalf, n.at.x + nHalf) *
                    Overlap(at.y - popHigh, at.y + popHigh, n.at.y - nHigh, n.at.y + nHigh + lead);
        }
        // Bars stand still while the number rises past them.
        for (const NumberBox& b : keepClear)
            area += kBarWeight * Overlap(at.x - half, at.x + half, b.min.x, b.max.x) *
                    Overlap(at.y - halfHigh + air, at.y + halfHigh + kNumberRise - air, b.min.y, b.max.y);
        return area;
    };

    if (kept) {
        place.at = *kept;
    } else {
        const glm::vec2 lane =
            fresh.head + glm::vec2(fresh.kind == NumberKind::Heal ? kHealSide + half : 0, halfHigh);
        // A step up makes room for it at its largest over a settled number below.
        const float line = halfHigh + popHigh;
        const auto inside = [&](glm::vec2 at) {
            if (!screen) return at;
            const float left = screen->min.x + popHalf, right = screen->max.x - popHalf;
            at.x = left < right ? std::clamp(at.x, left, right) : (screen->min.x + screen->max.x) / 2;
            at.y = std::min(at.y, screen->max.y - halfHigh - kNumberRise);
            return at;
        };
        std::vector<glm::vec2> steps;
        steps.reserve(kLaneSteps + 6 * kAsideSteps);
        for (int k = 0; k < kLaneSteps; ++k) steps.push_back(inside(lane + glm::vec2(0, k * line)));
        // Beside it, one to three widths away: under the top of the screen, where a crowd's lanes
        // are cut short, the numbers of a crowd spread sideways instead of over each other.
        const float aside = half + popHalf + 8;
        for (int k = 0; k < kAsideSteps; ++k)
            for (float widths : {1.0f, 2.0f, 3.0f})
                for (float side : {-widths * aside, widths * aside})
                    steps.push_back(inside(lane + glm::vec2(side, k * line)));
        float least = -1;
        std::optional<glm::vec2> free;
        std::size_t freeStep = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const float area = cost(steps[i]);
            if (least < 0 || area < least) {
                least = area;
                place.at = steps[i];
            }
            if (area <= 0) {
                free = steps[i];
                freeStep = i;
                break;
            }
        }
        // What of the other figures' bodies a number at `at` covers, from where it comes in to
        // where it has risen, as a share of that room.
        const float room = 2 * half * (2 * halfHigh + kNumberRise);
        // How much of the box `b` a number at `at` covers over that span.
        const auto covered = [&](const NumberBox& b, glm::vec2 at) {
            return Overlap(at.x - half, at.x + half, b.min.x, b.max.x) *
                   Overlap(at.y - halfHigh, at.y + halfHigh + kNumberRise, b.min.y, b.max.y);
        };
        const auto onBodies = [&](glm::vec2 at) {
            float share = 0;
            for (const NumberBox& b : bodies) {
                const float area = covered(b, at);
                const float over = covered({{b.min.x, b.max.y}, {b.max.x, b.max.y + kOverHead}}, at);
                if (room > 0) share += (area > 0 ? kOnBody + area / room : 0) + kOverHeadWeight * over / room;
            }
            return share;
        };
        // Near its fighter: its own lane up to a head's height, or level with the head just
        // beside it.
        const float besideHead = fresh.bodyHalf + half + kBesideAir;
        const float besideReach = std::max(besideHead, kSideShare * kSideSteps * half) + 0.5f;
        // Just beside its fighter's head on one side (-1 or 1), `up` lane steps higher.
        const auto beside = [&](float side, float up) {
            return inside(lane + glm::vec2(side * besideHead, up * line));
        };
        const auto near = [&](glm::vec2 at) {
            return at.y - lane.y <= kNearRise + 0.5f && std::abs(at.x - lane.x) <= besideReach;
        };
        std::vector<glm::vec2> nearby;
        for (int k = 0; k < kLaneSteps && k * line <= kNearRise; ++k) nearby.push_back(steps[k]);
        if (fresh.bodyHalf > 0)
            for (float side : {-1.0f, 1.0f}) nearby.push_back(beside(side, 0));
        if ((!free || !near(*free)) && room > 0) {
            // The first free place is far off, or there is none: a near one that only grazes a
            // bar or a number's edge, and covers no more of the bodies round it, is taken instead,
            // the one that covers least.
            float grazed = kGraze * room;
            const float onFar = free && !bodies.empty() ? onBodies(*free) : 0;
            bool took = false;
            for (std::size_t i = 0; i < nearby.size(); ++i) {
                const float c = cost(nearby[i]);
                if (c <= grazed && (bodies.empty() || onBodies(nearby[i]) <= onFar)) {
                    grazed = c;
                    free = place.at = nearby[i];
                    took = true;
                    // Past the lane's steps when it stands beside the head.
                    freeStep = i < nearby.size() - (fresh.bodyHalf > 0 ? 2 : 0) ? i : kLaneSteps;
                }
            }
            // Failing those, beside the head a little higher, as high as a step of its lane: in a
            // crowd whose lanes the top of the screen cuts short, still by its own fighter. Not
            // where it would stand in the room over another's head, where that one's own numbers
            // rise: it would read as that one's.
            const auto inLaneOfAnother = [&](glm::vec2 at) {
                return std::any_of(bodies.begin(), bodies.end(), [&](const NumberBox& b) {
                    return Overlap(at.x - half, at.x + half, b.min.x, b.max.x) > 0 &&
                           Overlap(at.y - halfHigh, at.y + halfHigh, b.max.y, b.max.y + kLaneRoom) > 0;
                });
            };
            if (!took && fresh.bodyHalf > 0)
                for (float up : {0.5f, 1.0f})
                    for (float side : {-1.0f, 1.0f}) {
                        const glm::vec2 at = beside(side, up);
                        const float c = cost(at);
                        if (c <= grazed && (bodies.empty() || onBodies(at) <= onFar) &&
                            !inLaneOfAnother(at)) {
                            grazed = c;
                            free = place.at = at;
                            freeStep = kLaneSteps;
                            took = true;
                        }
                    }
            // Failing those as well, on its fighter's own body, level with its chest or a little
            // to either side within it: over its own figure it still reads as that one's, where
            // far up its lane or out in the open it would read as nobody's. Only where it is free
            // of numbers and bars and covers more of its own body than of any other figure's.
            if (!took && fresh.bodyHalf > 0 && fresh.head.y - fresh.feet.y > 2 * (halfHigh + kNumberRise)) {
                const NumberBox own{{fresh.head.x - fresh.bodyHalf, fresh.feet.y},
                                    {fresh.head.x + fresh.bodyHalf, fresh.head.y}};
                const float chest = (fresh.feet.y + fresh.head.y) / 2 - halfHigh;
                for (int side : {0, -1, 1, -2, 2}) {
                    const float dx = static_cast<float>(side) * kSideShare * half;
                    if (std::abs(dx) > fresh.bodyHalf) continue;
                    const glm::vec2 at = inside({fresh.head.x + dx, chest});
                    const float mine = covered(own, at);
                    if (cost(at) > 0 || std::any_of(bodies.begin(), bodies.end(), [&](const NumberBox& b) {
                            return covered(b, at) >= mine;
                        }))
                        continue;
                    free = place.at = at;
                    freeStep = kLaneSteps;
                    break;
                }
            }
        }
        if (free && !bodies.empty() && onBodies(*free) > 0) {
            // Near the free step, free of numbers and bars as well, the place that covers least.
            float best = onBodies(*free);
            // How far a place lies from the free step, in what it costs to go there.
            const auto awayFrom = [&](glm::vec2 at) {
                return kPerUp * std::abs(at.y - free->y) / line +
                       kPerSide * std::abs(at.x - free->x) / (kSideShare * half);
            };
            const auto considerAt = [&](glm::vec2 at) {
                const float away = awayFrom(at);
                if (away >= best || cost(at) > 0) return;
                const float c = onBodies(at) + away;
                if (c < best) {
                    best = c;
                    place.at = at;
                }
            };
            // No higher than the nudges reach over the free place: higher up it floats off.
            const float highest = free->y + static_cast<float>(kUpSteps) * line + 0.5f;
            const auto consider = [&](glm::vec2 at) {
                if (at.y > highest) return;
                considerAt(at);
            };
            // The later steps of its own lane, which it would have taken had the free one been
            // taken.
            for (std::size_t i = freeStep + 1; i < static_cast<std::size_t>(kLaneSteps); ++i)
                consider(steps[i]);
            // Beside its own head, on either side, level with it or a little higher, clear of a
            // neighbour's bars: where a figure stands right behind, the room over the head is that
            // one's. Lower, by the face, it would lie over the bodies round it.
            if (fresh.bodyHalf > 0)
                for (float side : {-1.0f, 1.0f})
                    for (float up : {0.0f, 0.5f, 1.0f}) consider(beside(side, up));
            // Never farther aside of its lane than the free step already is, or than the nudges
            // reach: a number in a lane beside moves no farther out.
            const float reach = std::max(std::abs(free->x - lane.x), kSideShare * kSideSteps * half) + 0.5f;
            for (int up = 0; up <= kUpSteps; ++up)
                for (int side = -kSideSteps; side <= kSideSteps; ++side) {
                    const float away =
                        kPerUp * static_cast<float>(up) + kPerSide * static_cast<float>(std::abs(side));
                    if (away >= best) continue;
                    const glm::vec2 at =
                        inside(*free + glm::vec2(static_cast<float>(side) * kSideShare * half,
                                                 static_cast<float>(up) * line));
                    if (std::abs(at.x - lane.x) > reach || at.y > highest || cost(at) > 0) continue;
                    const float c = onBodies(at) + away;
                    if (c < best) {
                        best = c;
                        place.at = at;
                    }
                }
        }
    }
    live.push_back({place.at, half, now + fresh.seconds, key, fresh.target, fresh.kind, place.amount, now,
                    halfHigh, pop, fresh.feet, fresh.feet});
    return place;
}

void RideWithFighters(std::vector<ShownNumber>& live, std::span<const FighterAt> standing,
                      std::optional<NumberBox> screen) {
    for (ShownNumber& n : live) {
        const auto it = std::find_if(standing.begin(), standing.end(),
                                     [&](const FighterAt& f) { return f.target == n.target; });
        if (it == standing.end()) continue;
        const glm::vec2 moved = it->at - n.rider;
        n.rider = it->at;
        if (moved == glm::vec2(0)) continue;
        glm::vec2 at = n.at + moved;
        if (screen) {
            // As it was placed: whole at its largest across, and under the top once risen; not
            // pulled back where the fighter moves away from an edge it was already past.
            const float half = n.halfWidth * std::max(n.pop, 1.0f);
            const float left = screen->min.x + half, right = screen->max.x - half;
            const float top = screen->max.y - n.halfHeight - kNumberRise;
            if (left < right) {
                if (moved.x < 0 && at.x < left) at.x = std::min(n.at.x, left);
                if (moved.x > 0 && at.x > right) at.x = std::max(n.at.x, right);
            }
            if (moved.y > 0 && at.y > top) at.y = std::max(n.at.y, top);
        }
        n.at = at;
    }
}

glm::vec2 NumberAt(const ShownNumber& n, double now, double comeIn) {
    const double risen = std::clamp((now - n.born - comeIn) / kRiseSeconds, 0.0, 1.0);
    return n.at + glm::vec2(0, kNumberRise * static_cast<float>(risen));
}

bool CarriedFar(const ShownNumber& n) {
    return glm::length(n.rider - n.from) > kCarriedFar;
}

std::vector<int> NumbersReadingAsOthers(const std::vector<ShownNumber>& live,
                                        std::span<const FigureBody> bodies, std::span<const int> moving,
                                        double now) {
    std::vector<int> reading;
    const auto middle = [](const NumberBox& b) { return (b.min.x + b.max.x) / 2; };
    for (const ShownNumber& n : live) {
        if (!CarriedFar(n)) continue;
        if (std::find(moving.begin(), moving.end(), n.target) != moving.end()) continue;
        const auto own = std::find_if(bodies.begin(), bodies.end(),
                                      [&](const FigureBody& b) { return b.target == n.target; });
        if (own == bodies.end()) continue;
        const glm::vec2 at = NumberAt(n, now);
        const float ownAway = std::abs(at.x - middle(own->box));
        const bool another = std::any_of(bodies.begin(), bodies.end(), [&](const FigureBody& b) {
            // On that figure or in the room right over its head.
            const float wide = Overlap(at.x - n.halfWidth, at.x + n.halfWidth, b.box.min.x, b.box.max.x);
            const float high =
                Overlap(at.y - n.halfHeight, at.y + n.halfHeight, b.box.min.y, b.box.max.y + kOverHead);
            return b.target != n.target && wide > 0 && high > 0 && std::abs(at.x - middle(b.box)) < ownAway;
        });
        if (another) reading.push_back(n.key);
    }
    return reading;
}

std::vector<int> NumbersUnder(const std::vector<ShownNumber>& live, const ShownNumber& fresh, float scale) {
    std::vector<int> under;
    const float half = fresh.halfWidth * scale, high = fresh.halfHeight * scale;
    for (const ShownNumber& n : live) {
        if (n.key == fresh.key) continue;
        const bool apartX = std::abs(n.at.x - fresh.at.x) >= n.halfWidth + half;
        const bool apartY = std::abs(n.at.y - fresh.at.y) >= n.halfHeight + high;
        if (!apartX && !apartY) under.push_back(n.key);
    }
    return under;
}

std::vector<int> StrayNumbersUnder(const std::vector<ShownNumber>& live, const ShownNumber& fresh,
                                   float scale) {
    std::vector<int> strays = NumbersUnder(live, fresh, scale);
    std::erase_if(strays, [&](int key) {
        const auto n =
            std::find_if(live.begin(), live.end(), [key](const ShownNumber& s) { return s.key == key; });
        return n == live.end() || n->target == fresh.target || !CarriedFar(*n);
    });
    return strays;
}

}  // namespace battle
}  // namespace scripts
