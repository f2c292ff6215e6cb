#pragma once
// Where the floating numbers of a fight appear, without nodes. All places are canvas pixels, y up.
//
// Each fighter's numbers rise from a point over its bars: hits, critical hits and misses in a lane
// over its head, heals in a lane beside it, so that the two kinds keep apart. A number takes the
// lowest step of its lane that covers no number still seen and no fighter's bars; numbers of one
// fighter therefore stack upward while the earlier ones are seen, also at double speed; a step
// counts as taken up to where an older number below it will have risen. Only when every step is
// taken does a number go to a lane beside (one width away, then two, then three), and only when those are
// taken as well does it take the place that covers least, bars counting more than numbers. A number
// that comes in larger than it settles is placed by its larger size, and numbers still coming in
// count by theirs, so that even at its largest it covers no other number. A hit
// or a heal on a fighter that comes while its last one of that kind is still fresh joins it: the
// two are shown as one number of their sum, in the older one's place. Amounts under ten, but for
// critical hits, are drawn a little smaller.
//
// Numbers are drawn over the figures, so a number keeps off the bodies of other figures as well,
// and off the room right over their heads, where it would read as theirs: where the step it takes
// would cover one (say a figure standing just behind its fighter), it tries a few places near it,
// a little to either side (its edge never far past its fighter's middle) and a step or two higher
// in the same lane, and, where its fighter's body is known, just beside its head on either side,
// level with it or a little higher, never lower, by the faces round it; it takes the one that
// is free of numbers and bars and covers least of those bodies, the nearer the better. None of
// them is higher than two steps over the step it would have taken. Where the first free step
// lies far off, up its lane or in a lane beside, a place over or beside its fighter's head that
// only grazes a bar or a number is taken instead: a number far from its fighter reads as nobody's.
// Failing that, such as where the top of the screen cuts its lane short, a free place beside the
// head a little higher is, so long as it covers no more of the bodies round it and stands in no
// other figure's room over its head, where that one's numbers rise. Failing that as well, it
// stands on its fighter's own body (known by its half width and its feet, and tall enough to hold
// the number risen), by the chest or a little to either side, where that is free of numbers and
// bars and covers more of that body than of any other figure's: over its own figure it still
// reads as that one's. The room over a fighter's head is its own: another fighter's number
// carried into it from afar, as a heal rides with a hero running up to its foe, does not keep this
// one's next number out of the steps right over its head; that number comes in over it, and the
// caller fades the carried one out (StrayNumbersUnder).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace scripts {
namespace battle {

// A skill's name rises over its caster like a number, in the hits' lane, and never joins another.
enum class NumberKind { Hit, Crit, Heal, Miss, SkillName };

// How long a number is seen at the usual pace, in game seconds, and how far it rises meanwhile:
// steadily, over kRiseSeconds, after it has come in.
inline constexpr double kNumberSeconds = 0.8;
inline constexpr float kNumberRise = 40;
inline constexpr double kComeInSeconds = 0.2, kRiseSeconds = 0.4;

// A rectangle that numbers keep clear of, such as a fighter's bars or buff row.
struct NumberBox {
    glm::vec2 min{0}, max{0};
};

// A floating number still seen: the middle of where it appeared (carried along with its fighter
// since, before its rise), its half width once settled, the game time until which it is seen,
// the caller's key for it, and what it shows.
struct ShownNumber {
    glm::vec2 at{0};
    float halfWidth = 0;
    double until = 0;
    int key = 0;
    int target = 0;
    NumberKind kind = NumberKind::Hit;
    std::int64_t amount = 0;
    double born = 0;
    float halfHeight = 20;
    float pop = 1;  // how many times its settled size it comes in at
    // Where its fighter stood when it was last carried along (see RideWithFighters), and where
    // it stood when the number came in.
    glm::vec2 rider{0}, from{0};
};

// A number to show: the fighter it is on, its kind, the amount without sign, and the point over
// the fighter's bars where its lanes begin; for a skill's name, its half size once settled; and
// how long it is seen, in game seconds; how many times its settled size it comes in at; how
// many times the usual size a number (not a skill's name) is drawn, which also widens its room;
// and how far its fighter's own body reaches to each side of the head's middle (0: not known),
// which a number that must leave the room over the head may stand beside; and where the fighter
// stands, which the number rides with while it is seen and, with the head, bounds the body.
struct NewNumber {
    int target = 0;
    NumberKind kind = NumberKind::Hit;
    std::int64_t amount = 0;
    glm::vec2 head{0};
    glm::vec2 half{0};
    double seconds = kNumberSeconds;
    float pop = 1;
    float size = 1;
    float bodyHalf = 0;
    glm::vec2 feet{0};
};

// How long a number is seen, in game seconds, at the fight's pace `timeScale`: longer when the
// fight runs faster, so that a number stays readable at double speed without the field filling
// with numbers.
double NumberSeconds(float timeScale);

// Where a new number goes and what it shows.
struct NumberPlace {
    glm::vec2 at{0};
    std::int64_t amount = 0;  // with the amount of the number it joined
    float scale = 1;          // of the usual size
    int joined = 0;           // the key of the number it replaces, 0 for none
};

// The half width of a number of `digits` digits at its usual size once it has settled.
float NumberHalfWidth(int digits);

// Places `fresh` at game time `now` (see above), keeping clear of `keepClear`, and adds it to
// `live` under `key`. Numbers seen no longer, and the one it joins, are dropped from `live`. With
// `screen`, every place keeps the whole number, risen, inside it. `bodies` are the bodies of the
// other figures on the field (not the fighter's own), which it keeps off where it can.
NumberPlace PlaceNumber(std::vector<ShownNumber>& live, const NewNumber& fresh,
                        std::span<const NumberBox> keepClear, double now, int key,
                        std::optional<NumberBox> screen = std::nullopt,
                        std::span<const NumberBox> bodies = {});

// Where a fighter stands, such as its feet on the canvas: its numbers ride with it.
struct FighterAt {
    int target = 0;
    glm::vec2 at{0};
};

// A number keeps its place over its fighter while it is seen: a figure hit as it runs, knocked
// back or pushed aside by its neighbours carries the numbers over it along, so they never stay
// behind where the blow fell, over nobody or over the next figure. Each number in `live` whose
// fighter is in `standing` moves by as much as that fighter has since it was placed or last
// carried; with `screen`, no farther than keeps it whole inside that, risen. Numbers of fighters
// not given stay where they are.
void RideWithFighters(std::vector<ShownNumber>& live, std::span<const FighterAt> standing,
                      std::optional<NumberBox> screen = std::nullopt);

// Where a number stands at game time `now`: its place, risen steadily over kRiseSeconds once it
// has come in over `comeIn` seconds.
glm::vec2 NumberAt(const ShownNumber& n, double now, double comeIn = kComeInSeconds);

// Whether a number's fighter has carried it so far since it came in (kCarriedFar canvas pixels)
// that it no longer stands where it was placed.
inline constexpr float kCarriedFar = 60;
bool CarriedFar(const ShownNumber& n);

// A figure's body on the field, by its fighter, as numbers keep off it.
struct FigureBody {
    int target = 0;
    NumberBox box;
};

// The keys of the numbers in `live` that have come to read as another figure's by game time `now`:
// their fighter carried them far since they came in (it ran on after the blow, where the others
// would stand was only a guess) and is now at rest among `bodies`, and they stand, risen, on
// another figure or right over its head, nearer that one's middle than their own fighter's. The
// caller fades them out. Numbers whose fighter is in `moving`, or whose fighter's body is not
// among `bodies`, are not among them.
std::vector<int> NumbersReadingAsOthers(const std::vector<ShownNumber>& live,
                                        std::span<const FigureBody> bodies, std::span<const int> moving,
                                        double now);

// The keys of the numbers in `live`, oldest first, that `fresh` covers while it comes in at
// `scale` times its settled size (the newest number is drawn over them, so they are the ones to
// dim). `fresh` itself, found by its key, is not among them.
std::vector<int> NumbersUnder(const std::vector<ShownNumber>& live, const ShownNumber& fresh, float scale);

// Of those, the ones another fighter carried there from afar (CarriedFar), such as a heal riding
// with a hero who ran up to the foe whose number now comes over it: away from where it was placed
// and under another's number, such a number reads as neither's. The caller fades these out and
// drops them, where it only dims the others.
std::vector<int> StrayNumbersUnder(const std::vector<ShownNumber>& live, const ShownNumber& fresh,
                                   float scale);

}  // namespace battle
}  // namespace scripts
