/*
 * Holds the words a template may use as fixed tables and answers questions about them: which
 * elements and attributes exist, which attributes an element takes, and whether a value has the
 * right form. A check of one attribute runs FindElement, then Takes, then FindAttribute, then
 * CheckValue with the row found. The built-in tables are constant, while the component specs form
 * a list that grows at run time through RegisterComponentSpec. Word lists in the tables are plain
 * strings that InList splits on each query, so their spelling and separators carry meaning.
 */
#include "engine/template/Vocabulary.h"

#include <charconv>
#include <cstring>
#include <sstream>

#include "engine/render/DrawContext.h"

namespace engine::tmpl {

namespace {
// One row serves a name in every element that takes it, so changing a type or choice list here
// affects them all: "align" is shared by label and input, "loop" by skeleton and anim.
// FindAttribute stops at the first match, so a second row with the same name would never be
// reached. A Choice row needs its list, because CheckValue reads it without a null test; the other
// rows leave it null. Adjacent literals join with nothing between them, so "stretch-" and
// "bottom|" make one choice.
constexpr AttrSpec kAttributes[] = {
    // Common to every node.
    {"name", AttrType::Text, nullptr, "the node's name; code finds and binds nodes by it"},
    {"style", AttrType::Styles, nullptr, "style names from the style sheet, applied left to right"},
    {"size", AttrType::Pair, nullptr, "width and height in canvas pixels (the extra size when stretched)"},
    {"at", AttrType::Pair, nullptr, "offset of the pivot from the anchor point"},
    {"anchor", AttrType::Choice,
     "center|top|bottom|left|right|top-left|top-right|bottom-left|bottom-right|stretch|stretch-top|stretch-"
     "bottom|"
     "stretch-left|stretch-right|stretch-h|stretch-v",
     "where the node hangs in its parent"},
    {"pivot", AttrType::Pair, nullptr, "the pivot as fractions of the node's rectangle"},
    {"margin", AttrType::Insets, nullptr, "insets left, right, top, bottom of a stretched node"},
    {"active", AttrType::Bool, nullptr, "whether the node starts active"},
    {"alpha", AttrType::Number, nullptr, "group opacity of the subtree"},
    {"scale", AttrType::Pair, nullptr, "local scale x y (one number scales both)"},
    {"rotation", AttrType::Number, nullptr, "rotation in degrees, anticlockwise"},
    {"clip", AttrType::Bool, nullptr, "clip the children to the rectangle"},
    {"fit", AttrType::Choice, "none|width|height|both", "size the node to its content"},
    {"ignore-layout", AttrType::Bool, nullptr, "a parent layout leaves the node where it is"},
    {"preferred", AttrType::Pair, nullptr, "the size a parent layout gives the node"},
    {"order", AttrType::Int, nullptr, "draw order of a world subtree among its siblings"},
    {"touch", AttrType::Bool, nullptr, "whether the node's picture or text catches the pointer"},
    {"blocks", AttrType::Bool, nullptr, "whether the subtree can catch the pointer at all"},
    // Pictures.
    {"image", AttrType::Picture, nullptr, "the picture, by resource path"},
    {"color", AttrType::Color, nullptr, "tint of a picture, colour of a text"},
    {"type", AttrType::Choice, "simple|sliced|filled", "how a picture fills the rectangle"},
    {"fill", AttrType::Choice, "horizontal|vertical|radial", "the fill method of a filled picture"},
    {"fill-amount", AttrType::Number, nullptr, "how much of a filled picture shows, 0 to 1"},
    {"fill-origin", AttrType::Int, nullptr, "where a fill starts (0 left/bottom/clockwise, 1 the other end)"},
    {"native-size", AttrType::Bool, nullptr, "size the node to its picture"},
    {"preserve-aspect", AttrType::Bool, nullptr, "keep the picture's aspect inside the rectangle"},
    {"material", AttrType::Choice, "UI/Default|Custom/ImageGrayShader|Custom/LightShader1|Lit",
     "the look of a picture"},
    {"flip-x", AttrType::Bool, nullptr, "mirror a world sprite left to right"},
    {"flip-y", AttrType::Bool, nullptr, "mirror a world sprite top to bottom"},
    // Text.
    {"text", AttrType::Text, nullptr, "the text (instead of the element's content)"},
    {"font-size", AttrType::Int, nullptr, "text height in canvas pixels"},
    {"align", AttrType::Choice, "top-left|top|top-right|left|center|right|bottom-left|bottom|bottom-right",
     "text alignment in the rectangle"},
    {"wrap", AttrType::Bool, nullptr, "break lines at the rectangle's width"},
    {"rich", AttrType::Bool, nullptr, "read colour, size and sprite tags"},
    {"line-spacing", AttrType::Number, nullptr, "line height as a multiple of the font's"},
    {"lines", AttrType::Int, nullptr, "the most lines a text shows; a cut text ends with an ellipsis"},
    {"outline", AttrType::Color, nullptr, "outline colour of a text"},
    {"outline-width", AttrType::Number, nullptr, "outline width in canvas pixels"},
    {"sprites", AttrType::Picture, nullptr, "the picture sheet whose sub-pictures <sprite=N> shows"},
    {"text-color", AttrType::Color, nullptr, "the colour of a button's or field's text"},
    {"title", AttrType::Text, nullptr, "a dialog's title"},
    {"title-style", AttrType::Styles, nullptr, "styles of a dialog's title label"},
    {"text-style", AttrType::Styles, nullptr, "styles of a button's label"},
    // Widgets.
    {"press-scale", AttrType::Number, nullptr, "scale of a pressed button"},
    {"direction", AttrType::Choice, "vertical|horizontal", "the axis a scroll view or bar runs along"},
    {"spacing", AttrType::Number, nullptr, "room between laid-out children"},
    {"padding", AttrType::Insets, nullptr, "room inside a layout: left, right, top, bottom"},
    {"child-align", AttrType::Choice,
     "top-left|top|top-right|left|center|right|bottom-left|bottom|bottom-right",
     "where children sit in a layout"},
    {"control-width", AttrType::Bool, nullptr, "a layout sets its children's widths"},
    {"control-height", AttrType::Bool, nullptr, "a layout sets its children's heights"},
    {"expand", AttrType::Bool, nullptr, "a layout stretches its children across"},
    {"cell", AttrType::Pair, nullptr, "the cell size of a grid"},
    {"gap", AttrType::Pair, nullptr, "room between the cells of a grid"},
    {"columns", AttrType::Int, nullptr, "fixed column count of a grid"},
    {"center-last-row", AttrType::Bool, nullptr,
     "a short last row of a grid sits in the middle of the rows above"},
    {"inertia", AttrType::Bool, nullptr, "a released scroll view glides on"},
    {"elastic", AttrType::Bool, nullptr, "a scroll view stretches past its ends"},
    {"covered", AttrType::Insets, nullptr,
     "how deep a fade drawn over a scroll view hides its edges: left, right, top, bottom"},
    {"placeholder", AttrType::Text, nullptr, "the hint an empty field shows"},
    {"placeholder-color", AttrType::Color, nullptr, "the hint's colour"},
    {"limit", AttrType::Int, nullptr, "the most characters a field takes"},
    {"password", AttrType::Bool, nullptr, "a field shows stars"},
    {"multiline", AttrType::Bool, nullptr, "a field takes line breaks"},
    {"min", AttrType::Number, nullptr, "a slider's lowest value"},
    {"max", AttrType::Number, nullptr, "a slider's highest value"},
    {"value", AttrType::Number, nullptr, "a slider's value"},
    {"whole", AttrType::Bool, nullptr, "a slider keeps to whole numbers"},
    {"fill-image", AttrType::Picture, nullptr, "a slider's fill picture"},
    {"cue", AttrType::Picture, nullptr, "a scroll's mark that more follows past its far end"},
    {"handle-image", AttrType::Picture, nullptr, "a slider's knob picture"},
    {"handle-size", AttrType::Pair, nullptr, "a slider's knob size"},
    {"rig", AttrType::Text, nullptr, "a skeleton's resource path"},
    {"animation", AttrType::Text, nullptr, "the animation a skeleton starts with"},
    {"loop", AttrType::Choice, "none|restart|yoyo|incremental|true|false", "how an animation repeats"},
    // Includes, components and animations.
    {"src", AttrType::Template, nullptr, "the template to include, by resource path"},
    {"key", AttrType::Choice, "x|y|scale|scale-x|scale-y|rotation|alpha", "what an animation track changes"},
    {"from", AttrType::Number, nullptr, "a track's first value"},
    {"to", AttrType::Number, nullptr, "a track's last value"},
    {"time", AttrType::Number, nullptr, "a track's duration in seconds"},
    {"delay", AttrType::Number, nullptr, "seconds before a track starts"},
    {"ease", AttrType::Choice,
     "linear|inQuad|outQuad|inOutQuad|inCubic|outCubic|inOutCubic|inSine|outSine|inOutSine|inBack|outBack|"
     "inOutBack|outBounce|outElastic",
     "a track's curve"},
    {"autoplay", AttrType::Bool, nullptr, "the node's animation plays when it wakes"},
};

// The third column lists an element's own attributes, separated by spaces, and each word there has
// its row in kAttributes, which supplies the type. Elements flagged kNode take the words of
// kCommon as well. An include has no such flag, so the placing attributes it accepts are spelled
// out in its own list; a common word left out there, such as "clip", is refused.
constexpr ElementSpec kElements[] = {
    {"node", kNode | kChildren, "", "an empty rectangle that holds others"},
    {"page", kNode | kChildren, "", "the root of a page, stretched over the canvas by default"},
    {"image", kNode | kChildren,
     "image color type fill fill-amount fill-origin native-size preserve-aspect material", "a picture"},
    {"label", kNode | kChildren | kText,
     "text color font-size align wrap rich line-spacing lines outline outline-width sprites", "a text"},
    {"button", kNode | kChildren | kText,
     "image color type material text text-color font-size text-style press-scale preserve-aspect native-size",
     "a picture that can be tapped, with a text child \"txt\""},
    {"dialog", kNode | kChildren, "image color type title title-style",
     "a panel with a title child \"title\""},
    {"scroll", kNode | kChildren,
     "direction spacing padding child-align inertia elastic covered image color cue",
     "a scrolling view; its children go into its child \"content\", stacked"},
    {"input", kNode | kChildren,
     "image color type text text-color font-size placeholder placeholder-color limit password multiline "
     "align",
     "a text field with children \"text\" and \"placeholder\""},
    {"slider", kNode | kChildren, "image color type fill-image handle-image handle-size min max value whole",
     "a bar with children \"fill\" and \"handle\""},
    {"hbox", kNode | kChildren, "spacing padding child-align control-width control-height expand",
     "lines children up left to right"},
    {"vbox", kNode | kChildren, "spacing padding child-align control-width control-height expand",
     "stacks children top down"},
    {"grid", kNode | kChildren, "cell gap padding columns center-last-row",
     "fills cells row by row; center-last-row centres a short last row"},
    {"sprite", kNode | kChildren, "image color material flip-x flip-y", "a picture in the world"},
    {"skeleton", kNode | kChildren, "rig animation loop color", "an animated figure"},
    {"include", 0, "src name at anchor size pivot margin active alpha scale rotation style",
     "another template in place, its root taking these attributes"},
    {"component", 0, "type", "a component registered by code, with its settings as attributes"},
    {"anim", 0, "key from to time delay ease loop autoplay", "a track of the node's own animation"},
};

// The trailing space inside each broken literal separates words across the join. Without the one
// after "preferred", the list would hold the single word "preferredorder" and both attributes
// would be refused.
constexpr const char* kCommon =
    "name style size at anchor pivot margin active alpha scale rotation clip fit ignore-layout preferred "
    "order "
    "touch blocks";

// Compares whole words, so "top" does not match inside "top-left" but matches where it stands
// alone. Both separators are accepted, which lets one function serve attribute lists (spaces) and
// choice lists (bars); an entry can therefore contain neither character.
bool InList(const char* list, std::string_view word) {
    std::string_view l(list);
    size_t start = 0;
    while (start <= l.size()) {
        size_t end = l.find_first_of(" |", start);
        // The last word has no separator after it and ends with the list. In
        // "vertical|horizontal", 19 characters long, the first word ends at 8 and the next starts
        // at 9; no bar follows, so the end becomes 19, the next start 20, and the loop stops.
        if (end == std::string_view::npos) end = l.size();
        if (l.substr(start, end - start) == word) return true;
        start = end + 1;
    }
    return false;
}

// Counts the numbers in a text split at white space and accepts it when each token is a number and
// the count lies within both limits. An empty text counts zero, which fails for callers that ask
// for at least one.
bool Numbers(std::string_view v, size_t minCount, size_t maxCount) {
    std::istringstream in{std::string(v)};
    size_t n = 0;
    std::string tok;
    while (in >> tok) {
        float f = 0;
        auto [p, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), f);
        // The whole token must be used up: "10px" reads as 10 but stops at the "p", and "1,2"
        // stops at the comma, so both are refused. A number too large for a float is refused
        // through the error code.
        if (ec != std::errc() || p != tok.data() + tok.size()) return false;
        ++n;
    }
    return n >= minCount && n <= maxCount;
}

// The list is built on the first call, so a registration made while other static objects are being
// initialised still finds it ready, whatever order the source files start in.
std::vector<ComponentSpec>& Specs() {
    static std::vector<ComponentSpec> specs;
    return specs;
}
}  // namespace

