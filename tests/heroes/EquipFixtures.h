#pragma once
// Small builders shared by the equipment tests: an owned piece with its template, and a bag
// entry with its prop. Each test adds only the fields its case turns on.

#include <memory>

#include "records/PlayerRecords.h"
#include "records/TemplateRecords.h"

namespace scripts::equip_test {

// A piece of template `equipId` in slot `pos`, worn by `heroId` (0: in the bag).
inline Ref<DBUserEquip> MakePiece(int id, int equipId, int pos, int heroId, int ori, int power,
                                  int quality = 0, int star = 1, int level = 1) {
    auto p = std::make_shared<DBUserEquip>();
    p->id = id;
    p->equipId = equipId;
    p->pos = pos;
    p->heroId = heroId;
    p->oriFightPower = ori;
    p->fightPower = power;
    p->quality = quality;
    p->star = star;
    p->equipData = std::make_shared<DBEquip>();
    p->equipData->id = equipId;
    p->equipData->level = level;
    p->equipData->pos = pos;
    return p;
}

// A bag entry of `count` sweep tickets under prop template `propId`.
inline Ref<DBUserProp> MakeBagProp(int id, int propId, int count, int canUse) {
    auto prop = std::make_shared<DBUserProp>();
    prop->id = id;
    prop->count = count;
    prop->propData = std::make_shared<DBProp>();
    prop->propData->id = propId;
    prop->propData->name = "扫荡券";
    prop->propData->img = "props/money";
    prop->propData->canUse = canUse;
    return prop;
}

}  // namespace scripts::equip_test
