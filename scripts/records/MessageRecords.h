#pragma once
// Records that travel only inside messages: drops, idle-battle items, world elements and bosses.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// One reward entry of a reply: a prop, an equipment piece or a hero, with a count.
//
// `data` keeps the record as the wire had it, since its type depends on `kind`. After a read,
// the record of the kind is also at hand in `prop`, `equip` or `hero` (the other two are null);
// all three stay null when `data` is null or does not read as the record of the kind, and the
// rest of the message still reads. These three are not on the wire.
struct DropItem {
    int kind{};  // 0 prop (DBProp), 1 equipment (DBUserEquip), 2 hero (DBUserHero)
    int count{};
    RawJson data;

    Ref<DBProp> prop;
    Ref<DBUserEquip> equip;
    Ref<DBUserHero> hero;
};
VELKOR_RECORD(DropItem, kind, count, data)

// Fills the typed record of a drop from its `data`; the reader calls it after each read.
void AfterReadOf(DropItem& drop);

// A drop of the given record, with `data` and the typed member set, for code that makes drops.
DropItem MakeDrop(const DBProp& prop, int count);
DropItem MakeDrop(const DBUserEquip& equip, int count);
DropItem MakeDrop(const DBUserHero& hero, int count);

// One item waiting in the idle-battle rewards.
struct AutoItem {
    Ref<DBProp> data;
    int itemId{};
    int count{};
};
VELKOR_RECORD(AutoItem, data, itemId, count)

// One equipment piece waiting in the idle-battle rewards.
struct AutoEquip {
    Ref<DBEquip> data;
    int equipId{};
    int quality{};
};
VELKOR_RECORD(AutoEquip, data, equipId, quality)

// One element of the world map as the world server sends it.
struct Element {
    int id{};
    int x{};     // cell
    int y{};     // cell
    int kind{};  // an ElementKind: 0 none, 1 boss, 2 monster, 3 event reward, 4 player
    bool fighting{};
    int level{};
    int fightPower{};
    Text fileName;  // image name of an event reward, skeleton name of a boss
    Refs<DBUserHero> monsters;
    Ref<DBWorldElement> data;  // the event's details
};
VELKOR_RECORD(Element, id, x, y, kind, fighting, level, fightPower, fileName, monsters, data)

// One entry of the world's boss list.
struct Boss {
    Text name;
    Ref<Element> element;  // null while the boss is dead
    int rebronTime{};      // seconds until it comes back
};
VELKOR_RECORD(Boss, name, element, rebronTime)

}  // namespace scripts
