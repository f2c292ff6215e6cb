#pragma once
// The nickname pool of role creation and the rules a typed nickname must pass.
//
// The three lists are game content (NameListsData.cpp, written by tools/make-name-lists): 1999
// surnames, 3838 given names for a male role and 5047 for a female role, of one or two characters.
// Entries repeat (a surname up to 4 times, a given name up to 10); a draw takes an entry uniformly,
// so a repeated entry is drawn more often.

#include <string>
#include <string_view>
#include <vector>

namespace scripts {

namespace names {
extern const std::string_view kSurnames;
extern const std::string_view kMaleNames;
extern const std::string_view kFemaleNames;
}  // namespace names

// Splits a list text at ";", dropping empty entries.
std::vector<std::string> SplitNames(std::string_view text);

struct NameLists {
    std::vector<std::string> sexs;    // surnames
    std::vector<std::string> names1;  // given names, male
    std::vector<std::string> names0;  // given names, female

    static const NameLists& Get();
    // A surname followed directly by a given name of that sex (1 male, 0 female), drawn with the
    // game's seeded generator.
    std::string Roll(int sex) const;
};

// Why a nickname is refused, as the toast the player sees; "" when it may be sent. Length counts
// characters, not bytes; the name holds only ASCII digits, Latin letters and the ideographs
// U+4E00 to U+9FA5. There is no upper limit here: the server decides.
std::string CheckNickName(std::string_view name);

// The number of characters of UTF-8 text; a malformed byte counts as one character.
std::size_t CharCount(std::string_view text);

}  // namespace scripts
