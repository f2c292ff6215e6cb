/*
 * Turns template XML into live node trees in two stages. Compile reads the author's text, merges
 * styles, expands includes in place and checks names and values, and yields one flat XML text plus
 * a list of issues and the pictures and includes it met. Instantiate later parses such a flat text
 * and builds nodes and components from it, with defaults where an attribute is absent. The stages
 * meet in that XML, where label and button text has become attributes, and in the component
 * registry: RegisterComponent records setting names for the first stage and a factory for the
 * second. Problems in the first stage become issues and the work goes on where it can; the second
 * logs them.
 */
#include "engine/template/Template.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/render/DrawContext.h"
#include "engine/template/Vocabulary.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SkeletonView.h"
#include "engine/ui/Widgets.h"

namespace engine::tmpl {

// A line of 0 stands for a problem without a known position, which is what LineOf gives for a
// negative offset.
std::string Issue::Text() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

namespace {
using Attrs = std::vector<std::pair<std::string, std::string>>;

int LineOf(std::string_view text, ptrdiff_t offset) {
    if (offset < 0) return 0;
    size_t end = std::min(text.size(), static_cast<size_t>(offset));
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

// The later call wins, but an existing key keeps its place in the list. The merging of styles, own
// attributes and include attributes rests on this, as does the stable attribute order of the
// compiled XML.
void Set(Attrs& a, std::string_view k, std::string_view v) {
    for (auto& [key, val] : a)
        if (key == k) {
            val = std::string(v);
            return;
        }
    a.emplace_back(std::string(k), std::string(v));
}

// The pointer leads into the vector itself, so a later Set or Erase on the same list may leave it
// dangling. Use it before changing the list.
const std::string* Get(const Attrs& a, std::string_view k) {
    for (auto& [key, val] : a)
        if (key == k) return &val;
    return nullptr;
}

// Does nothing when the key is absent, so callers may erase a fixed list of keys without testing
// for them.
void Erase(Attrs& a, std::string_view k) {
    std::erase_if(a, [k](const auto& p) { return p.first == k; });
}

// Runs of blanks, tabs and newlines count as one separator, and an empty or blank string gives an
// empty list.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Gives one number per word, so callers can tell the forms of a value apart by count. A word is
// read as far as it is a number: "12px" gives 12 and "abc" gives 0.
std::vector<float> Floats(std::string_view s) {
    std::vector<float> out;
    for (auto& w : Words(s)) out.push_back(std::strtof(w.c_str(), nullptr));
    return out;
}

// The map is a local static, built on first use, so a registration that runs while other static
// objects are being initialised still finds it constructed.
std::map<std::string, ComponentFactory>& Factories() {
    static std::map<std::string, ComponentFactory> f;
    return f;
}
}  // namespace

// Works in two passes: the first checks and collects the styles as written, the second flattens
// their `extends` chains, so a style may extend one declared further down. A bad entry costs just
// that entry; text that is not XML, or another root element, gives an empty sheet. Without a
// `pictureExists` function picture names go unchecked.
StyleSheet StyleSheet::Parse(std::string_view file, std::string_view text, std::vector<Issue>& issues,
                             const std::function<bool(std::string_view)>& pictureExists) {
    StyleSheet sheet;
    pugi::xml_document doc;
    auto res = doc.load_buffer(text.data(), text.size());
    if (!res) {
        issues.push_back(
            {std::string(file), LineOf(text, res.offset), std::string("not XML: ") + res.description()});
        return sheet;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "styles") {
        issues.push_back(
            {std::string(file), LineOf(text, root.offset_debug()), "a style sheet starts with <styles>"});
        return sheet;
    }
    std::map<std::string, std::pair<Attrs, std::string>> raw;  // attributes and the style extended
    std::map<std::string, int> lines;
    for (pugi::xml_node el : root.children()) {
        if (el.type() != pugi::node_element) continue;
        int line = LineOf(text, el.offset_debug());
        std::string_view tag = el.name();
        if (tag == "component") {
            std::string type = el.attribute("type").value();
            if (type.empty()) {
                issues.push_back({std::string(file), line, "<component> needs a type"});
                continue;
            }
            // A second entry for the same type replaces the settings of the first; the two lists
            // are not joined.
            sheet.components_[type] = Words(el.attribute("settings").value());
            continue;
        }
        if (tag != "style") {
            issues.push_back(
                {std::string(file), line, "unknown element <" + std::string(tag) + "> in a style sheet"});
            continue;
        }
        std::string name = el.attribute("name").value();
        if (name.empty()) {
            issues.push_back({std::string(file), line, "a style needs a name"});
            continue;
        }
        Attrs attrs;
        std::string base;
        bool ok = true;
        for (pugi::xml_attribute a : el.attributes()) {
            std::string_view k = a.name();
            if (k == "name") continue;
            if (k == "extends") {
                base = a.value();
                continue;
            }
            // The attribute table is the shared one, not that of a single element, because a style
            // may serve several kinds of element. ApplyStyles later drops what the element at hand
            // does not take. `style` is refused here: one style builds on another through
            // `extends`.
            const AttrSpec* entry = FindAttribute(k);
            std::string why;
            if (!entry || k == "style" || k == "name") {
                issues.push_back(
                    {std::string(file), line, "style " + name + ": unknown attribute " + std::string(k)});
                ok = false;
            } else if (!CheckValue(*entry, a.value(), why)) {
                issues.push_back({std::string(file), line,
                                  fmt::format("style {}: {}=\"{}\" is not {}", name, k, a.value(), why)});
                ok = false;
            } else if (entry->type == AttrType::Picture && pictureExists && !pictureExists(a.value())) {
                issues.push_back(
                    {std::string(file), line, "style " + name + ": unknown picture " + a.value()});
                ok = false;
            }
            // Reached for refused attributes too. The loop goes on so that one run reports every
            // bad attribute of the style; `ok` then keeps the whole style out.
            attrs.emplace_back(std::string(k), a.value());
        }
        // A style with a bad attribute is not entered, so another style that extends it is
        // reported as extending an unknown style. With two sound styles of one name the later one
        // stands.
        if (ok) {
            raw[name] = {std::move(attrs), base};
            lines[name] = line;
        }
    }
    // Resolve `extends` chains; a missing base or a cycle is reported once.
    for (auto& [name, entry] : raw) {
        Attrs merged;
        // Holds the path from the style up through its bases and doubles as the cycle guard. For A
        // extends B extends C it ends as A, B, C. With A extends B and B extends A, the walk from
        // A finds A again after B and stops.
        std::vector<std::string> chain{name};
        std::string base = entry.second;
        bool ok = true;
        while (!base.empty()) {
            auto it = raw.find(base);
            if (it == raw.end() || std::find(chain.begin(), chain.end(), base) != chain.end()) {
                issues.push_back(
                    {std::string(file), lines[name],
                     fmt::format("style {}{}{}", name,
                                 it == raw.end() ? " extends unknown style " : " extends itself through ",
                                 base)});
                // The failing style is left out of the sheet. This is judged per starting style,
                // so each style whose chain reaches the missing base or the cycle gets its own
                // issue.
                ok = false;
                break;
            }
            chain.push_back(base);
            base = it->second.second;
        }
        if (!ok) continue;
        // Walks from the furthest base down to the style itself, so nearer values replace
        // inherited ones. If C sets font-size 20 and A sets 30, with A extending C, the result
        // holds 30.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            for (auto& [k, v] : raw[*it].first) Set(merged, k, v);
        sheet.styles_[name] = std::move(merged);
    }
    return sheet;
}

// Null means no such style, while a style without attributes gives a pointer to an empty list. The
// pointer leads into the sheet, so the sheet must outlive its use.
const std::vector<std::pair<std::string, std::string>>* StyleSheet::Find(std::string_view name) const {
    auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : &it->second;
}

namespace {
// Holds the state of one Compile call. It keeps references to the sources and the result, so both
// must outlive it. The two sets drop duplicates and hand out their names sorted, which keeps the
// result's lists independent of the order in the template.
struct Compiler {
    const Sources& src;
    Compiled& out;
    std::vector<std::string> stack;  // included templates being expanded
    std::set<std::string> pictures, includes;