// The span refers to a table with static storage, so callers may keep it, and pointers to its
// rows, for the whole run.
std::span<const AttrSpec> Attributes() {
    return kAttributes;
}
std::span<const ElementSpec> Elements() {
    return kElements;
}
const char* CommonAttributes() {
    return kCommon;
}

// Letter case counts, and null means the name is unknown.
const AttrSpec* FindAttribute(std::string_view name) {
    for (const AttrSpec& a : kAttributes)
        if (name == a.name) return &a;
    return nullptr;
}

const ElementSpec* FindElement(std::string_view name) {
    for (const ElementSpec& e : kElements)
        if (name == e.name) return &e;
    return nullptr;
}

// The element's own list is asked first, the common one only for kNode elements. For a label,
// "wrap" comes from its own list and "at" from kCommon; for an anim, "at" is in neither place that
// applies and is refused.
bool Takes(const ElementSpec& e, std::string_view attr) {
    if (InList(e.attrs, attr)) return true;
    return (e.flags & kNode) && InList(kCommon, attr);
}

// Judges only the form of a value, not its range. On failure `why` receives a phrase saying what
// was expected, fit to be put into a longer message; on success it is left untouched.
bool CheckValue(const AttrSpec& a, std::string_view v, std::string& why) {
    switch (a.type) {
        // These types pass with whatever text they hold: whether a picture, template or style
        // exists cannot be told from the value alone, and this function gets nothing to look it up
        // in.
        case AttrType::Text:
        case AttrType::Picture:
        case AttrType::Template:
        case AttrType::Styles:
            return true;
        case AttrType::Int: {
            int n = 0;
            // Stricter than the number types, since the text is not split first: "28" passes,
            // while "28.5", " 28" and "+28" are refused, as are an empty text and a value that
            // does not fit an int.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec == std::errc() && p == v.data() + v.size()) return true;
            why = "a whole number";
            return false;
        }
        case AttrType::Number:
            if (Numbers(v, 1, 1)) return true;
            why = "a number";
            return false;
        case AttrType::Bool:
            if (v == "true" || v == "false") return true;
            why = "true or false";
            return false;
        case AttrType::Pair:
            if (Numbers(v, 1, 2)) return true;
            why = "one or two numbers";
            return false;
        case AttrType::Insets:
            // Three numbers fall within one to four, so they need a test of their own: "10 20 30"
            // passes the first call, matches the second, and is refused.
            if (Numbers(v, 1, 4) && !Numbers(v, 3, 3)) return true;
            why = "one, two or four numbers";
            return false;
        case AttrType::Color: {
            glm::vec4 c;
            // Only the verdict counts here; the parsed colour is dropped.
            if (ParseColor(v, c)) return true;
            why = "a colour such as #63494C";
            return false;
        }
        case AttrType::Choice:
            if (InList(a.choices, v)) return true;
            why = std::string("one of ") + a.choices;
            return false;
    }
    // Each case above returns, so this is reached only by a type without a case, whose values are
    // then accepted.
    return true;
}

// Keeps one entry per type: registering a type again replaces its entry in place, so the latest
// settings win and the position stays.
void RegisterComponentSpec(ComponentSpec entry) {
    for (auto& s : Specs())
        if (s.type == entry.type) {
            s = std::move(entry);
            return;
        }
    Specs().push_back(std::move(entry));
}

// The pointer leads into the growing list. Registering a new type may move the entries and leave
// it dangling, so look the spec up again rather than keep it; null means no such type has been
// registered.
const ComponentSpec* FindComponentSpec(std::string_view type) {
    for (auto& s : Specs())
        if (s.type == type) return &s;
    return nullptr;
}

}  // namespace engine::tmpl
