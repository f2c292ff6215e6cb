#pragma once
// The data tables of localserver/data/, read at start and again on the developers' reload.
// Tuning values, servers, notices, rules, props, tasks, gift codes and stories live there, not in
// code. Loading links every reward entry to its prop template and checks the tables against
// each other, so that a handler never meets an entry it cannot pay.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "localserver/ServerRecords.h"
#include "records/Json.h"

namespace localserver {

// A table is missing or unreadable; the message names the file.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of the table file `name` in `folder`; throws TableError when it cannot be opened.
std::string TableText(const std::filesystem::path& folder, const char* name);

// The table file `name` in `folder`, read as T; throws TableError naming the file.
template <class T>
T ReadTable(const std::filesystem::path& folder, const char* name) {
    scripts::JsonError error;
    auto table = scripts::FromJson<T>(TableText(folder, name), &error);
    if (!table) throw TableError("数据表无法读取: " + (folder / name).string() + ": " + error.Message());
    return *table;
}

struct Tables {
    SetupTable setup;
    ServerTable servers;
    ServerRules rules;
    VeteranTable veteran;
    MainTaskTable mainTasks;
    PropTable props;
    GiftCodeTable giftCodes;
    StoryTable stories;
    RoleTable roles;
    SkillTable skills;
    YokeTable yokes;
    EquipTable equips;
    Refs<EquipSeed> veteranEquips;  // the `equips` section of Veteran.json
    CommerceTable commerce;
    BattleTables battle;  // the campaign, tower, trials and idle battle (BattleRecords.h)
    CallTable calls;
    WorldTable world;    // the world map, the arena and the leaderboards
    SocialTable social;  // friends, mail, alliances and the residents

    // The prop template with this id, or null.
    const scripts::DBProp* Prop(int id) const;
    // The hero, monster or boss template with this id, skills linked, or null.
    scripts::Ref<scripts::DBRole> Role(int id) const;
    // The equipment template with this id (its suit linked), or null.
    Ref<scripts::DBEquip> Equip(int id) const;
    // The summon pool of this kind (0 normal, 1 premium), or null.
    const scripts::DBCall* Call(int kind) const;
    // The gift code that `typed` names (letter case and surrounding spaces aside), or null.
    const scripts::DBCode* GiftCode(std::string_view typed) const;
    // The story lines of one campaign round, in playing order.
    Refs<scripts::DBStory> StoriesOf(int mapNumber, int roundNumber) const;
    // The pay goods with this id, or null.
    scripts::Ref<scripts::DBPayGoods> PayGoods(int id) const;

    // Reads every table of `folder`; throws TableError.
    static Tables Load(const std::filesystem::path& folder);

    // The folder that ships beside the program, or the source folder as a fallback.
    static std::filesystem::path DefaultFolder();
};

}  // namespace localserver