    // `text` must be the very text that `at` was parsed from, since the line is counted from the
    // node's offset in it. That is why file name and text travel together through the methods
    // below, and change together at an include.
    void Report(const std::string& file, std::string_view text, const pugi::xml_node& at, std::string msg) {
        out.issues.push_back({file, LineOf(text, at.offset_debug()), std::move(msg)});
    }

    // An empty value means no picture and is passed over. The name is recorded before the test, so
    // the result's picture list also holds names that were reported as unknown.
    void CheckPicture(const std::string& file, std::string_view text, const pugi::xml_node& at,
                      const std::string& v) {
        if (v.empty()) return;
        pictures.insert(v);
        if (src.pictureExists && !src.pictureExists(v)) Report(file, text, at, "unknown picture " + v);
    }

    // Applies the named styles to `attrs`, keeping only what the element takes.
    void ApplyStyles(const ElementSpec* entry, std::string_view names, Attrs& attrs, const std::string& file,
                     std::string_view text, const pugi::xml_node& at) {
        // Names apply from left to right, so with the style names "a b" a value in b replaces the
        // same key from a. An unknown name is reported and the rest still apply.
        for (const std::string& s : Words(names)) {
            const Attrs* style = src.styles ? src.styles->Find(s) : nullptr;
            if (!style) {
                Report(file, text, at, "unknown style " + s);
                continue;
            }
            for (auto& [k, v] : *style)
                if (!entry || Takes(*entry, k)) Set(attrs, k, v);
        }
    }

    // Sets `*settings` on every path, to an empty list when the type is unknown, so the caller
    // does not meet a null pointer. A type registered in code is looked up first and hides an
    // entry of the same name in the style sheet.
    bool KnownComponent(const std::string& type, const std::vector<std::string>** settings) {
        static const std::vector<std::string> none;
        if (const ComponentSpec* c = FindComponentSpec(type)) {
            *settings = &c->settings;
            return true;
        }
        if (src.styles) {
            auto it = src.styles->Components().find(type);
            if (it != src.styles->Components().end()) {
                *settings = &it->second;
                return true;
            }
        }
        *settings = &none;
        return false;
    }

