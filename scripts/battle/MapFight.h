#pragma once
// MapFight: the battlefield on screen. One node "MapFight" in the world, under the canvas, holds
// the four scrolling background layers of a map ("groupMap/sky", "back", "mid", "road", two
// sprites each, far to near) and the fighters ("groupRole"). It owns the fight's simulation
// (battle::Battle) and steps it every frame with the engine's scaled and real frame time, so the
// fight pauses at time scale 0 and runs twice as fast at 2; it draws what the simulation reports:
// figures, bars, buff rows, skill and buff effects, sparks, floating numbers and skill names.
//
// - Only one battlefield exists at a time (`Current()`); creating it clears the fight-over flag,
//   puts the city hub in battle mode and plays the round-fight music; destroying it unloads the
//   rigs of its fighters and effects and the map bundles and, unless the world scene is open,
//   returns the hub to city mode.
// - A fighter's bars and buff row hang over its head, or under its feet while a fighter just
//   behind would have them across its face; bars of fighters crowded level step up over one
//   another, and those of a fighter at the canvas's edge move in to stay whole (HangBars).
//   Floating numbers rise in lanes over the bars and keep clear of every fighter's bars, of the
//   top band and of a boss's panel under it (battle::PlaceNumber); at a faster pace they stay a
//   little longer, and in a window that draws the canvas small they are drawn larger. A number
//   rides with its fighter (RideNumbers); one its fighter carries on onto another figure, where it
//   would read as that one's, fades out once the fighter is at rest.
// - Fighters of one side crowding one spot are drawn a little apart (battle::FigureSpread): the
//   fighter's node, with its figure, shadow, bars, buff row and what hangs on it, stands at its
//   field position plus an eased offset of some tens of pixels. The field position itself, which
//   the simulation reads, never moves for it.
// - Every rig, effect, buff figure and picture a fight can show is loaded when the fighter that
//   may show it is created (PreloadFor), never in mid-fight.
// - The simulation's four reports that cross pages become bus events: EventHeroDamage,
//   EventRoleDie (the fighter is still in `roles()` while receivers run), EventDropItem and
//   EventBossPowerChanged, each with the fighter's Role.
// Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/rules/Battle.h"
#include "battle/rules/DamageReport.h"
#include "battle/rules/FighterBars.h"
#include "battle/rules/FigureSpread.h"
#include "battle/rules/FloatingNumbers.h"
#include "engine/core/Component.h"
#include "framework/ui/UniSpine.h"
#include "framework/ui/UniTween.h"
#include "records/Records.h"

namespace scripts {

struct SkeletonAsset;
class MapFight;

// One fighter's node: the figure ("model"), its bars and its buff row. The rules live in the
// simulation's Fighter of the same uid.
class Role final : public engine::Component {
public:
    int uid = 0;
    MapFight* map = nullptr;
    UniSpine* spine = nullptr;
    engine::Node bar, hp, power, buffs;
    // Whether the bars (and buff row) are hidden with the figure behind figures in front, and
    // how much they show meanwhile as they fade out or back in.
    bool barHidden = false;
    float barShown = 1;

    // The fighter in the simulation; null once it is gone.
    const battle::Fighter* F() const;
    // Where the figure is drawn: its field position and the offset it stands aside by.
    glm::vec2 DrawnPos() const;
    battle::RoleGroup group() const;
    const Ref<DBUserHero>& hero() const;
    float lessHp() const;
    int Power() const;
    glm::vec2 GetPos(battle::RoleGroup group, bool getInitPos) const;

    const char* TypeName() const override { return "Role"; }
};

class MapFight final : public engine::Component {
public:
    static inline const std::string resPath = "pages/MapFight/res/";

    MapFight();
    ~MapFight() override;

    // Builds the battlefield node at the world's top level, with a fresh simulation.
    static MapFight* Create(std::uint64_t seed);
    static MapFight* Current();
    // The overlay for floating numbers and skill names: the idle page's or the fight page's
    // "groupInfo"; none when neither is open.
    static engine::Node GetFightInfoUI();
    // The fight-over flag of the current battlefield (false without one).
    static bool fightOver();
    static void SetFightOver(bool over);

    battle::Battle& Sim() { return *battle_; }
    std::string mapName;

    void ChangeMap(const std::string& map);
    Role* CreateRole(const Ref<DBUserHero>& hero, battle::RoleGroup group, battle::RoleMode mode);
    Role* RoleOf(int uid) const;
    // The living fighters' nodes, in the simulation's registry order.
    std::vector<Role*> Roles() const;
    // Whether figures of one side that would cover each other are drawn apart (on from creation);
    // off, every figure stands on its field position. Either way the fight runs the same.
    void SetSpread(bool on);
    glm::vec2 DrawnPos(const battle::Fighter& f) const;
    // Scrolls the background once: the far layers slower than the road.
    void MoveMap(float speed);
    // Shades the background layers and the figures to `brightness` (1 as painted) as the result's
    // veil comes over the fight; pieces scrolled in later match them. Below 1 the bars, buff rows,
    // effects and floating numbers are hidden, so that nothing but shaded figures shows beside
    // the result; at 1 they come back.
    void DimMap(float brightness);
    void ShowDamageNumber(const battle::Fighter& target, bool cirt, int damage);
    // A skill's name over its caster, placed among the numbers like one of them.
    void ShowSkillName(const battle::Fighter& caster, const std::string& name);

