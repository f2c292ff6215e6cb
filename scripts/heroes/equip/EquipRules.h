#pragma once
// The rules of the equipment page, without nodes: the orders of its lists, the piece a slot is
// best served by, what strengthening and a star-up cost and need, the red dots, the texts of the
// equipment panel, and the bag's marks. The page draws what these give.
//
// EquipRules looks at one state: every owned piece in the order the page last drew them (that
// order matters: ties go to the earlier piece, and star-up materials are taken from the end),
// the tuning record, the player and the stone count. It keeps references only; make a new one
// for each question. Main thread only.

#include <string>
#include <string_view>

#include "records/Records.h"

namespace scripts {

class EquipRules {
public:
    EquipRules(const Refs<DBUserEquip>& equips, const DBSetupEquip* setup, const DBUser* me, int stoneCount)
        : equips_(equips), setup_(setup), me_(me), stoneCount_(stoneCount) {}

    // The piece the hero wears at `pos`: the first in list order; null when the slot is empty.
    Ref<DBUserEquip> WornAt(int heroId, int pos) const;
    // The best free piece for `pos`, starting from `currEquip` (which may be null): a free piece
    // replaces the best so far with a greater oriFightPower, or an equal one and a greater
    // fightPower.
    Ref<DBUserEquip> GetHightPowerEquip(int pos, const Ref<DBUserEquip>& currEquip) const;
    // A worn piece: a free one beats its oriFightPower. An empty slot: any free piece fits it.
    bool CheckHighPowerEquip(int pos, const Ref<DBUserEquip>& equip) const;
    // Silver and stones of strengthening from `level`.
    int GetStrongMoney(int level) const;
    int GetStrongStone(int level) const;
    // The pieces a star-up from `star` needs; -1 at star 6 and where the table has no entry.
    int StarNeed(int star) const;
    // Star-up materials for `data`: free pieces of its template and quality with no more stars,
    // other than itself, walked from the end of the list, at most as many as it needs.
    Refs<DBUserEquip> GetStarEquips(const Ref<DBUserEquip>& data) const;
    // Below the lord's level and affordable in silver and stones.
    bool CheckCanStrong(const Ref<DBUserEquip>& equip) const;
    // Below the top star and enough materials.
    bool CheckCanStar(const Ref<DBUserEquip>& data) const;
    // Some slot of the hero has a better free piece, or a piece that can be strengthened or
    // starred up.
    bool CheckHeroHint(const DBUserHero& hero) const;
    // A list cell's dot on the wearing tab: the piece is the best its slot can get.
    bool ListCellHint(const Ref<DBUserEquip>& piece, int heroId) const;

private:
    const Refs<DBUserEquip>& equips_;
    const DBSetupEquip* setup_;
    const DBUser* me_;
    int stoneCount_;
};

// The sort kinds of the equipment list, in kind order.
inline constexpr std::string_view kEquipSortKinds[] = {"战力", "等级", "种类", "品质"};
// Orders the list in place by sort kind 0 power, 1 template level, 2 slot (lowest first), or
// 3 and anything else quality, each with ties by template id, highest first. Stable.
void SortEquips(Refs<DBUserEquip>& equips, int kind);
// The hero column's order: line-up members by slot first, then the rest; equal slots by level,
// highest first. Stable.
void SortEquipHeros(Refs<DBUserHero>& heros);

// The panel's attribute lines: each of the eight values above 0 with one decimal, the last five
// with a percent sign.
std::string AttributeText(const DBUserEquip& data);
// The suit lines for 2, 4 and 6 pieces, greyed while `bodyEquips` holds fewer pieces of the suit.
std::string GetSuitInfo(const DBUserEquip& data, const Refs<DBUserEquip>& bodyEquips);
// The name of a suit-bonus attribute number; "属性" + the number outside 0 to 7.
std::string SuitAttributeName(int type);

// The hero pieces a combination needs at `quality` (heroPieceCounts); -1 without an entry.
int PieceNeed(std::string_view heroPieceCounts, int quality);
// A bag entry's dot: a piece with enough of it to combine; an item that can be used.
bool PieceReady(const DBUserProp& entry, std::string_view heroPieceCounts);
bool PropHint(const DBUserProp& entry, std::string_view heroPieceCounts);

// The smelt quality boxes as the page opens: qualities 0 to 2 ticked unless "0" is stored,
// quality 3 only when "1" is.
bool QualityTicked(int quality, std::string_view stored);

}  // namespace scripts
