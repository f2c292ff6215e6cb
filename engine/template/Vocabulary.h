#pragma once
// The template vocabulary: every element and attribute that a page or component template
// may use, as data. The asset build validates templates against it and the engine builds
// nodes from it, so the two can never disagree.
//
// Every node element takes the common attributes; an element's own list adds to them.
// Attribute values have a type that validation checks: text, int, number, bool, "x y"
// pairs, four-number insets, colours ("#rrggbb", "#rrggbbaa"), one of a set of words, a
// picture (a resource path that must exist) or a list of style names.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::tmpl {

enum class AttrType { Text, Int, Number, Bool, Pair, Insets, Color, Choice, Picture, Styles, Template };

struct AttrSpec {
    const char* name;
    AttrType type;
    const char* choices;  // for Choice: the words, separated by "|"
    const char* help;
};

enum ElementFlags : unsigned {
    kChildren = 1u << 0,  // may hold child elements
    kText = 1u << 1,      // its text content means something (a label's text)
    kNode = 1u << 2,      // makes a node (and so takes the common attributes)
};

struct ElementSpec {
    const char* name;
    unsigned flags;
    const char* attrs;  // its own attributes, separated by spaces
    const char* help;
};

std::span<const AttrSpec> Attributes();
std::span<const ElementSpec> Elements();
// The attributes every node element takes.
const char* CommonAttributes();
const AttrSpec* FindAttribute(std::string_view name);
const ElementSpec* FindElement(std::string_view name);
// Whether an element takes an attribute (its own or a common one).
bool Takes(const ElementSpec& e, std::string_view attr);
// Checks a value against its type; on failure `why` says what was expected.
bool CheckValue(const AttrSpec& a, std::string_view value, std::string& why);

// Components that code registers by name for <component type="NAME" .../>, with the
// settings each takes; an unregistered type is an error in validation and a logged error
// when instantiating.
struct ComponentSpec {
    std::string type;
    std::vector<std::string> settings;
};
void RegisterComponentSpec(ComponentSpec entry);
const ComponentSpec* FindComponentSpec(std::string_view type);

}  // namespace engine::tmpl
