// Page templates. The input is validated and resolved against the game's own style sheet, with
// one component that includes itself and one that is the input again; then both the resolved text
// and the raw input (as a damaged bundle could hold it) are built into nodes on a canvas, laid
// out by one frame and destroyed.

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Stage.h"
#include "Targets.h"
#include "engine/template/Template.h"

namespace velkor_fuzz {
namespace {

struct Probe : engine::Copyable<Probe> {
    std::string tag;
    bool SetSetting(std::string_view key, std::string_view value) override {
        if (key != "tag") return false;
        tag = std::string(value);
        return true;
    }
    const char* TypeName() const override { return "Probe"; }
};

std::string ReadStyles() {
#ifdef VELKOR_STYLES
    std::ifstream in(VELKOR_STYLES, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
#else
    return "<styles/>";
#endif
}

struct Sheet {
    std::vector<engine::tmpl::Issue> sheetIssues;
    engine::tmpl::StyleSheet sheet = engine::tmpl::StyleSheet::Parse("styles.xml", ReadStyles(), sheetIssues);
    std::map<std::string, std::string> files{
        {"components/item/item",
         R"(<image name="item" size="100 100"><label name="count" text="1" lines="2"/></image>)"},
        {"components/loop/loop", R"(<node name="loop"><include src="components/loop/loop"/></node>)"},
    };
    Sheet() {
        engine::tmpl::RegisterComponent("Probe", [] { return std::make_unique<Probe>(); }, {"tag"});
    }
};

}  // namespace

void Template(std::string_view input) {
    static Sheet styles;
    Stage& stage = Stage::Get();
    engine::tmpl::Sources sources;
    sources.styles = &styles.sheet;
    sources.pictureExists = [](std::string_view path) { return path.starts_with("imgs/"); };
    sources.readTemplate =
        [input](std::string_view path) -> std::optional<std::pair<std::string, std::string>> {
        if (path == "components/fuzz/self") return std::make_pair("self.xml", std::string(input));
        auto it = styles.files.find(std::string(path));
        if (it == styles.files.end()) return std::nullopt;
        return std::make_pair(it->first + ".xml", it->second);
    };
    engine::tmpl::Compiled compiled = engine::tmpl::Compile("fuzz.xml", input, sources);
    for (const engine::tmpl::Issue& issue : compiled.issues) FUZZ_CHECK(!issue.message.empty());

    for (std::string_view xml : {std::string_view(compiled.xml), input}) {
        // A top-level component goes onto the parent, so each build has a parent of its own.
        engine::Node holder = engine::Node::CreateUI("holder", stage.canvas);
        holder.SetSize({1280, 720});
        engine::tmpl::Instantiate(xml, holder);
        stage.engine.Step(1.0 / 60);
        holder.Destroy();
    }
}

}  // namespace velkor_fuzz

VELKOR_FUZZ_MAIN_OF(Template)
