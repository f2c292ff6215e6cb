/*
 * Loads the data tables from JSON and turns them into one linked, checked set. Load reads the
 * files in an order where each step finds what it refers to: props before reward entries, roles
 * and equipment before shop goods. Ids are replaced by shared references to the records they name,
 * and Require stops the load with a TableError at the first broken rule. Since the set is built in
 * a local object, a failed load leaves the tables in use alone. The look-ups at the end serve both
 * the linking steps and the running server.
 */
#include "localserver/Tables.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "localserver/Heroes.h"
#include "localserver/Rewards.h"
#include "records/Enums.h"

namespace localserver {
namespace {

// `what` is built before the check runs, even when it passes, so a message must not read through a
// pointer that the same call tests for null.
void Require(bool ok, const std::filesystem::path& folder, const char* name, const std::string& what) {
    if (!ok) throw TableError("数据表不完整: " + (folder / name).string() + ": " + what);
}

// The task types for which the client's page jump opens a page (or the world map); a main task of
// any other type would leave its "go" tap doing nothing.
bool TaskTypeHasPage(int type) {
    static const std::set<int> kTypes = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 14,
                                         15, 19, 22, 24, 26, 27, 29, 30, 31, 32, 33, 42};
    return kTypes.contains(type);
}

// Only A to Z change, whatever the locale, so the bytes of UTF-8 characters beyond ASCII stay
// whole.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// The result points into the caller's text and is valid only as long as that is.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Links reward entries to their templates and checks that the server can pay them.
class Linker {
public:
    // Keeps references to both arguments, and looks templates up in `t` at each call, so the props
    // must be loaded before the first entry is linked.
    Linker(Tables& t, const std::filesystem::path& folder) : t_(t), folder_(folder) {}

    void Entries(Refs<scripts::DBItem>& items, const char* file, const std::string& where) {
        for (auto& item : items) {
            Require(item != nullptr, folder_, file, where + ": an empty reward entry");
            Entry(*item, file, where);
        }
    }

    // One reward entry of a payable prop.
    void Entry(scripts::DBItem& item, const char* file, const std::string& where) {
        // The look-up may give null; the equipment and hero check comes before the null check so
        // that such an entry is refused for its real reason.
        const scripts::DBProp* prop = t_.Prop(item.propId);
        Require(item.equipId == 0 && item.roleId == 0, folder_, file,
                where + ": equipment and heroes are not given as rewards yet");
        Require(prop != nullptr, folder_, file, where + ": no prop " + std::to_string(item.propId));
        item.propData = Template(item.propId);
        // A name written in the table wins over the prop's own.
        if (item.name.empty()) item.name = prop->name;
        Require(
            Payable(item), folder_, file,
            where + ": prop " + std::to_string(item.propId) + " cannot be paid, or its count range is wrong");
    }

    // What one purchase of shop goods gives: a payable prop, pieces of an equipment template of
    // quality 0 to 4, or heroes of a hero role. `most` purchases must not count past the int range.
    void Goods(scripts::DBItem& item, int most, const char* file, const std::string& where) {
        // The product is taken in 64 bits. A count of 50000 with a limit of 50000 makes
        // 2500000000, above the int limit of 2147483647, and is refused; 1000 with 1000 passes.
        Require(item.minCount >= 1 && static_cast<std::int64_t>(item.minCount) * std::max(most, 1) <=
                                          std::numeric_limits<int>::max(),
                folder_, file, where + ": a count of 1 or more that the purchase limit cannot overflow");
        // Each comparison adds 0 or 1, so an entry naming both a prop and a piece gives 2, one
        // naming nothing gives 0, and both are refused.
        Require((item.propId > 0) + (item.equipId > 0) + (item.roleId > 0) == 1, folder_, file,
                where + ": one prop, piece or hero");
        if (item.equipId > 0) {
            item.equipData = t_.Equip(item.equipId);
            Require(item.equipData && item.quality >= 0 && item.quality <= 4, folder_, file,
                    where + ": no piece " + std::to_string(item.equipId) + " of quality 0 to 4");
            if (item.name.empty()) item.name = item.equipData->name;
            return;
        }
        if (item.roleId > 0) {
            // Hero roles have ids below 1000; a higher id is made null here and refused by the
            // next check.
            item.roleData = item.roleId < 1000 ? t_.Role(item.roleId) : nullptr;
            Require(item.roleData != nullptr, folder_, file,
                    where + ": no hero " + std::to_string(item.roleId));
            if (item.name.empty()) item.name = item.roleData->name;
            // A hero's quality comes from the role and replaces the entry's, while a piece keeps
            // the quality written in its entry.
            item.quality = item.roleData->quality;
            return;
        }
        Entry(item, file, where);
    }