    // The living fighters' bars and buff rows on the canvas, which floating numbers keep clear of:
    // where they hang now and, where it differs, where they will once the figures have eased
    // apart.
    std::vector<battle::NumberBox> BarBoxes() const;
    // The upper bodies of the living figures but `uid`'s on the canvas, with what their buffs
    // draw round them (a block of ice), which floating numbers keep off where they can: now and,
    // where it differs, where they ease to; of a figure on the move, where it will stand. All as
    // seen from where `uid` stands now, as they will lie round it once it has arrived where it
    // runs to.
    std::vector<battle::NumberBox> BodyBoxes(int uid) const;

    // Nodes the battlefield still holds for its effects and numbers (for the leak checks).
    std::size_t LiveEffectNodes() const { return effectNodes_.size(); }

    const char* TypeName() const override { return "MapFight"; }

protected:
    void Update(float dt) override;
    void OnDestroy() override;

private:
    class Listener;
    static void PreloadShared(MapFight& map);
    void PreloadFor(const DBUserHero& hero);
    void ScrollMap(engine::Node layer, float width);
    // Hangs each living fighter's bars and buff row where they lie on no other fighter's bars
    // or body (battle::PlaceBars); those of a fighter hidden behind figures in front fade out
    // meanwhile, and back in once it shows again.
    void HangBars(float dt);
    // Where each living fighter's bars and buff row hang (their nodes' positions), for figures
    // drawn where they are now or, with `ahead`, where their spread is taking them.
    struct Hung {
        Role* role = nullptr;
        glm::vec2 feet{0};
        glm::vec3 bar{0}, buffs{0};
        bool hidden = false;  // the bars, like the figure, behind figures in front
    };
    std::vector<Hung> HangAt(bool ahead) const;
    // The last placement of the bars, for figures as they are drawn and as they will be.
    struct PlacedBars {
        std::vector<battle::BarFigure> figures;
        battle::BarBounds bounds;
        std::vector<battle::BarPlace> places;
    };
    // Eases every figure's drawn offset toward where it stands clear of its side's other figures
    // and moves the fighters' nodes there.
    void SpreadFigures(float dt);
    // Carries the floating numbers along with their fighters and raises them as they rise.
    void RideNumbers();
    // Fades out the floating numbers under `keys` and drops them: they no longer ride, rise or
    // hold their places.
    void FadeOutNumbers(const std::vector<int>& keys);
    // How far a fighter's drawn figure reaches to each side of its feet and over them, in world
    // units, measured once its figure first shows; the usual body's until then.
    struct FigureSize {
        float halfWidth = 0, top = 0;
    };
    FigureSize SizeOf(int uid, engine::Node node) const;
    // How far a fighter's body reaches to each side of its middle, in canvas pixels.
    float BodyHalf(const battle::Fighter& f) const;
    // A figure's upper body as numbers keep off it, with what its buffs draw round it (world
    // units from its feet), and such a box on the canvas for a figure standing at `feet`.
    battle::BodyBox NumberBody(int uid, engine::Node node) const;
    static battle::NumberBox OnCanvas(const battle::BodyBox& body, glm::vec2 feet);
    // The canvas point over a fighter's bars where its floating numbers begin.
    glm::vec2 NumberHead(const battle::Fighter& target) const;
    // The part of the canvas that floating numbers stay inside: below the top band and any panel
    // hung under it.
    static std::optional<battle::NumberBox> NumberScreen();
    // How many times its usual size a floating number is drawn: more where the window draws the
    // canvas much smaller than its full size.
    static float NumberSize();
    std::optional<float> ActionLength(std::string_view folder, std::string_view file,
                                      std::string_view action);
    std::shared_ptr<SkeletonAsset> Rig(std::string_view folder, std::string_view file);

    std::unique_ptr<battle::Battle> battle_;
    std::unique_ptr<Listener> listener_;
    engine::Node groupRole_, groupMap_;
    std::map<int, engine::Node> roleNodes_;
    battle::FigureSpread spread_;
    mutable std::map<int, FigureSize> figureSizes_;
    mutable PlacedBars placedBars_[2];
    bool spreading_ = true;
    std::map<std::uint64_t, engine::Node> effectNodes_;
    // Where each flying effect set out on the field.
    std::map<std::uint64_t, glm::vec2> effectStarts_;
    std::map<std::uint64_t, engine::Node> buffEffects_;
    std::map<std::string, std::shared_ptr<SkeletonAsset>> rigs_;
    std::vector<std::shared_ptr<const void>> kept_;
    // The floating numbers still seen, where they stand, so that a new one keeps clear of them.
    std::vector<battle::ShownNumber> shownNumbers_;
    // The numbers still in shownNumbers_, by key: the node, its fade-in, and how long it comes
    // in before it rises.
    struct NumberNode {
        engine::Node node;
        std::weak_ptr<UniTween> fadeIn;
        double comeIn = battle::kComeInSeconds;
    };
    std::map<int, NumberNode> numberNodes_;
    int nextNumber_ = 0;
};

}  // namespace scripts
