// UniHelper's colour texts and display widths of texts.

#include <array>

#include "framework/UniHelper.h"

namespace scripts {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only `a` is lowered, so `b` must already be in lower case, as the names in HexToColor's table
// are: "Red" matches "red".
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// Decodes one UTF-8 character at `i` and moves past it. A byte that starts no valid character is
// taken alone, as a character outside ASCII.
char32_t NextCharacter(std::string_view s, std::size_t& i) {
    // Made unsigned first: where char is signed, a byte above 0x7f would be negative and pass for
    // ASCII below.
    const auto lead = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 110 for two bytes, 1110 for three, 11110 for
    // four. Anything else, such as a continuation byte, gives 0.
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xe  ? 3
                         : (lead >> 3) == 0x1e ? 4
                                               : 0;
    // Also catches a character cut off by the end of the text, before the loop could read past it.
    if (length == 0 || i + length > s.size()) {
        ++i;
        return 0xfffd;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1f for two bytes, 0x0f for three and
    // 0x07 for four.
    char32_t c = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xc0) != 0x80) {
            // Moves on by one byte only, so the byte that broke the sequence is read again as a
            // possible start.
            ++i;
            return 0xfffd;
        }
        c = (c << 6) | (next & 0x3f);
    }
    i += length;
    return c;
}

}  // namespace

// Tries the colour names first, in any case, then "#" with 3, 4, 6 or 8 hex digits. Anything else
// gives all zeros, which differs from "black" by its alpha of 0 but equals "#00000000".
glm::vec4 UniHelper::HexToColor(std::string_view hex) {
    struct Named {
        std::string_view name;
        std::uint32_t rgb;
    };
    static constexpr std::array<Named, 22> kNames{{
        {"red", 0xff0000},       {"cyan", 0x00ffff},    {"blue", 0x0000ff},   {"darkblue", 0x0000a0},
        {"lightblue", 0xadd8e6}, {"purple", 0x800080},  {"yellow", 0xffff00}, {"lime", 0x00ff00},
        {"fuchsia", 0xff00ff},   {"white", 0xffffff},   {"silver", 0xc0c0c0}, {"grey", 0x808080},
        {"black", 0x000000},     {"orange", 0xffa500},  {"brown", 0xa52a2a},  {"maroon", 0x800000},
        {"green", 0x008000},     {"olive", 0x808000},   {"navy", 0x000080},   {"teal", 0x008080},
        {"aqua", 0x00ffff},      {"magenta", 0xff00ff},
    }};
    auto channel = [](std::uint32_t value) { return static_cast<float>(value) / 255; };
    for (const Named& named : kNames) {
        if (SameLetters(hex, named.name))
            return {channel(named.rgb >> 16), channel((named.rgb >> 8) & 0xff), channel(named.rgb & 0xff), 1};
    }
    if (hex.empty() || hex.front() != '#') return {0, 0, 0, 0};
    hex.remove_prefix(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return {0, 0, 0, 0};
    // Alpha starts at 255, so forms without alpha digits (3 or 6) come out opaque.
    std::array<std::uint32_t, 4> rgba{0, 0, 0, 255};
    const bool shortForm = hex.size() <= 4;
    const std::size_t width = shortForm ? 1 : 2;
    for (std::size_t k = 0; k * width < hex.size(); ++k) {
        std::uint32_t value = 0;
        for (std::size_t d = 0; d < width; ++d) {
            const int digit = HexDigit(hex[k * width + d]);
            if (digit < 0) return {0, 0, 0, 0};
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        // Times 17 repeats the digit, as the short form means: "8" gives 8 * 17 = 136, which is
        // 0x88, and "f" gives 255.
        rgba[k] = shortForm ? value * 17 : value;
    }
    return {channel(rgba[0]), channel(rgba[1]), channel(rgba[2]), channel(rgba[3])};
}

// Adds a width for each character, not each byte: 4 from U+10000 up, 2 for the rest outside ASCII
// and for "^", else 1. "a^é" gives 1 + 2 + 2 = 5. An invalid byte arrives as U+FFFD and counts 2.
int UniHelper::RealStringLength(std::string_view str) {
    int length = 0;
    for (std::size_t i = 0; i < str.size();) {
        const char32_t c = NextCharacter(str, i);
        length += c >= 0x10000 ? 4 : (c >= 0x80 || c == U'^') ? 2 : 1;
    }
    return length;
}

// Differs from RealStringLength in two ways: "?" is the wide ASCII character instead of "^", and
// characters from U+10000 up count 2, not 4. The two are not interchangeable.
int UniHelper::GetStringRealLength(std::string_view str) {
    int length = 0;
    for (std::size_t i = 0; i < str.size();) {
        const char32_t c = NextCharacter(str, i);
        length += (c >= 0x80 || c == U'?') ? 2 : 1;
    }
    return length;
}

}  // namespace scripts
