#include "shell/create/NameLists.h"

#include <cstdint>

#include "framework/UniHelper.h"

namespace scripts {

std::vector<std::string> SplitNames(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

const NameLists& NameLists::Get() {
    static const NameLists lists{SplitNames(names::kSurnames), SplitNames(names::kMaleNames),
                                 SplitNames(names::kFemaleNames)};
    return lists;
}

namespace {

const std::string& Draw(const std::vector<std::string>& list) {
    static const std::string none;
    if (list.empty()) return none;
    return list[static_cast<std::size_t>(UniHelper::Random(static_cast<int>(list.size()), 0))];
}

// Decodes one code point at `i`, moving `i` past it; a malformed byte reads as U+FFFD.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = byte(i + static_cast<std::size_t>(k));
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace

std::string NameLists::Roll(int sex) const {
    std::string name = Draw(sexs);
    name += Draw(sex != 0 ? names1 : names0);
    return name;
}

std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) NextCodePoint(text, i);
    return count;
}

std::string CheckNickName(std::string_view name) {
    if (CharCount(name) < 2) return "角色昵称不能少于2个字符。";
    for (std::size_t i = 0; i < name.size();) {
        std::uint32_t c = NextCodePoint(name, i);
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  (c >= 0x4E00 && c <= 0x9FA5);
        if (!ok) return "角色昵称只能由数字、英文或中文组成。";
    }
    return {};
}

}  // namespace scripts
