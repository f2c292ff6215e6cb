#pragma once
// Design tables of heroes, bonds, skills, buffs, equipment, suits, props, reward entries and summon kinds.
//
// They arrive resolved inside the owned records (roleData, equipData, propData), inside each other
// (skillList, bufferList, suitData, itemList) and in info replies; the client never looks an id up.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// The template of a hero or a monster.
struct DBRole {
    int id{};
    Text name;
    Text fileName;  // skeleton under "roles", face image "imgs/face/" + fileName
    int quality{};  // 0 to 4
    float att{};
    float def{};
    float hp{};
    float cirt{};
    float cirtDamage{};
    float speed{};
    float hit{};
    float dodge{};
    float attLength{};  // reach of the basic attack, in battlefield units
    Text skillIds;
    Refs<DBSkill> skillList;  // in the order of DBUserHero.skillLevels
    int job{};                // 0 to 4: 先锋, 战士, 谋士, 射手, 医师
    int level{};
    Text des;
    double hpBarOffY{};
    Text memo;
};
VELKOR_RECORD(DBRole, id, name, fileName, quality, att, def, hp, cirt, cirtDamage, speed, hit, dodge,
              attLength, skillIds, skillList, job, level, des, hpBarOffY, memo)

// A bond between heroes.
struct DBRoleYoke {
    int id{};
    Text name;
    // 0 attack, 1 defence, 2 hit points, 3 critical, 4 critical damage, 5 attack speed, 6 all, 7 hit, 8 dodge
    int kind{};
    float value{};  // percent
    Text roleIds;   // member DBRole ids joined by ","
    Refs<DBRole> roleList;
    Text des;
};
VELKOR_RECORD(DBRoleYoke, id, name, kind, value, roleIds, roleList, des)

// A skill of a hero or a monster.
struct DBSkill {
    int id{};
    Text role;
    int type{};  // a SkillType: 0 basic attack, 1 skill, 2 passive
    Text name;
    int orderId{};
    int tigger{};    // a SkillTigger: what sets the skill off
    int target{};    // a SkillTarget: whom it strikes
    int kind{};      // a SkillKind: 0 damage, 1 healing, 2 buff, 3 debuff, 4 revival
    Text icon;       // "imgs/skill/" + icon
    float att{};     // power in percent of the caster's attack at skill level 1
    int multi{};     // hits the damage is split into; 0 means 1
    float dealy{};   // seconds from the cast to the damage
    Text animation;  // the caster's animation; empty plays none
    Text audio;      // "fight/" + audio; empty plays none
    float audioDelay{};
    float rang{};  // range within which targets are taken
    Text bufferIds;
    Refs<DBSkillBuff> bufferList;
    Text effFile;  // effect skeleton under "skills"; empty shows none
    // a SkillEffectKind: 0 none, 1 full screen, 2 on the target, 3 on the caster, 4 moving forward,
    // 5 following the target
    int effKind{};
    float effX{};  // offset of the effect from its anchor
    float effY{};
    float effSpeed{};  // speed of a moving effect
    float effDelay{};  // seconds from the cast to the effect
    Text des;          // "{0}" takes the skill's power at the shown level
};
VELKOR_RECORD(DBSkill, id, role, type, name, orderId, tigger, target, kind, icon, att, multi, dealy,
              animation, audio, audioDelay, rang, bufferIds, bufferList, effFile, effKind, effX, effY,
              effSpeed, effDelay, des)

// A buff or debuff that a skill creates; a fighter holds one buff of an id at a time.
struct DBSkillBuff {
    int id{};
    Text name;
    Text icon;            // "imgs/skill/" + icon; empty shows none
    std::int64_t kind{};  // a BuffKind
    float rate{};         // chance in percent that it takes hold
    float time{};         // seconds
    float value{};        // strength in percent
    Text file;            // skeleton under "buffs"; empty shows none
    int loopPlay{};       // 1: its "buff" animation loops
    int toSelf{};         // 1: goes to the caster instead of the target
};
VELKOR_RECORD(DBSkillBuff, id, name, icon, kind, rate, time, value, file, loopPlay, toSelf)

// An equipment template.
struct DBEquip {
    int id{};
    Text name;
    int level{};
    Text img;   // "imgs/" + img
    int pos{};  // slot 0 to 5: weapon, helmet, armour, ring, necklace, book
    float hp{};
    float def{};
    float att{};
    float cirt{};
    float cirtDamage{};
    float speed{};
    float hit{};
    float dodge{};
    Text eff;
    Text des;
    int state{};
    int suitId{};  // 0 when in no suit
    Ref<DBEquipSuit> suitData;
};
VELKOR_RECORD(DBEquip, id, name, level, img, pos, hp, def, att, cirt, cirtDamage, speed, hit, dodge, eff, des,
              state, suitId, suitData)

// A suit's bonuses for 2, 4 and 6 pieces worn. A type is 0 attack, 1 defence, 2 hit points, 3 critical,
// 4 critical damage, 5 attack speed, 6 hit, 7 dodge.
struct DBEquipSuit {
    int id{};
    Text name;
    int eff2Type{};
    float eff2Value{};
    int eff4Type{};
    float eff4Value{};
    int eff6Type{};
    float eff6Value{};
};
VELKOR_RECORD(DBEquipSuit, id, name, eff2Type, eff2Value, eff4Type, eff4Value, eff6Type, eff6Value)

// A prop template: resources, tickets, pieces, packs, food.
struct DBProp {
    int id{};
    Text name;
    Text img;       // "imgs/" + img
    int kind{};     // an ItemKind
    int quality{};  // 0 to 4
    int value{};
    Text des;
    int roleId{};
    Ref<DBRole> roleData;
    int equipId{};
    Ref<DBEquip> equipData;
    Text packItems;  // DBItem ids joined by ","
    Refs<DBItem> packItemsList;
    int canUse{};  // 1: usable from the bag
    int state{};
    int piece{};  // 1: a hero piece
};
VELKOR_RECORD(DBProp, id, name, img, kind, quality, value, des, roleId, roleData, equipId, equipData,
              packItems, packItemsList, canUse, state, piece)

// One reward entry: a prop, an equipment piece or a hero, with a count range. The first of propId,
// equipId and roleId above 0 decides the kind.
struct DBItem {
    int id{};
    int orderId{};
    Text name;
    int propId{};
    Ref<DBProp> propData;
    int equipId{};
    Ref<DBEquip> equipData;
    int roleId{};
    Ref<DBRole> roleData;
    int minCount{};
    int maxCount{};  // shown when above 0, else minCount
    double rate{};
    Text memo;
    int quality{};  // the frame of an equipment entry, and the quality of an entry of no other kind
};
VELKOR_RECORD(DBItem, id, orderId, name, propId, propData, equipId, equipData, roleId, roleData, minCount,
              maxCount, rate, memo, quality)

// A summon pool.
struct DBCall {
    int id{};
    int kind{};       // 0 normal, 1 premium
    int freeCount{};  // free normal summons per day
    int freeTime{};
    int price{};  // ingots for each premium summon not covered by a ticket
    Text itemIds;
    Refs<DBItem> itemList;
    Text roleIds;
    Refs<DBRole> roleList;
    int state{};
};
VELKOR_RECORD(DBCall, id, kind, freeCount, freeTime, price, itemIds, itemList, roleIds, roleList, state)

}  // namespace scripts
