#pragma once
// Templates: XML descriptions of node trees (pages and components) in the vocabulary of
// Vocabulary.h, with a shared style sheet.
//
//   <page name="PageTower">
//     <dialog name="dialog" size="640 420" title="镇龙塔" style="dialog">
//       <label name="_txtLevel" style="heading" anchor="top" at="0 -72"/>
//       <button name="btnFight@" style="primary" anchor="bottom" at="0 48">挑战</button>
//       <include src="components/item/item" name="item" at="0 20"/>
//     </dialog>
//   </page>
//
// The style sheet names sets of attributes; `extends` builds one style on another, and
// an element's own attributes win over its styles. It may also declare the settings of
// components that code registers:
//
//   <styles>
//     <style name="heading" font-size="28" color="#63494C"/>
//     <style name="primary" image="imgs/common/btn_red" text-color="#fff1d6" size="180 64"/>
//     <component type="UniScene" settings="page"/>
//   </styles>
//
// Compile checks a template (unknown element, attribute, value, style, picture, include
// or component, each with file and line) and resolves it: styles applied, includes
// expanded. The asset build stores the resolved text; Instantiate builds nodes from it.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine::tmpl {

struct Issue {
    std::string file;
    int line{};
    std::string message;
    std::string Text() const;  // "file:line: message"
};

class StyleSheet {
public:
    // Reads a style sheet; problems go to `issues` (and the style is skipped).
    static StyleSheet Parse(std::string_view file, std::string_view text, std::vector<Issue>& issues,
                            const std::function<bool(std::string_view)>& pictureExists = nullptr);
    // The attributes of a style with those it extends, or null when unknown.
    const std::vector<std::pair<std::string, std::string>>* Find(std::string_view name) const;
    const std::map<std::string, std::vector<std::string>>& Components() const { return components_; }

private:
    std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>> styles_;
    std::map<std::string, std::vector<std::string>> components_;
};

struct Sources {
    const StyleSheet* styles{};
    // Whether a picture (resource path) exists; null accepts every picture.
    std::function<bool(std::string_view path)> pictureExists;
    // The file name and text of an included template (resource path); null when missing.
    std::function<std::optional<std::pair<std::string, std::string>>(std::string_view path)> readTemplate;
};

struct Compiled {
    std::string xml;  // the resolved template; empty when it could not be read at all
    std::vector<Issue> issues;
    std::vector<std::string> pictures;  // every picture it uses
    std::vector<std::string> includes;  // every template it includes
    bool Ok() const { return issues.empty(); }
};

Compiled Compile(std::string_view file, std::string_view text, const Sources& sources);

// Compiles a template of an asset source folder, as the asset build needs it: the style
// sheet is ROOT/styles.xml when there is one (its faults are reported too), an include
// "components/item/item" is ROOT/components/item/item.xml (letter case ignored), and
// pictures are checked with `pictureExists`. `file` is relative to ROOT, for messages.
Compiled CompileInFolder(const std::filesystem::path& root, const std::filesystem::path& file,
                         std::string_view text, std::function<bool(std::string_view path)> pictureExists);

// Makes components by type name for <component type="NAME"/> at instantiation.
using ComponentFactory = std::function<std::unique_ptr<Component>()>;
void RegisterComponent(std::string type, ComponentFactory factory, std::vector<std::string> settings = {});

// Builds the node tree of a resolved template as the last child of `parent` (top level
// when empty). The whole tree exists before any creation hook runs. Null, with a logged
// error, when the text is not a template.
Node Instantiate(std::string_view xml, Node parent = {});

}  // namespace engine::tmpl