    // Gives a shared reference, unlike Tables::Prop, so that an entry keeps its template alive
    // after the tables are reloaded.
    scripts::Ref<scripts::DBProp> Template(int id) { return WithId(t_.props.props, id); }

private:
    Tables& t_;
    const std::filesystem::path& folder_;
};

// Skills get their buffs and roles their skills; every role needs a skill cast on its attack clock
// and a rage skill, and a hero three skills: basic, rage and passive, in that order.
void LinkRoles(Tables& t, const std::filesystem::path& folder) {
    t.roles = ReadTable<RoleTable>(folder, "Roles.json");
    t.skills = ReadTable<SkillTable>(folder, "Skills.json");
    // Insertion happens inside the check: emplace reports false for an id already there, so one
    // condition both fills the map and refuses duplicates. The null and range tests stand before
    // it and stop the evaluation early.
    std::map<int, scripts::Ref<scripts::DBSkillBuff>> buffs;
    for (const auto& buff : t.skills.buffs)
        Require(buff && buff->id > 0 && buffs.emplace(buff->id, buff).second, folder, "Skills.json",
                "every buff needs an id of its own");
    std::map<int, scripts::Ref<scripts::DBSkill>> skills;
    for (auto& skill : t.skills.skills) {
        Require(skill && skill->id > 0 && skills.emplace(skill->id, skill).second, folder, "Skills.json",
                "every skill needs an id of its own");
        std::string where = "skill " + std::to_string(skill->id);
        Require(skill->des.str().find("{0}") != std::string::npos, folder, "Skills.json",
                where + ": its text needs {0}");
        // Starts from an empty list, so that the ids alone decide the links and nothing is added
        // to a list read from the file.
        skill->bufferList.SetEmpty();
        // Unreadable text becomes the single id -1. Ids in the map are above 0, so the check below
        // then refuses the skill instead of leaving it without buffs.
        for (int id : ParseIds(skill->bufferIds.str()).value_or(std::vector<int>{-1})) {
            auto buff = buffs.find(id);
            Require(buff != buffs.end(), folder, "Skills.json", where + ": no buff " + std::to_string(id));
            skill->bufferList.push_back(buff->second);
        }
    }
    std::set<int> roleIds;
    for (auto& role : t.roles.roles) {
        Require(role && role->id > 0 && roleIds.insert(role->id).second, folder, "Roles.json",
                "every role needs an id of its own");
        std::string where = "role " + std::to_string(role->id);
        Require(!role->fileName.empty() && role->hp > 0 && role->attLength > 0, folder, "Roles.json",
                where + ": a figure, hit points and a reach");
        role->skillList.SetEmpty();
        for (int id : ParseIds(role->skillIds.str()).value_or(std::vector<int>{-1})) {
            auto skill = skills.find(id);
            Require(skill != skills.end(), folder, "Roles.json", where + ": no skill " + std::to_string(id));
            // The skill is shared, not copied: roles naming the same id hold the same record, and
            // a change to it would show in all of them.
            role->skillList.push_back(skill->second);
        }
        const auto& list = role->skillList;
        bool clock = std::any_of(list.begin(), list.end(), [](const auto& s) { return s->tigger == 0; });
        bool rage = std::any_of(list.begin(), list.end(), [](const auto& s) { return s->type == 1; });
        Require(clock && rage, folder, "Roles.json", where + ": a basic attack and a rage skill");
        // The size is tested first, which keeps the three index reads in range. Roles from 1000 up
        // need only the attack and rage skills checked above, in any order.
        if (role->id < 1000)
            Require(list.size() == 3 && list[0]->type == 0 && list[1]->type == 1 && list[2]->type == 2,
                    folder, "Roles.json", where + ": a hero has a basic, a rage and a passive skill");
    }
    // These two ids are fixed in the code, so a table without them is refused at loading and not
    // when a player first needs the hero.
    for (int id : {kStartingRole, kFirstCallRole})
        Require(t.Role(id) != nullptr, folder, "Roles.json",
                "role " + std::to_string(id) + ": new players and the first premium summon need this hero");
    t.yokes = ReadTable<YokeTable>(folder, "Yokes.json");
    for (auto& bond : t.yokes.yokes) {
        Require(bond != nullptr, folder, "Yokes.json", "an empty bond");
        std::string where = "bond " + std::to_string(bond->id);
        auto ids = ParseIds(bond->roleIds.str());
        // An unreadable list and a list of one are refused alike, the optional being tested before
        // it is read.
        Require(ids && ids->size() >= 2, folder, "Yokes.json", where + ": two members at least");
        bond->roleList.SetEmpty();
        for (int id : *ids) {
            auto role = t.Role(id);
            Require(role && id < 1000, folder, "Yokes.json", where + ": no hero " + std::to_string(id));
            bond->roleList.push_back(role);
        }
    }
}

// Equipment templates with their suits linked, and the starting pieces checked against them.
void LoadEquips(Tables& t, const std::filesystem::path& folder) {
    // Needs the veteran table loaded already, since its starting pieces are parsed and checked
    // here too.
    t.equips = ReadTable<EquipTable>(folder, "Equips.json");
    std::set<int> suitIds;
    for (const auto& suit : t.equips.suits)
        Require(suit && suit->id > 0 && suitIds.insert(suit->id).second, folder, "Equips.json",
                "every suit needs an id of its own");
    std::set<int> equipIds;
    for (auto& equip : t.equips.equips) {
        Require(equip && equip->id > 0 && equipIds.insert(equip->id).second, folder, "Equips.json",
                "every piece needs an id of its own");
        std::string where = "piece " + std::to_string(equip->id);
        Require(equip->pos >= 0 && equip->pos <= 5 && !equip->name.empty() && !equip->img.empty(), folder,
                "Equips.json", where + ": a slot 0 to 5, a name and a picture");
        Require(equip->suitId == 0 || suitIds.contains(equip->suitId), folder, "Equips.json",
                where + ": no suit " + std::to_string(equip->suitId));
        // Suit ids are above 0, so a piece with suit 0 matches none and its `suitData` is not set
        // here.
        for (const auto& suit : t.equips.suits)
            if (suit->id == equip->suitId) equip->suitData = suit;
    }
    // One rule for both lists of starting pieces. It looks in `equipIds`, so it must run after the
    // loop that fills that set.
    auto seeds = [&](const Refs<EquipSeed>& list, const char* file) {
        for (const auto& seed : list)
            Require(seed && equipIds.contains(seed->equipId) && seed->quality >= 0 && seed->quality <= 4 &&
                        seed->star >= 1 && seed->star <= 6 && seed->strong >= 0 && seed->wornBy >= 0 &&
                        seed->wornBy <= 5,
                    folder, file, "a starting piece needs a known template, quality 0 to 4 and star 1 to 6");
    };
    seeds(t.equips.starter, "Equips.json");
    // The veteran's pieces are kept as JSON text. Empty text or "null" means that he has none;
    // anything else must parse as a list.
    std::string veteran = t.veteran.equips.str();
    if (!veteran.empty() && veteran != "null") {
        t.veteranEquips = scripts::ListFromJson<EquipSeed>(veteran);
        Require(!t.veteranEquips.IsNull(), folder, "Veteran.json", "equips: a list of starting pieces");
    }
    seeds(t.veteranEquips, "Veteran.json");
}

// The commerce table: its reward entries, and the pay goods that its panels name.
void LinkCommerce(Tables& t, Linker& link, const std::filesystem::path& folder) {
    const char* file = "Commerce.json";
    CommerceTable& c = t.commerce;
    // Works for any row type with an `id` and an `itemList`. It also proves the rows non-null,
    // which the loops over the same lists further down rely on.
    auto each = [&](auto& rows, const char* what) {
        for (auto& row : rows) {
            Require(row != nullptr, folder, file, std::string(what) + ": an empty row");
            link.Entries(row->itemList, file, std::string(what) + " " + std::to_string(row->id));
        }
    };
    each(c.signs, "sign");
    each(c.sevenDays, "seven-day reward");
    each(c.payRewards, "top-up reward");
    each(c.useRewards, "spending reward");
    each(c.onlineRewards, "online reward");
    each(c.noviceTasks, "novice task");
    each(c.payGoods, "pay goods");
    each(c.dailyTasks, "daily task");
    each(c.achievements, "achievement");
    each(c.chests, "chest");
    each(c.vips, "VIP level");
    link.Entries(c.dayPayFinalItems, file, "day-pay final reward");
    link.Entries(c.noviceFinalItems, file, "novice final reward");
    // Must come before the next line, which reads through the pointer.
    Require(c.firstPay != nullptr, folder, file, "the first-purchase reward");
    link.Entries(c.firstPay->itemList, file, "first-purchase reward");
    for (auto& goods : c.payGoods) {
        // The attached mail is optional, so its entries are linked only when there is one.
        if (goods->mailData)
            link.Entries(goods->mailData->itemList, file, "mail of goods " + std::to_string(goods->id));
        Require(goods->price >= 0, folder, file, "goods " + std::to_string(goods->id) + ": a price below 0");
    }
    // Declared outside the loop over shops, so an id must be unique across all shops and not just
    // within its own.
    std::set<int> goodsIds;
    for (auto& shop : c.shops) {
        Require(shop != nullptr, folder, file, "an empty shop");
        for (auto& goods : shop->goodsList) {
            // The message is made before the check, so a missing entry has to be named as 0 here
            // instead of being read.
            std::string where = "shop goods " + std::to_string(goods ? goods->id : 0);
            Require(goods && goods->itemData && goods->price > 0 && goods->buyLimit > 0, folder, file,
                    where + ": an entry, a price and a limit");
            Require(goods->id > 0 && goodsIds.insert(goods->id).second, folder, file,
                    where + ": an id of its own");
            Require(goods->moneyKind >= 0 && goods->moneyKind <= 5, folder, file,
                    where + ": money kind " + std::to_string(goods->moneyKind) + " is no currency");
            // The purchase limit goes along so that buying up to it cannot count past the int
            // range.
            link.Goods(*goods->itemData, goods->buyLimit, file, where);
        }
    }
    // Gathers the goods ids that the panels name, to check them in one loop. The four single ids
    // are not optional: one left at a value that matches no goods stops the load.
    std::vector<int> named = c.cardGoodsIds.vector();
    named.insert(named.end(), c.dayPayGoodsIds.vector().begin(), c.dayPayGoodsIds.vector().end());
    named.insert(named.end(), c.giftGoodsIds.vector().begin(), c.giftGoodsIds.vector().end());
    for (int id : {c.fundGoodsId, c.sellGiftGoodsId, c.heroGift1GoodsId, c.heroGift2GoodsId})
        named.push_back(id);
    for (int id : named)
        Require(t.PayGoods(id) != nullptr, folder, file, "no pay goods " + std::to_string(id));
    Require(c.cardGoodsIds.size() == 3, folder, file, "three cards");
    for (auto& gift : c.directGifts) {
        // The assignment inside the condition links the goods and tests the result in one step.
        Require(gift && (gift->goodsData = t.PayGoods(gift->goodsId)), folder, file,
                "a directed gift's goods");
    }
    // The position in the list is the level: the row at index 3 must say VIP 3. A gap or a wrong
    // order would make an index give another level's row.
    for (std::size_t i = 0; i < c.vips.size(); ++i)
        Require(c.vips[i] && c.vips[i]->vip == static_cast<int>(i), folder, file,
                "VIP levels from 0 without gaps");
}

// Both pools, each entry a hero or a payable prop with a chance above 0.
void LinkCalls(Tables& t, const std::filesystem::path& folder, Linker& link) {
    // Reads the pools after roles and props are in place, as entries of both kinds are linked
    // here.
    t.calls = ReadTable<CallTable>(folder, "Calls.json");
    // Runs before the pools are checked for null, which Tables::Call allows for by skipping empty
    // ones.
    for (int kind : {0, 1}) Require(t.Call(kind) != nullptr, folder, "Calls.json", "both pools are needed");
    for (auto& pool : t.calls.calls) {
        Require(pool != nullptr, folder, "Calls.json", "an empty pool");
        std::string where = "pool " + std::to_string(pool->kind);
        // Pool 0 must offer free summons and pool 1 a price; both need a free interval.
        Require(pool->freeTime > 0 && (pool->kind == 0 ? pool->freeCount > 0 : pool->price > 0), folder,
                "Calls.json", where + ": a free interval, and free summons or a price");
        Require(!pool->itemList.empty(), folder, "Calls.json", where + ": nothing to draw");
        pool->roleList.SetEmpty();
        // Chances need not reach a fixed sum: 5 and 15 are accepted with a total of 20. Adding
        // them up here only makes sure that the total stays finite.
        double total = 0;
        for (auto& item : pool->itemList) {
            Require(item && item->rate > 0, folder, "Calls.json", where + ": every entry needs a chance");
            total += item->rate;
            Require(std::isfinite(total), folder, "Calls.json", where + ": chances too large to add up");
            // An entry with a role is a hero whatever its prop id says; its name and quality are
            // taken from the role. Other entries must be payable props.
            if (item->roleId > 0) {
                auto role = t.Role(item->roleId);
                Require(role && item->roleId < 1000, folder, "Calls.json",
                        where + ": no hero " + std::to_string(item->roleId));
                item->roleData = role;
                item->name = role->name;
                item->quality = role->quality;
                // Collects the pool's heroes in entry order. A hero with two entries appears
                // twice.
                pool->roleList.push_back(role);
            } else {
                item->propData = link.Template(item->propId);
                Require(item->propData && Payable(*item), folder, "Calls.json",
                        where + ": prop " + std::to_string(item->propId) + " cannot be paid");
                if (item->name.empty()) item->name = item->propData->name;
            }
        }
    }
}

}  // namespace