    // Appends the resolved form of `in` to `parent` and recurses into its children. `file` and
    // `text` are those `in` came from. `overrides` holds the attributes of an include and is null
    // otherwise; children are passed null, so those attributes reach at most the root of the
    // included template.
    void Element(const pugi::xml_node& in, pugi::xml_node parent, const std::string& file,
                 std::string_view text, const Attrs* overrides) {
        std::string tag = in.name();
        const ElementSpec* entry = FindElement(tag);
        if (!entry) {
            Report(file, text, in, "unknown element <" + tag + ">");
            return;
        }
        // The include element leaves no trace in the output: the root of the included template is
        // appended to the same parent in its place.
        if (tag == "include") {
            Include(in, parent, file, text);
            return;
        }
        // Styles and value checks do not apply to a component; its setting names are compared with
        // the known list and the values are left to the component itself. It is copied even after
        // a report, since the issue already tells the caller.
        if (tag == "component") {
            std::string type = in.attribute("type").value();
            const std::vector<std::string>* settings = nullptr;
            if (type.empty())
                Report(file, text, in, "<component> needs a type");
            else if (!KnownComponent(type, &settings))
                Report(file, text, in, "unknown component " + type);
            else
                for (pugi::xml_attribute a : in.attributes())
                    if (std::string_view(a.name()) != "type" &&
                        std::find(settings->begin(), settings->end(), a.name()) == settings->end())
                        Report(file, text, in, "component " + type + " has no setting " + a.name());
            parent.append_copy(in);
            return;
        }
        // Attributes: the element's styles, its own attributes, then what an include sets.
        Attrs attrs;
        // Styles go in first so that the element's own attributes, set in the loop below, replace
        // them. The `style` attribute is used up here and does not reach the output, so the second
        // stage needs no style sheet.
        ApplyStyles(entry, in.attribute("style").value(), attrs, file, text, in);
        for (pugi::xml_attribute a : in.attributes()) {
            std::string_view k = a.name();
            if (k == "style") continue;
            if (!Takes(*entry, k)) {
                Report(file, text, in, "<" + tag + "> takes no attribute " + std::string(k));
                continue;
            }
            Set(attrs, k, a.value());
        }
        // Styles named by the include come after the element's own attributes and replace them;
        // the include's direct attributes come last. If a template's root label has font-size 20,
        // a style on the include gives 30 and the include itself says 40, the label ends with 40.
        if (overrides) {
            if (const std::string* st = Get(*overrides, "style"))
                ApplyStyles(entry, *st, attrs, file, text, in);
            for (auto& [k, v] : *overrides)
                if (k != "style") Set(attrs, k, v);
        }
        // Checks the merged values, so one that was replaced on the way is not reported. A bad
        // value that came from a style or an include is reported at this element, in the file this
        // element belongs to.
        for (auto& [k, v] : attrs) {
            const AttrSpec* a = FindAttribute(k);
            if (!a) continue;
            std::string why;
            if (!CheckValue(*a, v, why))
                Report(file, text, in, fmt::format("<{}> {}=\"{}\" is not {}", tag, k, v, why));
            else if (a->type == AttrType::Picture)
                CheckPicture(file, text, in, v);
            else if (a->type == AttrType::Styles && k != "style")
                for (const std::string& s : Words(v))
                    if (!src.styles || !src.styles->Find(s)) Report(file, text, in, "unknown style " + s);
        }
        // Joins the direct text and CDATA pieces in document order, also when child elements stand
        // between them. Text inside a child element belongs to that child.
        std::string content;
        for (pugi::xml_node c : in.children())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) content += c.value();
        // True for empty content as well, since all_of holds for an empty range. Once `blank` is
        // false there is a visible character, so the searches for the first and last one below
        // cannot fail.
        bool blank = std::all_of(content.begin(), content.end(),
                                 [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); });
        // Text laid out on lines of its own between the tags keeps none of the layout's line
        // breaks and indents; spaces on the text's own line stay.
        auto layoutSpace = [](std::string_view edge) {
            return edge.find('\n') != std::string_view::npos &&
                   std::all_of(edge.begin(), edge.end(),
                               [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); });
        };
        if (!blank) {
            std::size_t first = content.find_first_not_of(" \t\r\n");
            std::size_t last = content.find_last_not_of(" \t\r\n");
            // The tail must go before the head, because cutting the head first would shift the
            // position held in `last`. For "\n  Hello \n" first is 3 and last is 7; both edges
            // hold a newline, so "Hello" remains. " Hi " has no newline at its edges and keeps its
            // spaces.
            if (layoutSpace(std::string_view(content).substr(last + 1))) content.erase(last + 1);
            if (layoutSpace(std::string_view(content).substr(0, first))) content.erase(0, first);
        }
        if (!blank && !(entry->flags & kText)) Report(file, text, in, "<" + tag + "> takes no text");

        pugi::xml_node el = parent.append_child(tag.c_str());
        // A button's text and a dialog's title become explicit child labels.
        Attrs label;
        std::string labelName;
        if (tag == "button" || tag == "dialog") {
            labelName = tag == "button" ? "txt" : "title";
            // The label is built in layers, each replacing the one before: fixed defaults, then
            // the style named by text-style or title-style, then the words, colour and size given
            // on the button or dialog itself.
            Set(label, "name", labelName);
            if (tag == "button") {
                Set(label, "anchor", "stretch");
                Set(label, "margin", "8 8 0 0");
                Set(label, "wrap", "false");
                Set(label, "align", "center");
            } else {
                Set(label, "anchor", "top");
                Set(label, "at", "0 -22");
                Set(label, "size", "480 48");
                Set(label, "font-size", "30");
                Set(label, "align", "center");
                Set(label, "wrap", "false");
            }
            if (const std::string* ls = Get(attrs, tag == "button" ? "text-style" : "title-style"))
                ApplyStyles(FindElement("label"), *ls, label, file, text, in);
            // A button's `text` attribute wins over text written between its tags; a dialog takes
            // its title from the attribute alone. `words` is set even when empty, so the label has
            // a `text` entry that the test further down can read.
            std::string words = tag == "button"
                                    ? (Get(attrs, "text") ? *Get(attrs, "text") : (blank ? "" : content))
                                    : (Get(attrs, "title") ? *Get(attrs, "title") : "");
            Set(label, "text", words);
            if (const std::string* c = Get(attrs, "text-color")) Set(label, "color", *c);
            if (const std::string* f = Get(attrs, "font-size")) Set(label, "font-size", *f);
            // These now belong to the label. Erasing has to wait until the label has been filled,
            // because the pointers from Get lead into this same list.
            for (const char* k : {"text", "text-color", "font-size", "text-style", "title", "title-style"})
                Erase(attrs, k);
        }
        for (auto& [k, v] : attrs) el.append_attribute(k.c_str()).set_value(v.c_str());
        // Body text travels on as the `text` attribute, since Build reads attributes and ignores
        // text nodes. An explicit `text` attribute takes precedence over the body.
        if (tag == "label" && !blank && !Get(attrs, "text"))
            el.append_attribute("text").set_value(content.c_str());
        // A button gets its label even with empty text, while a dialog without a title gets none.
        // The label is appended straight to the output, ahead of the written children, because its
        // attributes are already resolved.
        if (!labelName.empty() && !(tag == "dialog" && Get(label, "text")->empty())) {
            pugi::xml_node l = el.append_child("label");
            for (auto& [k, v] : label) l.append_attribute(k.c_str()).set_value(v.c_str());
        }
        for (pugi::xml_node c : in.children()) {
            if (c.type() != pugi::node_element) continue;
            // Only elements flagged kNode are refused under a parent that holds no children. Other
            // known elements may still sit there, and an unknown tag goes on to Element, which
            // reports it.
            const ElementSpec* cs = FindElement(c.name());
            if (cs && (cs->flags & kNode) && !(entry->flags & kChildren)) {
                Report(file, text, c, "<" + tag + "> holds no children");
                continue;
            }
            Element(c, el, file, text, nullptr);
        }
    }

