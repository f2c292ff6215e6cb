/*
 * Answers questions about a player from the saved records and keeps the task counters. Count and
 * TaskProgress share one convention: a counter lives in the player's dictionary under the label of
 * its TaskType, so what Count adds is what TaskProgress later reads, and CampaignText builds on
 * that. BlackIds and SetBlackIds are the two directions of the comma-joined block list, and Blocks
 * searches the parsed form.
 */
#include "localserver/Players.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "records/Enums.h"

namespace localserver {

Ref<scripts::DBUser> OwnUser(const scripts::DBUser& user, std::string_view token) {
    // Works on a copy, so the token never reaches the saved record.
    auto copy = std::make_shared<scripts::DBUser>(user);
    copy->token = std::string(token);
    return copy;
}

Ref<scripts::DBUser> PublicUser(const scripts::DBUser& user) {
    auto copy = std::make_shared<scripts::DBUser>(user);
    copy->token = "";
    copy->phone = "";
    copy->ip = "";
    copy->blacks = "";
    return copy;
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the four bytes 41 E4 B8
    // 80 count as 2.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

bool NickNameCharacters(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
            ++i;
            continue;
        }
        // Only three-byte sequences can be ideographs of that range.
        if ((c & 0xF0) != 0xE0 || i + 2 >= text.size()) return false;
        auto c1 = static_cast<unsigned char>(text[i + 1]);
        auto c2 = static_cast<unsigned char>(text[i + 2]);
        if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) return false;
        // Joins the 4, 6 and 6 payload bits: E4 B8 80 gives 0x4000 + 0xE00 + 0 = 0x4E00, the
        // lowest ideograph accepted.
        char32_t cp = (char32_t(c & 0x0F) << 12) | (char32_t(c1 & 0x3F) << 6) | char32_t(c2 & 0x3F);
        if (cp < 0x4E00 || cp > 0x9FA5) return false;
        i += 3;
    }
    return true;
}

int TaskProgress(const SavedPlayer& player, int type) {
    using scripts::TaskType;
    if (type == static_cast<int>(TaskType::主公等级)) return player.user->level;
    if (type == static_cast<int>(TaskType::镇龙塔进度)) return player.user->towerLevel;
    // Null when nothing has been counted yet, which reads as 0.
    const int* counter = player.counters.Find(scripts::EnumLabel<TaskType>(type));
    const int counted = counter ? *counter : 0;
    // A save from before pieces were counted still has the pieces it owns.
    if (type == static_cast<int>(TaskType::获得装备) && player.hero)
        return std::max(counted, static_cast<int>(player.hero->equips.size()));
    return counted;
}

void Count(SavedPlayer& player, int type, int amount) {
    std::string name = scripts::EnumLabel<scripts::TaskType>(type);
    const int* counter = player.counters.Find(name);
    // A counter stops at the int range rather than wrapping.
    const std::int64_t sum = static_cast<std::int64_t>(counter ? *counter : 0) + amount;
    player.counters.Set(name, static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                                        std::numeric_limits<int>::max())));
}

List<int> BlackIds(const scripts::DBUser& user) {
    List<int> ids;
    ids.SetEmpty();
    std::string_view text = user.blacks;
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view entry = text.substr(0, comma);
        int id = 0;
        auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), id);
        // Keeps an entry only when all of it parses as a positive int, so "3,,x7,9" yields 3 and
        // 9.
        if (ec == std::errc() && end == entry.data() + entry.size() && id > 0) ids.push_back(id);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return ids;
}

void SetBlackIds(scripts::DBUser& user, const List<int>& ids) {
    // An empty list leaves this text empty, which BlackIds reads back as no ids.
    std::string text;
    for (int id : ids) {
        if (!text.empty()) text += ',';
        text += std::to_string(id);
    }
    user.blacks = text;
}

bool Blocks(const scripts::DBUser& user, int otherId) {
    List<int> ids = BlackIds(user);
    return std::find(ids.begin(), ids.end(), otherId) != ids.end();
}

std::string CampaignText(const SavedPlayer& player, const ServerRules& rules) {
    int cleared = TaskProgress(player, static_cast<int>(scripts::TaskType::普通关卡进度));
    if (cleared <= 0 || rules.roundsPerMap <= 0) return rules.noRoundText.str();
    std::string text = rules.roundText.str();
    auto put = [&text](std::string_view key, int value) {
        // The search resumes where the number was put; digits cannot match a key in braces, so the
        // loop ends.
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
            text.replace(at, key.size(), std::to_string(value));
    };
    // Rounds are counted from 1, hence the shift by one: with 10 per map, 10 cleared is map 1
    // round 10 and 11 cleared is map 2 round 1.
    put("{map}", (cleared - 1) / rules.roundsPerMap + 1);
    put("{round}", (cleared - 1) % rules.roundsPerMap + 1);
    return text;
}

Refs<scripts::DBUserHero> LineUp(const SavedPlayer& player) {
    Refs<scripts::DBUserHero> heroes;
    heroes.SetEmpty();
    for (const auto& hero : player.heroes)
        if (hero && hero->pos > 0) heroes.push_back(hero);
    // Heroes sharing a slot stay in saved order.
    std::stable_sort(heroes.begin(), heroes.end(),
                     [](const auto& a, const auto& b) { return a->pos < b->pos; });
    return heroes;
}

int AchievementCount(const SavedPlayer& player) {
    return static_cast<int>(std::count_if(player.actions.begin(), player.actions.end(), [](const auto& a) {
        return a && a->action == static_cast<int>(scripts::UserAction::成就奖励);
    }));
}

}  // namespace localserver
