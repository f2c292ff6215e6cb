/*
 * Describes the message-only records and keeps a drop's raw JSON and its typed record in step.
 * Reading goes from `data` to the typed member through AfterReadOf; MakeDrop goes the other way,
 * filling both from one record. Both directions rely on the same kind numbers.
 */
#include "records/MessageRecords.h"

#include "records/CampaignRecords.h"
#include "records/PlayerRecords.h"
#include "records/Reflect.h"
#include "records/TemplateRecords.h"

namespace scripts {

namespace {

template <class T>
DropItem Drop(int kind, const T& record, int count, Ref<T> DropItem::*typed) {
    DropItem drop;
    drop.kind = kind;
    drop.count = count;
    drop.data = RawJson(ToJson(record));
    // The drop owns a copy, so later changes to the caller's record don't reach it.
    drop.*typed = std::make_shared<T>(record);
    return drop;
}

}  // namespace

void AfterReadOf(DropItem& drop) {
    // Clearing first keeps a reused drop from holding the record of an earlier kind.
    drop.prop.reset();
    drop.equip.reset();
    drop.hero.reset();
    if (drop.data.IsNull()) return;
    switch (drop.kind) {
        case 0:
            drop.prop = FromJson<DBProp>(drop.data.str());
            break;
        case 1:
            drop.equip = FromJson<DBUserEquip>(drop.data.str());
            break;
        case 2:
            drop.hero = FromJson<DBUserHero>(drop.data.str());
            break;
        default:
            break;
    }
}

DropItem MakeDrop(const DBProp& prop, int count) {
    return Drop(0, prop, count, &DropItem::prop);
}

DropItem MakeDrop(const DBUserEquip& equip, int count) {
    return Drop(1, equip, count, &DropItem::equip);
}

DropItem MakeDrop(const DBUserHero& hero, int count) {
    return Drop(2, hero, count, &DropItem::hero);
}

VELKOR_DEFINE_RECORDS(MessageRecords, DropItem, AutoItem, AutoEquip, Element, Boss)

}  // namespace scripts