    // Expands the named template under `parent` and hands the include's remaining attributes to
    // the template's root. On failure it reports and appends nothing, so the surrounding template
    // is still compiled.
    void Include(const pugi::xml_node& in, pugi::xml_node parent, const std::string& file,
                 std::string_view text) {
        std::string path = in.attribute("src").value();
        const ElementSpec* entry = FindElement("include");
        Attrs overrides;
        for (pugi::xml_attribute a : in.attributes()) {
            std::string_view k = a.name();
            if (k == "src") continue;
            if (!Takes(*entry, k)) {
                Report(file, text, in, "<include> takes no attribute " + std::string(k));
                continue;
            }
            overrides.emplace_back(std::string(k), a.value());
        }
        if (path.empty()) {
            Report(file, text, in, "<include> needs src");
            return;
        }
        // Lower case makes "Menu/Row" and "menu/row" count as one template, in line with
        // FindTemplateFile, which disregards case. The stack holds just the includes being
        // expanded at this moment, so including a template twice side by side is allowed; only
        // nesting it within itself is refused.
        std::string key = path;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        if (std::find(stack.begin(), stack.end(), key) != stack.end()) {
            Report(file, text, in, "template " + path + " includes itself");
            return;
        }
        // Gives the name to use in reports and the text. Without a reader function every include
        // is reported as unknown.
        auto found = src.readTemplate ? src.readTemplate(path) : std::nullopt;
        if (!found) {
            Report(file, text, in, "unknown template " + path);
            return;
        }
        // Recorded as written and before parsing, so a template that was read but is not XML still
        // counts among the includes. Two spellings of one path give two entries.
        includes.insert(path);
        pugi::xml_document doc;
        auto res = doc.load_buffer(found->second.data(), found->second.size());
        if (!res) {
            out.issues.push_back({found->first, LineOf(found->second, res.offset),
                                  std::string("not XML: ") + res.description()});
            return;
        }
        // The key has to be on the stack for the whole expansion, as nested includes look for it
        // there. `doc` must live as long, since Element works on its nodes; what reaches the
        // output is copied.
        stack.push_back(key);
        Element(doc.document_element(), parent, found->first, found->second, &overrides);
        stack.pop_back();
    }
};
}  // namespace

// Text that is not XML ends the work with one issue and an empty `xml`. Other problems leave a
// result that may lack the refused elements or attributes, so a caller has to look at `issues` and
// not just at whether `xml` is filled.
Compiled Compile(std::string_view file, std::string_view text, const Sources& sources) {
    Compiled out;
    pugi::xml_document doc;
    auto res = doc.load_buffer(text.data(), text.size());
    if (!res) {
        out.issues.push_back(
            {std::string(file), LineOf(text, res.offset), std::string("not XML: ") + res.description()});
        return out;
    }
    Compiler c{sources, out, {}, {}, {}};
    pugi::xml_document resolved;
    c.Element(doc.document_element(), resolved, std::string(file), text, nullptr);
    std::ostringstream ss;
    resolved.save(ss, "  ", pugi::format_indent | pugi::format_no_declaration);
    out.xml = ss.str();
    // Copied once the whole tree is done, since the sets grow during the recursion. They come out
    // sorted and without duplicates.
    out.pictures.assign(c.pictures.begin(), c.pictures.end());
    out.includes.assign(c.includes.begin(), c.includes.end());
    return out;
}

namespace {
// Binary mode keeps the bytes as stored, so parser offsets match the text when lines are counted.
// A file that cannot be opened gives nullopt; an empty one gives an empty string.
std::optional<std::string> ReadWhole(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ROOT/PATH.xml, matching each part of the path without regard to letter case.
std::optional<std::filesystem::path> FindTemplateFile(const std::filesystem::path& root,
                                                      std::string_view path) {
    std::filesystem::path at = root;
    std::vector<std::string> parts;
    std::string rest(path);
    rest += ".xml";
    size_t start = 0;
    // Splits at slashes and skips empty pieces: "a//b" becomes "a" and "b.xml". The last piece
    // ends at the text's length, which moves `start` past it and ends the loop.
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        if (end > start) parts.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    auto lower = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
        return t;
    };
    // Goes down one level per part. An exact name is taken first, and the directory is searched
    // only when there is none. Among entries that differ just in case, the first one the directory
    // iterator yields is used, in no promised order. A directory that cannot be opened gives no
    // entries, hence nullopt.
    for (const std::string& part : parts) {
        std::error_code ec;
        if (std::filesystem::exists(at / part, ec)) {
            at /= part;
            continue;
        }
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(at, ec))
            if (lower(entry.path().filename().string()) == lower(part)) {
                at = entry.path();
                found = true;
                break;
            }
        if (!found) return std::nullopt;
    }
    return at;
}
}  // namespace

// Wires Compile to a folder on disk: styles.xml at the root is the style sheet, and includes are
// read relative to that root. A missing styles.xml is no issue by itself; the sheet is then empty
// and any style a template names is reported as unknown.
Compiled CompileInFolder(const std::filesystem::path& root, const std::filesystem::path& file,
                         std::string_view text, std::function<bool(std::string_view path)> pictureExists) {
    std::vector<Issue> sheetIssues;
    StyleSheet sheet;
    if (auto styles = ReadWhole(root / "styles.xml"))
        sheet = StyleSheet::Parse("styles.xml", *styles, sheetIssues, pictureExists);
    Sources src;
    src.styles = &sheet;
    // Moved only now because parsing the style sheet above still needed it.
    src.pictureExists = std::move(pictureExists);
    // Captures `root` by reference, which holds because the function object is used within this
    // call. The reported name is relative to the root and uses forward slashes on every platform.
    src.readTemplate = [&root](std::string_view path) -> std::optional<std::pair<std::string, std::string>> {
        auto found = FindTemplateFile(root, path);
        if (!found) return std::nullopt;
        auto text2 = ReadWhole(*found);
        if (!text2) return std::nullopt;
        return std::make_pair(std::filesystem::relative(*found, root).generic_string(), std::move(*text2));
    };
    Compiled out = Compile(file.generic_string(), text, src);
    // Sheet issues go first, since a style refused there often causes the "unknown style" issues
    // of the template that follow.
    out.issues.insert(out.issues.begin(), sheetIssues.begin(), sheetIssues.end());
    return out;
}