// Binary mode hands the bytes on unchanged. A file that cannot be opened is an error, with no
// default in its place.
std::string TableText(const std::filesystem::path& folder, const char* name) {
    std::filesystem::path path = folder / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TableError("数据表无法打开: " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

scripts::Ref<scripts::DBPayGoods> Tables::PayGoods(int id) const {
    return WithId(commerce.payGoods, id);
}

// The raw pointer does not keep the prop alive, so it should not be held across a reload;
// PayGoods, Role and Equip give shared references instead.
const scripts::DBProp* Tables::Prop(int id) const {
    return WithId(props.props, id).get();
}

scripts::Ref<scripts::DBRole> Tables::Role(int id) const {
    return WithId(roles.roles, id);
}

Ref<scripts::DBEquip> Tables::Equip(int id) const {
    return WithId(equips.equips, id);
}

const scripts::DBCall* Tables::Call(int kind) const {
    for (const auto& pool : calls.calls)
        if (pool && pool->kind == kind) return pool.get();
    return nullptr;
}

const scripts::DBCode* Tables::GiftCode(std::string_view typed) const {
    // Case and outer blanks do not count: " ABC " finds the code "abc". Load refuses codes that
    // differ only in case, so at most one can match.
    std::string wanted = Lower(Trimmed(typed));
    if (wanted.empty()) return nullptr;
    for (const auto& code : giftCodes.codes)
        if (code && Lower(code->code.str()) == wanted) return code.get();
    return nullptr;
}

Refs<scripts::DBStory> Tables::StoriesOf(int mapNumber, int roundNumber) const {
    Refs<scripts::DBStory> lines;
    // Makes the result an empty list, so that a round without lines is not answered with a null
    // one.
    lines.SetEmpty();
    for (const auto& line : stories.stories)
        if (line && line->mapNumber == mapNumber && line->roundNumber == roundNumber) lines.push_back(line);
    // Stable, so lines with the same `orderId` keep their order in the table.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a->orderId < b->orderId; });
    return lines;
}

Tables Tables::Load(const std::filesystem::path& folder) {
    Tables t;
    t.setup = ReadTable<SetupTable>(folder, "Setup.json");
    Require(t.setup.setup && t.setup.setupFight && t.setup.setupHero && t.setup.setupEquip &&
                t.setup.setupTrial && t.setup.setupActivity,
            folder, "Setup.json", "all six tuning records are needed");
    t.servers = ReadTable<ServerTable>(folder, "Servers.json");
    Require(!t.servers.servers.empty() && !t.servers.serverGroups.empty(), folder, "Servers.json",
            "at least one group and one server are needed");
    t.rules = ReadTable<ServerRules>(folder, "Rules.json");
    Require(t.rules.nickNameMinLength > 0 && t.rules.nickNameMaxLength >= t.rules.nickNameMinLength &&
                t.rules.firstLevelExp > 0 && t.rules.lordMaxLevel > 1,
            folder, "Rules.json", "name lengths, the first level's experience and the highest level");
    Require(t.rules.chatMaxLength > 0 && t.rules.maxBlacks > 0 && t.rules.roundsPerMap > 0, folder,
            "Rules.json", "the chat length, the block list's size and the rounds of a map");
    t.veteran = ReadTable<VeteranTable>(folder, "Veteran.json");
    // State::AddPlayer lays the members of this text over a new role, which takes a JSON object; a
    // list or null is turned away here.
    Require(t.veteran.user.str().starts_with("{"), folder, "Veteran.json", "the veteran's user");
    t.mainTasks = ReadTable<MainTaskTable>(folder, "MainTasks.json");
    t.props = ReadTable<PropTable>(folder, "Props.json");
    t.giftCodes = ReadTable<GiftCodeTable>(folder, "GiftCodes.json");
    t.stories = ReadTable<StoryTable>(folder, "Stories.json");
    t.commerce = ReadTable<CommerceTable>(folder, "Commerce.json");

    std::set<int> propIds;
    for (const auto& prop : t.props.props) {
        Require(prop && prop->id > 0 && propIds.insert(prop->id).second, folder, "Props.json",
                "every prop needs an id of its own");
        // EnumName has no name for a number outside the enum, which is how an unknown kind shows.
        Require(!scripts::EnumName(static_cast<scripts::ItemKind>(prop->kind)).empty(), folder, "Props.json",
                "prop " + std::to_string(prop->id) + " has no such kind");
    }
    t.world = ReadTable<WorldTable>(folder, "World.json");
    // The settings are tested here because the next check reads through them.
    Require(t.world.settings && !t.world.monsters.empty() && !t.world.events.empty() &&
                !t.world.bosses.empty() && t.world.robotNames.size() >= 2,
            folder, "World.json", "settings, monsters, events, bosses and robot names");
    Require(t.world.settings->monsterNeedPower <= 10 && t.world.settings->pvpNeedPower <= 10 &&
                t.world.settings->maxPower > 0 && t.world.settings->arenaRobots >= 30,
            folder, "World.json", "fights cost at most 10 stamina; at least 30 arena players");
    // The props are loaded and checked by now, so entries can be linked from here on.
    Linker link(t, folder);
    // Packs first: their entries must be plain props, so nothing nests.
    for (auto& prop : t.props.props) {
        if (prop->kind != static_cast<int>(scripts::ItemKind::礼包)) continue;
        // Linking comes first because the loop below reads each entry's `propData`, which it
        // fills.
        link.Entries(prop->packItemsList, "Props.json", "pack " + std::to_string(prop->id));
        for (const auto& item : prop->packItemsList)
            Require(item->propData->kind != static_cast<int>(scripts::ItemKind::礼包), folder, "Props.json",
                    "pack " + std::to_string(prop->id) + " holds a pack");
    }

    link.Entries(t.world.monsterItems, "World.json", "monster rewards");
    link.Entries(t.world.pvpItems, "World.json", "player fight rewards");
    link.Entries(t.world.arenaWinItems, "World.json", "arena rewards");
    for (auto& boss : t.world.bosses) {
        Require(boss && boss->fighter && boss->needPower <= 10, folder, "World.json",
                "every boss needs a fighter and costs at most 10 stamina");
        link.Entries(boss->items, "World.json", "boss " + boss->name.str());
    }
    for (auto& event : t.world.events) {
        Require(event && event->needPower <= 10, folder, "World.json", "events cost at most 10 stamina");
        link.Entries(event->itemList, "World.json", "event " + event->name.str());
    }
    for (auto& band : t.world.arenaRewards) {
        // A band covers the ranks from `start` to `end`, both included: 1 to 1 is the first rank
        // alone. Overlaps and gaps between bands are not checked.
        Require(band && band->start > 0 && band->end >= band->start, folder, "World.json", "rank bands");
        link.Entries(band->rewardItemList, "World.json", "rank band " + std::to_string(band->start));
    }

    std::set<int> taskIds;
    for (auto& task : t.mainTasks.tasks) {
        Require(task && task->id > 0 && taskIds.insert(task->id).second, folder, "MainTasks.json",
                "every task needs an id of its own");
        std::string where = "task " + std::to_string(task->id);
        Require(!task->name.empty() && task->count >= 1, folder, "MainTasks.json",
                where + ": a name and a count");
        Require(TaskTypeHasPage(task->type), folder, "MainTasks.json",
                where + ": type " + std::to_string(task->type) + " opens no page");
        link.Entries(task->itemList, "MainTasks.json", where);
    }

    std::set<std::string> codes;
    for (const auto& code : t.giftCodes.codes) {
        // The lower-case form goes into the set, so "Gift" and "GIFT" count as the same code, just
        // as GiftCode compares them.
        Require(code && !Trimmed(code->code.str()).empty() && codes.insert(Lower(code->code.str())).second,
                folder, "GiftCodes.json", "every code needs a text of its own");
        // GiftCode trims what the player types but not the table's text, so a code with an outer
        // space could never be matched.
        Require(code->code.str() == Trimmed(code->code.str()), folder, "GiftCodes.json",
                "code " + code->code.str() + " starts or ends with a space");
        auto prop = link.Template(code->itemId);
        Require(prop && Payable(*prop), folder, "GiftCodes.json",
                "code " + code->code.str() + " gives no prop that can be paid");
        // The code shares the prop's own record and does not get a copy of it.
        code->itemData = prop;
    }

    link.Entries(t.veteran.props, "Veteran.json", "props");
    // Roles first: shop goods may be heroes.
    LinkRoles(t, folder);
    // Must come before the commerce table, whose shop goods may be pieces of equipment.
    LoadEquips(t, folder);
    LinkCommerce(t, link, folder);

    t.social = ReadTable<SocialTable>(folder, "Social.json");
    // The boss must carry its role's data in this file; it is not looked up in Roles.json by id.
    Require(t.social.setupGuild && t.social.boss && t.social.boss->roleData, folder, "Social.json",
            "the alliance tuning record and the boss");
    link.Entries(t.social.setupGuild->guildSignItemList, "Social.json", "setupGuild sign-in");
    link.Entries(t.social.setupGuild->guildBossItemList, "Social.json", "setupGuild boss");
    // State has these mails ready with linked attachments, so a bad prop id shows at loading and
    // not when a new player gets his first mail.
    for (auto& mail : t.social.newcomerMails) {
        Require(mail != nullptr, folder, "Social.json", "an empty mail");
        link.Entries(mail->items, "Social.json", "mail " + mail->name.str());
    }

    // The checks on null come first in the loop, as the id is read for the messages of those that
    // follow.
    for (const auto& line : t.stories.stories) {
        Require(line != nullptr, folder, "Stories.json", "an empty line");
        std::string where = "line " + std::to_string(line->id);
        Require(line->speaker >= 0 && line->speaker <= 15, folder, "Stories.json",
                where + ": speaker 0 to 15");
        Require(line->showType == 0 || line->showType == 1, folder, "Stories.json",
                where + ": showType 0 or 1");
        Require(line->showTime >= 0 && line->showTime <= 2, folder, "Stories.json",
                where + ": showTime 0 to 2");
        Require(!line->content.empty(), folder, "Stories.json", where + ": no text");
    }
    // Hero pieces make heroes of their role.
    for (const auto& prop : t.props.props)
        if (prop->kind == static_cast<int>(scripts::ItemKind::武将碎片) && prop->roleId > 0)
            Require(prop->roleId < 1000 && t.Role(prop->roleId), folder, "Props.json",
                    "prop " + std::to_string(prop->id) + ": no hero " + std::to_string(prop->roleId));
    // The world's fighters are heroes of Roles.json.
    for (const auto& boss : t.world.bosses)
        Require(t.Role(boss->fighter->roleId) != nullptr, folder, "World.json",
                "boss " + boss->name.str() + " needs a role of Roles.json");
    // Goes over pointers to the two lists, which spares copying them and applies one rule to both.
    for (const auto& list : {&t.world.monsters, &t.world.robotHeroes})
        for (const auto& f : *list)
            Require(f && t.Role(f->roleId) && f->count > 0, folder, "World.json",
                    "every fighter needs a role and a count");
    LoadBattleTables(folder, t);
    // Comes after the roles are linked, since pool entries take their heroes' names and qualities
    // from them.
    LinkCalls(t, folder, link);
    return t;
}

std::filesystem::path Tables::DefaultFolder() {
    // With the error code, a link or folder that cannot be read leads to the next choice instead
    // of an exception.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Beside the program in the build's tree, or where an installation puts them.
        for (auto folder : {exe.parent_path() / "data" / "localserver",
                            exe.parent_path().parent_path() / "share" / "velkor" / "localserver"})
            if (std::filesystem::exists(folder / "Setup.json", ec)) return folder;
    }
    // The path set when the program was built is the last resort. Before it, a program at
    // /opt/app/bin/server looks in /opt/app/bin/data/localserver and then
    // /opt/app/share/velkor/localserver, and takes the first that holds Setup.json.
    return VELKOR_LOCALSERVER_DATA;
}

}  // namespace localserver
