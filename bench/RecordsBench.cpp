// Reading a large reply into typed records, against parsing the same text untyped.

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include "Compare.h"
#include "records/Records.h"

namespace {

using namespace scripts;

// Buff ids derive from the skill id, so skill 7 carries buffs 70 and 71 and no two skills share
// one.
Ref<DBSkill> MakeSkill(int id) {
    auto skill = std::make_shared<DBSkill>();
    skill->id = id;
    skill->name = "横扫千军";
    skill->des = "对前排敌人造成{0}%攻击力的伤害";
    skill->att = 150.5f;
    skill->multi = 3;
    skill->icon = "skill_" + std::to_string(id);
    skill->bufferList.SetEmpty();
    for (int b = 0; b < 2; ++b) {
        auto buff = std::make_shared<DBSkillBuff>();
        buff->id = id * 10 + b;
        buff->name = "眩晕";
        buff->rate = 35.5f;
        buff->time = 2.5f;
        skill->bufferList.push_back(buff);
    }
    return skill;
}

// Each hero gets its own role, skills and equipment, even where role ids repeat after 25 heroes.
// Hero 30 has role 1005, level 50, star 1, skills 90 to 92 and equipment 180 to 185. Two hundred
// heroes thus hold 600 skills, 1,200 buffs and 1,200 pieces of equipment.
Ref<DBUserHero> MakeHero(int id) {
    auto hero = std::make_shared<DBUserHero>();
    hero->id = id;
    hero->roleId = 1000 + id % 25;
    hero->level = 40 + id % 20;
    hero->star = 1 + id % 6;
    hero->att = 1234.5f;
    hero->def = 567.25f;
    hero->hp = 98765.5f;
    hero->cirt = 12.5f;
    hero->cirtDamage = 150.0f;
    hero->speed = 110.0f;
    hero->hit = 100.0f;
    hero->dodge = 5.5f;
    hero->fightPower = 45678 + id;
    hero->skillLevels = "3,2,1";
    hero->state = 1;
    auto role = std::make_shared<DBRole>();
    role->id = hero->roleId;
    role->name = "赵云";
    role->fileName = "zhaoyun";
    role->des = "常山赵子龙，一身是胆。";
    role->skillIds = "1,2,3";
    role->attLength = 1.5f;
    for (int s = 0; s < 3; ++s) role->skillList.push_back(MakeSkill(id * 3 + s));
    hero->roleData = role;
    for (int e = 0; e < 6; ++e) {
        // The piece's own id is unique across heroes, while equipId depends on the slot alone and
        // runs from 500 to 505 for every hero.
        auto equip = std::make_shared<DBUserEquip>();
        equip->id = id * 6 + e;
        equip->equipId = 500 + e;
        equip->heroId = id;
        equip->pos = e;
        equip->quality = e % 5;
        equip->strong = 10;
        equip->star = 3;
        equip->att = 120.5f;
        equip->hp = 800.25f;
        auto data = std::make_shared<DBEquip>();
        data->id = equip->equipId;
        data->name = "青釭剑";
        data->img = "equip_" + std::to_string(e);
        data->pos = e;
        equip->equipData = data;
        hero->equipList.push_back(equip);
    }
    return hero;
}

// The text is built on the first call and kept for the rest of the run. Callers fetch it before
// their timed loop, so building it is not measured, and both readers get exactly the same bytes.
const std::string& HerosText() {
    static const std::string text = [] {
        MsgGetHeros reply;
        for (int i = 0; i < 200; ++i) reply.heros.push_back(MakeHero(i));
        reply.stoneCount = 1234;
        return ToJson(reply);
    }();
    return text;
}

// The record tree is destroyed at the end of each pass, so the time covers freeing it as well as
// reading. DoNotOptimize keeps the compiler from dropping a result that nothing uses.
void BM_ReadHerosTyped(benchmark::State& state) {
    const std::string& text = HerosText();
    for (auto _ : state) {
        auto reply = FromJson<MsgGetHeros>(text);
        benchmark::DoNotOptimize(reply);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadHerosTyped)->Unit(benchmark::kMillisecond);

// Frees its value inside the loop just as the typed reader does, which keeps the two times
// comparable.
void BM_ParseHerosUntyped(benchmark::State& state) {
    const std::string& text = HerosText();
    for (auto _ : state) {
        auto value = boost::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseHerosUntyped)->Unit(benchmark::kMillisecond);

// The records are read once before the loop, so only the writing is timed.
void BM_WriteHeros(benchmark::State& state) {
    auto reply = FromJson<MsgGetHeros>(HerosText());
    for (auto _ : state) benchmark::DoNotOptimize(ToJson(*reply));
}
BENCHMARK(BM_WriteHeros)->Unit(benchmark::kMillisecond);

// If the untyped parse takes 10 ms, the typed read may take up to 15 ms.
VELKOR_COMPARE(typed_read, "MsgGetHeros, 200 equipped heroes, typed vs untyped parse", "BM_ReadHerosTyped",
               "BM_ParseHerosUntyped", 1.5)

}  // namespace