// Fills both registries: the settings let Compile check a template, the factory lets Build create
// the component. `type` is copied into the first and moved from only in the second statement, so
// the order matters. Registering a type again replaces its factory.
void RegisterComponent(std::string type, ComponentFactory factory, std::vector<std::string> settings) {
    RegisterComponentSpec({type, std::move(settings)});
    Factories()[std::move(type)] = std::move(factory);
}

namespace {
// The default counts only when the attribute is absent. A present value is true for exactly
// "true"; "True", "1" or an empty value give false.
bool Bool(const pugi::xml_node& el, const char* k, bool def) {
    pugi::xml_attribute a = el.attribute(k);
    return a ? std::string_view(a.value()) == "true" : def;
}

float Num(const pugi::xml_node& el, const char* k, float def) {
    pugi::xml_attribute a = el.attribute(k);
    return a ? a.as_float(def) : def;
}

// A whole number, held to the range of int: a damaged template may hold any number.
int Int(const pugi::xml_node& el, const char* k, int def) {
    float f = Num(el, k, static_cast<float>(def));
    // NaN has to be caught first: clamp would pass it through, and converting it to int is
    // undefined.
    if (std::isnan(f)) return def;
    // 2147483520 is the largest float below 2^31. The next float is 2^31 itself, which does not
    // fit an int, so the bound cannot simply be the largest int.
    return static_cast<int>(std::clamp(f, -2147483520.f, 2147483520.f));
}

// A single number serves both axes: "8" gives (8, 8). Numbers after the second are ignored, and an
// absent or blank value gives the default.
glm::vec2 Pair(const pugi::xml_node& el, const char* k, glm::vec2 def) {
    pugi::xml_attribute a = el.attribute(k);
    if (!a) return def;
    auto f = Floats(a.value());
    if (f.empty()) return def;
    return f.size() == 1 ? glm::vec2(f[0], f[0]) : glm::vec2(f[0], f[1]);
}

// One number fills all four sides, and two fill the first and the second pair of fields: "4 10"
// gives 4, 4, 10, 10. Any other count but four, an absent attribute included, gives a default
// Padding.
Padding Insets(const pugi::xml_node& el, const char* k) {
    auto f = Floats(el.attribute(k).value());
    if (f.size() == 1) return {f[0], f[0], f[0], f[0]};
    if (f.size() == 2) return {f[0], f[0], f[1], f[1]};
    if (f.size() == 4) return {f[0], f[1], f[2], f[3]};
    return {};
}

glm::vec4 Colour(const pugi::xml_node& el, const char* k, glm::vec4 def) {
    pugi::xml_attribute a = el.attribute(k);
    glm::vec4 c = def;
    if (a) ParseColor(a.value(), c);
    return c;
}

// Null has two causes: an absent or empty attribute, which is silent, and a picture that does not
// load, which is logged. Callers test the result and go on without a sprite, so a missing picture
// does not stop the tree.
SpritePtr PictureOf(const pugi::xml_node& el, const char* k) {
    pugi::xml_attribute a = el.attribute(k);
    if (!a || !*a.value()) return nullptr;
    SpritePtr s = LoadSprite(a.value());
    if (!s) spdlog::error("template: missing picture {}", a.value());
    return s;
}

void SetupImage(engine::Image* img, const pugi::xml_node& el) {
    if (SpritePtr s = PictureOf(el, "image")) {
        img->SetSprite(s);
        img->SetSpriteName(el.attribute("image").value());
        // A sliced picture switches the type by itself. The explicit `type` attribute is read
        // further down so that it can overrule this.
        if (s->Sliced()) img->SetType(engine::Image::Type::Sliced);
    }
    img->SetColor(Colour(el, "color", {1, 1, 1, 1}));
    std::string_view type = el.attribute("type").value();
    if (type == "simple") img->SetType(engine::Image::Type::Simple);
    if (type == "sliced") img->SetType(engine::Image::Type::Sliced);
    if (type == "filled") img->SetType(engine::Image::Type::Filled);
    std::string_view fill = el.attribute("fill").value();
    if (fill == "vertical") img->SetFillMethod(engine::Image::FillMethod::Vertical);
    if (fill == "radial") img->SetFillMethod(engine::Image::FillMethod::Radial);
    img->SetFillAmount(Num(el, "fill-amount", 1));
    img->fillOrigin = Int(el, "fill-origin", 0);
    img->preserveAspect = Bool(el, "preserve-aspect", false);
    if (el.attribute("material")) img->SetLook(LookForMaterial(el.attribute("material").value()));
    // Has to follow SetSprite, as the size comes from the sprite. Place runs later and uses the
    // node's current size as its default, so this size stays unless the element has a `size`.
    if (Bool(el, "native-size", false)) img->SetNativeSize();
}

void SetupLabel(Label* l, const pugi::xml_node& el, std::string_view textKey = "text") {
    // The string_view need not end in a null character, which pugixml's name lookup requires,
    // hence the temporary string.
    l->SetText(el.attribute(std::string(textKey).c_str()).value());
    l->SetFontSize(Int(el, "font-size", 24));
    l->SetColor(Colour(el, "color", {1, 1, 1, 1}));
    l->SetAlign(AlignByName(el.attribute("align") ? el.attribute("align").value() : "center"));
    l->SetWrap(Bool(el, "wrap", true));
    l->SetRich(Bool(el, "rich", true));
    l->SetLineSpacing(Num(el, "line-spacing", 1));
    l->SetMaxLines(Int(el, "lines", 0));
    if (el.attribute("outline"))
        l->SetOutline(Colour(el, "outline", {0, 0, 0, 1}), Num(el, "outline-width", 1));
    if (el.attribute("sprites")) l->SetSprites(LoadSheet(el.attribute("sprites").value()));
    l->raycastTarget = Bool(el, "touch", false);
}

// Sets size, anchors, pivot and position of a UI node. Names beginning with "stretch" tie the node
// to its parent's edges and use `margin`; the others go through build::Anchor and use `size` and
// `at`. Without an `anchor` a page stretches and anything else is centred.
void Place(Node n, const pugi::xml_node& el, bool isPage) {
    glm::vec2 size = Pair(el, "size", n.Size());
    n.SetSize(size);
    std::string anchor =
        el.attribute("anchor") ? el.attribute("anchor").value() : (isPage ? "stretch" : "center");
    glm::vec2 at = Pair(el, "at", {0, 0});
    Padding m = Insets(el, "margin");
    if (anchor.rfind("stretch", 0) == 0) {
        // Stretched along one or both axes; the other axis hangs at an edge or the middle.
        glm::vec2 amin{0, 0}, amax{1, 1}, pivot{0.5f, 0.5f};
        // For a stretched axis the size is an amount added to the parent's span, so margins make
        // it negative. With left 10 and right 30, extra.x is -40 and pos.x is -10: in a parent 200
        // wide the node is 160 wide and its centre lies 10 left of the middle, leaving 10 and 30
        // at the sides. The vertical term is bottom minus top because y points up.
        glm::vec2 extra{-(m.left + m.right), -(m.top + m.bottom)};
        glm::vec2 pos{(m.left - m.right) / 2, (m.bottom - m.top) / 2};
        // Here just the width stretches. Both anchors and the pivot share one height, so `at`
        // counts from that edge, and the height comes from `size`. Vertical margins have no
        // effect: their share of `extra` and `pos` is overwritten. With stretch-top and an `at` of
        // "0 -20" the node hangs 20 below the top.
        if (anchor == "stretch-top" || anchor == "stretch-bottom" || anchor == "stretch-h") {
            float y = anchor == "stretch-top" ? 1.f : anchor == "stretch-bottom" ? 0.f : 0.5f;
            amin.y = amax.y = pivot.y = y;
            extra.y = size.y;
            pos.y = 0;
        }
        // The same with the axes exchanged: x is fixed at an edge or the middle, the width comes
        // from `size`, and the horizontal margins drop out.
        if (anchor == "stretch-left" || anchor == "stretch-right" || anchor == "stretch-v") {
            float x = anchor == "stretch-left" ? 0.f : anchor == "stretch-right" ? 1.f : 0.5f;
            amin.x = amax.x = pivot.x = x;
            extra.x = size.x;
            pos.x = 0;
        }
        n.SetAnchors(amin, amax);
        n.SetPivot(Pair(el, "pivot", pivot));
        // Replaces the plain size set at the top of the function, which stays in force for nodes
        // that are not stretched.
        n.SetSize(extra);
        n.SetPosition({pos.x + at.x, pos.y + at.y, 0});
    } else {
        build::Anchor(n, AlignByName(anchor), at);
        // Comes after build::Anchor so that a pivot given in the template has the last word.
        if (el.attribute("pivot")) n.SetPivot(Pair(el, "pivot", {0.5f, 0.5f}));
    }
}

// Handles the attributes shared by the node elements. Helper components are added only when an
// attribute asks for them, and GetOrAdd lets `alpha` and `blocks` share one CanvasGroup and `clip`
// reuse the mask a scroll already has.
void Common(Node n, const pugi::xml_node& el) {
    if (el.attribute("scale")) {
        glm::vec2 s = Pair(el, "scale", {1, 1});
        n.SetScale({s.x, s.y, 1});
    }
    if (el.attribute("rotation")) n.SetRotation({0, 0, Num(el, "rotation", 0)});
    if (el.attribute("alpha")) n.GetOrAdd<CanvasGroup>()->SetAlpha(Num(el, "alpha", 1));
    if (el.attribute("blocks")) n.GetOrAdd<CanvasGroup>()->blocksRaycasts = Bool(el, "blocks", true);
    if (Bool(el, "clip", false)) n.GetOrAdd<RectMask>();
    std::string_view fit = el.attribute("fit").value();
    if (!fit.empty() && fit != "none") {
        auto* f = n.GetOrAdd<ContentSizeFitter>();
        f->fitWidth = fit == "width" || fit == "both";
        f->fitHeight = fit == "height" || fit == "both";
    }
    // Either attribute brings in the LayoutElement, and the one that is absent then gets its
    // default here.
    if (el.attribute("ignore-layout") || el.attribute("preferred")) {
        auto* le = n.GetOrAdd<LayoutElement>();
        le->ignoreLayout = Bool(el, "ignore-layout", false);
        le->preferred = Pair(el, "preferred", {-1, -1});
    }
    if (el.attribute("order")) n.GetOrAdd<SortingGroup>()->SetOrder(Int(el, "order", 0));
    // Looks for an image already on the node, so Common has to run after the tag's own components
    // are added. A node without an image is left alone; a label reads `touch` in SetupLabel.
    if (el.attribute("touch"))
        if (auto* img = n.Get<engine::Image>()) img->raycastTarget = Bool(el, "touch", true);
}

// Declared ahead because Children and Build call each other.
Node Build(const pugi::xml_node& el, Node parent, bool root);

void Children(const pugi::xml_node& el, Node into) {
    for (pugi::xml_node c : el.children())
        if (c.type() == pugi::node_element) Build(c, into, false);
}

// Creates what one element stands for, then its children. A component or anim adds to `parent` and
// returns it, since neither has a node of its own; an unknown element is logged and gives an empty
// Node, and its children are not built. `root` is true only for the call from Instantiate.
Node Build(const pugi::xml_node& el, Node parent, bool root) {
    std::string_view tag = el.name();
    if (tag == "component") {
        std::string type = el.attribute("type").value();
        auto it = Factories().find(type);
        if (it == Factories().end()) {
            spdlog::error("template: unknown component {}", type);
            return {};
        }
        auto comp = it->second();
        Component* c = comp.get();
        // Settings are applied before the component joins the node, so it is already configured
        // when it is attached. A refused setting is logged and the component is kept. `c` is used
        // up to the move below and not after.
        for (pugi::xml_attribute a : el.attributes())
            if (std::string_view(a.name()) != "type" && !c->SetSetting(a.name(), a.value()))
                spdlog::error("template: component {} refuses {}=\"{}\"", type, a.name(), a.value());
        parent.AddComponent(std::move(comp));
        return parent;
    }
    if (tag == "anim") {
        // All anim elements of one node share a single Animator, and each adds one track in
        // document order.
        auto* anim = parent.GetOrAdd<Animator>();
        Animator::Track t;
        t.key = el.attribute("key").value();
        t.from = Num(el, "from", 0);
        t.to = Num(el, "to", 1);
        t.time = Num(el, "time", 1);
        t.delay = Num(el, "delay", 0);
        t.ease = EaseByName(el.attribute("ease") ? el.attribute("ease").value() : "linear");
        std::string_view loop = el.attribute("loop").value();
        // "true" means the same as "restart". Each recognised word sets `loops` to -1; without one
        // the track keeps its own defaults.
        if (loop == "restart" || loop == "true") t.loops = -1;
        if (loop == "yoyo") t.loops = -1, t.loopType = LoopType::Yoyo;
        if (loop == "incremental") t.loops = -1, t.loopType = LoopType::Incremental;
        anim->tracks.push_back(t);
        // This setting belongs to the Animator and not to the track, so with several anim elements
        // on a node the last one that has the attribute decides.
        if (el.attribute("autoplay")) anim->autoplay = Bool(el, "autoplay", true);
        return parent;
    }
    const ElementSpec* entry = FindElement(tag);
    if (!entry || !(entry->flags & kNode)) {
        spdlog::error("template: unknown element <{}>", tag);
        return {};
    }
    // These two get a plain node, placed by position alone. The other node elements get a UI node
    // with size and anchors.
    bool world = tag == "sprite" || tag == "skeleton";
    Node n = world ? Node::Create(el.attribute("name").value(), parent)
                   : Node::CreateUI(el.attribute("name").value(), parent);
    if (n.Name().empty()) n.SetName(tag);
    // A root stays inactive, so nothing wakes until the whole tree is there.
    if (root || !Bool(el, "active", true)) n.SetActive(false);
    // Where nested elements go. A scroll changes this to its inner content node further down.
    Node childrenInto = n;
    if (tag == "image" || tag == "button" || tag == "dialog" || tag == "input" || tag == "slider") {
        SetupImage(n.Add<engine::Image>(), el);
    }
    if (tag == "label") SetupLabel(n.Add<Label>(), el);
    if (tag == "button") {
        auto* b = n.Add<engine::Button>();
        b->pressScale = Num(el, "press-scale", b->pressScale);
        // A button is as wide as its text needs, between the insets of its picture.
        n.Add<GrowToLabel>();
    }
    if (tag == "hbox" || tag == "vbox") {
        auto* l = n.Add<BoxLayout>(tag == "hbox" ? BoxLayout::Axis::Horizontal : BoxLayout::Axis::Vertical);
        l->spacing = Num(el, "spacing", 0);
        l->padding = Insets(el, "padding");
        l->childAlign =
            AlignByName(el.attribute("child-align") ? el.attribute("child-align").value() : "top-left");
        l->controlWidth = Bool(el, "control-width", false);
        l->controlHeight = Bool(el, "control-height", false);
        l->expandWidth = l->expandHeight = Bool(el, "expand", false);
    }
    if (tag == "grid") {
        auto* g = n.Add<GridLayout>();
        g->cellSize = Pair(el, "cell", g->cellSize);
        g->spacing = Pair(el, "gap", {0, 0});
        g->padding = Insets(el, "padding");
        g->columns = Int(el, "columns", 0);
        g->centerLastRow = Bool(el, "center-last-row", false);
    }
    if (tag == "sprite") {
        auto* s = n.Add<SpriteRenderer>();
        if (SpritePtr p = PictureOf(el, "image")) {
            s->SetSprite(p);
            s->SetSpriteName(el.attribute("image").value());
        }
        s->SetColor(Colour(el, "color", {1, 1, 1, 1}));
        if (el.attribute("material")) s->SetLook(LookForMaterial(el.attribute("material").value()));
        s->flipX = Bool(el, "flip-x", false);
        s->flipY = Bool(el, "flip-y", false);
    }
    if (tag == "skeleton") {
        auto* view = n.Add<SkeletonView>();
        // Applied in this fixed order, whatever order the template has, so `loop` and `animation`
        // are already set by the time the rig is.
        for (const char* k : {"loop", "animation", "color", "rig"})
            if (el.attribute(k) && !view->SetSetting(k, el.attribute(k).value()))
                spdlog::error("template: skeleton {}=\"{}\" cannot be used", k, el.attribute(k).value());
    }
    // Runs after the tag's own setup, because Place falls back on the size the node has by then,
    // such as a picture's native size.
    if (!world)
        Place(n, el, tag == "page");
    else {
        glm::vec2 at = Pair(el, "at", {0, 0});
        n.SetPosition({at.x, at.y, 0});
    }
    if (tag == "scroll") {
        // Gives the view itself an image, transparent unless `color` says otherwise. The mask
        // added below holds the content to the view's area.
        auto* catcher = n.Add<engine::Image>();
        catcher->SetColor(Colour(el, "color", {1, 1, 1, 0}));
        if (SpritePtr s = PictureOf(el, "image")) catcher->SetSprite(s);
        n.GetOrAdd<RectMask>();
        bool vertical = std::string_view(el.attribute("direction").value()) != "horizontal";
        Node content = Node::CreateUI("content", n);
        auto* layout =
            content.Add<BoxLayout>(vertical ? BoxLayout::Axis::Vertical : BoxLayout::Axis::Horizontal);
        layout->spacing = Num(el, "spacing", 0);
        layout->padding = Insets(el, "padding");
        layout->childAlign =
            AlignByName(el.attribute("child-align") ? el.attribute("child-align").value() : "top-left");
        auto* fit = content.Add<ContentSizeFitter>();
        // The content grows along the scrolling axis to fit its children. Across it, the anchors
        // below tie it to the view, with a size of 0 so that nothing is added to the view's span.
        fit->fitHeight = vertical;
        fit->fitWidth = !vertical;
        content.SetAnchors(vertical ? glm::vec2{0, 1} : glm::vec2{0, 0},
                           vertical ? glm::vec2{1, 1} : glm::vec2{0, 1});
        // The pivot sits on the edge where the content begins, the top or the left, so growth
        // extends down or to the right and the start stays put.
        content.SetPivot(vertical ? glm::vec2{0.5f, 1} : glm::vec2{0, 0.5f});
        content.SetSize({0, 0});
        auto* sv = n.Add<ScrollView>();
        sv->content = content;
        sv->vertical = vertical;
        sv->horizontal = !vertical;
        sv->inertia = Bool(el, "inertia", true);
        sv->elastic = Bool(el, "elastic", true);
        sv->covered = Insets(el, "covered");
        // Drawn over the content, at the foot (or the right edge) of the view, untouchable.
        if (el.attribute("cue")) {
            // Made after the content node, which makes it the later sibling. It starts inactive
            // and is handed to the ScrollView as `moreCue`. It exists even when its picture fails
            // to load.
            Node cue = Node::CreateUI("cue", n);
            auto* img = cue.Add<engine::Image>();
            if (SpritePtr s = PictureOf(el, "cue")) {
                img->SetSprite(s);
                img->SetNativeSize();
            }
            img->raycastTarget = false;
            const glm::vec2 edge = vertical ? glm::vec2{0.5f, 0} : glm::vec2{1, 0.5f};
            cue.SetAnchors(edge, edge);
            cue.SetPivot(edge);
            cue.SetPosition({0, 0, 0});
            cue.SetActive(false);
            sv->moreCue = cue;
        }
        // Elements written inside the scroll become children of the content, so its layout
        // arranges them and they move with it.
        childrenInto = content;
    }
    if (tag == "input") {
        int fs = Int(el, "font-size", 24);
        glm::vec4 tc = Colour(el, "text-color", {0, 0, 0, 1});
        Align al = AlignByName(el.attribute("align") ? el.attribute("align").value() : "left");
        const bool multiLine = Bool(el, "multiline", false);
        // A one-line field centres its line; a field of several lines starts them below its rim.
        const float insetY = multiLine ? 12.f : 4.f;
        Node text = build::Text(n, "text", "", fs, tc, {0, 0}, al);
        build::Stretch(text, 14, 14, insetY, insetY);
        text.Get<Label>()->SetWrap(multiLine);
        // The placeholder defaults to the text colour at half its alpha: black text at alpha 1
        // gives a placeholder at 0.5. It does not wrap, even in a field of several lines.
        Node ph = build::Text(n, "placeholder", el.attribute("placeholder").value(), fs,
                              Colour(el, "placeholder-color", {tc.r, tc.g, tc.b, tc.a * 0.5f}), {0, 0}, al);
        build::Stretch(ph, 14, 14, insetY, insetY);
        ph.Get<Label>()->SetWrap(false);
        auto* f = n.Add<InputField>();
        f->textNode = text;
        f->placeholderNode = ph;
        f->characterLimit = Int(el, "limit", 0);
        f->password = Bool(el, "password", false);
        f->multiLine = multiLine;
        // Comes last, once the text node, the limit and the password and line modes are in place,
        // so the field is fully set up when it receives its text.
        if (el.attribute("text")) f->SetText(el.attribute("text").value());
    }
    if (tag == "slider") {
        Node fill = Node::CreateUI("fill", n);
        auto* fi = fill.Add<engine::Image>();
        if (SpritePtr s = PictureOf(el, "fill-image")) {
            fi->SetSprite(s);
            if (s->Sliced()) fi->SetType(engine::Image::Type::Sliced);
        }
        // Neither the fill nor the handle takes touches; the slider's own image, added by
        // SetupImage above, remains as the target.
        fi->raycastTarget = false;
        Node handle = Node::CreateUI("handle", n);
        handle.SetSize(Pair(el, "handle-size", {32, 32}));
        auto* hi = handle.Add<engine::Image>();
        if (SpritePtr s = PictureOf(el, "handle-image")) hi->SetSprite(s);
        hi->raycastTarget = false;
        auto* s = n.Add<engine::Slider>();
        s->fill = fill;
        s->handle = handle;
        s->min = Num(el, "min", 0);
        s->max = Num(el, "max", 1);
        s->wholeNumbers = Bool(el, "whole", false);
        // Follows the range and the whole-number flag so that the value meets the final limits.
        // Without a `value` the slider starts at its minimum.
        s->SetValue(Num(el, "value", s->min), false);
    }
    // Common comes after the tag's own setup because it looks for components added there. Children
    // come last, when the node they go into is complete.
    Common(n, el);
    Children(el, childrenInto);
    return n;
}
}  // namespace

// Expects the XML that Compile puts out: includes and styles are not resolved here. Text that
// cannot be parsed or has no root element is logged and gives an empty Node.
Node Instantiate(std::string_view xml, Node parent) {
    pugi::xml_document doc;
    auto res = doc.load_buffer(xml.data(), xml.size());
    if (!res || !doc.document_element()) {
        spdlog::error("template cannot be read: {}", res.description());
        return {};
    }
    pugi::xml_node root = doc.document_element();
    Node n = Build(root, parent, true);
    // Build left the root inactive whatever its `active` attribute says, so the attribute is
    // applied here. By now the whole tree exists, and waking it finds every child in place; with
    // "false" it stays asleep until the caller activates it.
    if (n) n.SetActive(Bool(root, "active", true));
    return n;
}

}  // namespace engine::tmpl
