#include "tools/pack/Templates.h"

#include "libs/LibsComponents.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "engine/assets/ResourcePath.h"
#include "engine/platform/Files.h"
#include "engine/template/Template.h"
#include "framework/ui/PageRegistry.h"
#include "framework/ui/TemplateComponents.h"

namespace pack {

namespace {
// The components that code registers with the vocabulary; templates may carry them by name.
void RegisterComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        scripts::RegisterUiComponents();
        scripts::RegisterTemplateComponents();
        scripts::libs::RegisterLibsComponents();
    });
}
// Numbers apart by blanks; empty when one is not a number.
std::vector<double> Numbers(std::string_view text) {
    std::vector<double> out;
    std::istringstream in{std::string(text)};
    std::string word;
    while (in >> word) {
        double value = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || end != word.data() + word.size()) return {};
        out.push_back(value);
    }
    return out;
}

// The text area that a picture's ornaments leave free, as insets from its left and right edges
// (its SVG's data-text, "left top right bottom"); none when it declares none. Read once a run.
std::optional<std::pair<double, double>> TextInsets(const std::filesystem::path& root,
                                                    const std::string& picture) {
    static std::mutex mutex;
    static std::map<std::string, std::optional<std::pair<double, double>>> known;
    std::lock_guard lock(mutex);
    std::string key = (root / picture).generic_string();
    if (auto it = known.find(key); it != known.end()) return it->second;
    std::optional<std::pair<double, double>>& insets = known[key];
    std::optional<std::string> bytes = engine::ReadFile(root / (picture + ".svg"));
    pugi::xml_document svg;
    if (!bytes || !svg.load_buffer(bytes->data(), bytes->size())) return insets;
    std::vector<double> area = Numbers(svg.document_element().attribute("data-text").value());
    if (area.size() == 4) insets = std::pair{area[0], area[2]};
    return insets;
}

// Lays each label stretched across a kit piece inside the piece's text area: margins smaller than
// the piece's text insets are raised to them, so that no text runs into the ornaments whatever the
// template asked for. Gives the resolved text anew when it changed.
std::optional<std::string> KeepTextInside(const TemplateSource& source, const std::string& resolved) {
    pugi::xml_document document;
    if (!document.load_string(resolved.c_str())) return std::nullopt;
    bool changed = false;
    for (pugi::xpath_node found : document.select_nodes("//*[@image]/label")) {
        pugi::xml_node label = found.node();
        if (std::string_view(label.attribute("anchor").value()).rfind("stretch", 0) != 0) continue;
        std::optional<std::pair<double, double>> insets =
            TextInsets(source.root, label.parent().attribute("image").value());
        if (!insets) continue;
        std::vector<double> m = Numbers(label.attribute("margin").value());
        // As the layout reads them: one for all sides, two for across and along, or four.
        std::vector<double> margin = m.size() == 1   ? std::vector{m[0], m[0], m[0], m[0]}
                                     : m.size() == 2 ? std::vector{m[0], m[0], m[1], m[1]}
                                     : m.size() == 4 ? m
                                                     : std::vector<double>{0, 0, 0, 0};
        if (margin[0] >= insets->first && margin[1] >= insets->second) continue;
        margin[0] = std::max(margin[0], insets->first);
        margin[1] = std::max(margin[1], insets->second);
        std::string text = fmt::format("{} {} {} {}", margin[0], margin[1], margin[2], margin[3]);
        if (pugi::xml_attribute a = label.attribute("margin"))
            a.set_value(text.c_str());
        else
            label.append_attribute("margin").set_value(text.c_str());
        changed = true;
    }
    if (!changed) return std::nullopt;
    std::ostringstream out;
    document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
    return out.str();
}

}  // namespace

TemplateBuild BuildTemplate(const TemplateSource& source) {
    RegisterComponents();
    TemplateBuild build;
    const std::set<std::string>& pictures = *source.pictures;
    engine::tmpl::Compiled compiled = engine::tmpl::CompileInFolder(
        source.root, source.file, source.text,
        [&pictures](std::string_view path) { return pictures.contains(engine::LowerAscii(path)); });
    for (const engine::tmpl::Issue& issue : compiled.issues)
        build.errors.push_back({issue.file, issue.line, issue.message});
    if (!build.errors.empty()) return build;
    if (std::optional<std::string> inside = KeepTextInside(source, compiled.xml))
        compiled.xml = std::move(*inside);
    std::set<std::string> named;
    for (const std::string& picture : compiled.pictures) named.insert(engine::LowerAscii(picture));
    build.pictures.assign(named.begin(), named.end());
    build.text = std::move(compiled.xml);
    return build;
}

}  // namespace pack
