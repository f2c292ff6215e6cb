#pragma once
// What the fight, tower and trial tests share: a player with a role (and so the starting hero in
// the line-up), the clock moved on, and the check that a fighter is one the client can fight with.

#include "TestClient.h"
#include "records/FightMessages.h"

namespace localserver::test {

class BattleTest : public ServerTest {
protected:
    void Step(std::int64_t millis) {
        ASSERT_EQ(server_->Advance(millis).wait_for(kWait), std::future_status::ready);
    }
    // A new player "曹孟德" with `edit` laid over the save, entered again.
    std::unique_ptr<RawClient> Edited(const std::function<void(SavedPlayer&)>& edit) {
        NewPlayer();
        EditSave([&](SaveFile& save) { edit(PlayerIn(save, "曹孟德")); });
        return Entered("player01");
    }
    std::unique_ptr<RawClient> NewPlayer() { return WithRole("player01", "曹孟德"); }
    // Refused with a text, and without data.
    template <class T>
    static void ExpectRefused(RawClient& client, const T& message) {
        scripts::SocketMessage reply = client.Ask(message);
        EXPECT_EQ(reply.code, 1) << T::kAction;
        EXPECT_FALSE(reply.msg.str().empty()) << T::kAction;
        EXPECT_TRUE(reply.data.IsNull()) << T::kAction;
    }
};

// A fighter the client can play: alive, in a slot, able to hit, with a skill level per skill, a
// reach, a skill on the attack clock and a rage skill.
inline void ExpectFighter(const scripts::DBUserHero& hero, int maxPos = 5) {
    EXPECT_GT(hero.hp, 0);
    EXPECT_GE(hero.pos, 1);
    EXPECT_LE(hero.pos, maxPos);
    EXPECT_GE(hero.hit, 90);
    EXPECT_GT(hero.cirtDamage, 100) << "critical damage is in percent";
    ASSERT_TRUE(hero.roleData);
    const auto& skills = hero.roleData->skillList;
    EXPECT_GT(hero.roleData->attLength, 0);
    std::size_t levels = hero.skillLevels.empty() ? 0 : 1;
    for (char c : hero.skillLevels.str()) levels += c == ',';
    EXPECT_EQ(levels, skills.size()) << hero.skillLevels.str();
    bool clock = false, rage = false;
    for (const auto& s : skills) {
        clock = clock || s->tigger == 0;
        rage = rage || s->type == 1;
    }
    EXPECT_TRUE(clock && rage) << hero.roleData->name.str();
}

inline void ExpectFighters(const scripts::Refs<scripts::DBUserHero>& heroes, int maxPos = 5) {
    EXPECT_FALSE(heroes.empty());
    for (const auto& h : heroes) {
        ASSERT_TRUE(h);
        ExpectFighter(*h, maxPos);
    }
}

// The count of the drop of this prop kind in `items`, 0 when there is none.
inline int DropOf(const scripts::Refs<scripts::DropItem>& items, int propKind) {
    int n = 0;
    for (const auto& d : items)
        if (d && d->kind == 0 && d->prop && d->prop->kind == propKind) n += d->count;
    return n;
}

}  // namespace localserver::test
