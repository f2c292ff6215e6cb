#include "localserver/Players.h"

#include "records/Enums.h"

namespace localserver {

Ref<scripts::DBUser> OwnUser(const scripts::DBUser& user, std::string_view token) {
    auto copy = std::make_shared<scripts::DBUser>(user);
    copy->token = std::string(token);
    return copy;
}

Ref<scripts::DBUser> PublicUser(const scripts::DBUser& user) {
    auto copy = std::make_shared<scripts::DBUser>(user);
    copy->token = "";
    copy->phone = "";
    copy->ip = "";
    return copy;
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t n = 0;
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
    const int* counter = player.counters.Find(scripts::EnumLabel<TaskType>(type));
    return counter ? *counter : 0;
}

void Count(SavedPlayer& player, int type, int amount) {
    std::string name = scripts::EnumLabel<scripts::TaskType>(type);
    const int* counter = player.counters.Find(name);
    player.counters.Set(name, (counter ? *counter : 0) + amount);
}

}  // namespace localserver
