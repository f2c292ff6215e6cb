/*
 * Checks the path from page markup to live nodes. Compile takes markup plus a Sources bundle
 * (style sheet, picture check, template reader) and yields resolved XML with lists of issues,
 * includes and pictures; Instantiate then turns that XML into a node tree. The early tests look
 * only at the Compiled result, while the later ones build an Engine on a stepped clock before
 * making nodes, then run it for set times so tweens and scroll cues move on predictably. Separate
 * cases cover the attribute vocabulary, compiling against a real folder on disk, and the text
 * between label tags.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/template/Template.h"
#include "engine/template/Vocabulary.h"
#include "engine/tween/Animator.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widgets.h"

using namespace engine;
using namespace engine::tmpl;

namespace {

// The big style inherits the color of heading but replaces its font size, 28 becoming 40. The
// component entry declares Probe and its one setting, which is what validation goes by when it
// meets a type or setting it does not know.
const char* kStyles = R"(<styles>
  <style name="heading" font-size="28" color="#63494C"/>
  <style name="primary" image="imgs/common/btn_red" text-color="#fff1d6" size="180 64"/>
  <style name="big" extends="heading" font-size="40"/>
  <component type="Probe" settings="tag"/>
</styles>)";

// Gives each test a parsed style sheet and an in-memory set of templates, so nothing here reads
// the disk.
struct TemplateTest : ::testing::Test {
    // Must stay declared above sheet: members are initialised in declaration order, and the
    // initialiser of sheet writes its issues here.
    std::vector<Issue> sheetIssues;
    StyleSheet sheet = StyleSheet::Parse("styles.xml", kStyles, sheetIssues,
                                         [](std::string_view p) { return p == "imgs/common/btn_red"; });
    // Keys are include paths without an extension. The loop entry includes itself on purpose, to
    // prove that a cycle is reported rather than followed forever.
    std::map<std::string, std::string> files{
        {"components/item/item", R"(<image name="item" image="imgs/common/btn_red" size="100 100">
  <label name="count" text="1"/>
</image>)"},
        {"components/loop/loop", R"(<node name="loop"><include src="components/loop/loop"/></node>)"},
    };
    // The result holds a pointer to sheet and a lambda capturing this, so it must not outlive the
    // fixture.
    Sources Src() {
        Sources s;
        s.styles = &sheet;
        s.pictureExists = [](std::string_view p) { return p == "imgs/common/btn_red"; };
        // Returns the file name to blame in issues together with the text; nullopt is what leads
        // to the "unknown template" issue.
        s.readTemplate = [this](std::string_view p) -> std::optional<std::pair<std::string, std::string>> {
            auto it = files.find(std::string(p));
            if (it == files.end()) return std::nullopt;
            return std::make_pair(it->first + ".xml", it->second);
        };
        return s;
    }
};

// One faulty page, the 1-based line the issue must carry, and a fragment its message must contain.
struct IssueRow {
    const char* xml;
    int line;
    const char* message;
};

TEST_F(TemplateTest, ValidationNamesFileLineAndFault) {
    EXPECT_TRUE(sheetIssues.empty());
    for (const IssueRow& row : {
             IssueRow{"<page>\n  <blob/>\n</page>", 2, "unknown element <blob>"},
             IssueRow{"<page>\n\n  <label colour=\"#fff\"/>\n</page>", 3,
                      "<label> takes no attribute colour"},
             IssueRow{"<page>\n  <label style=\"headline\"/>\n</page>", 2, "unknown style headline"},
             IssueRow{"<page>\n  <image image=\"imgs/none\"/>\n</page>", 2, "unknown picture imgs/none"},
             IssueRow{"<page>\n  <label font-size=\"big\"/>\n</page>", 2,
                      "font-size=\"big\" is not a whole number"},
             IssueRow{"<page>\n  <label align=\"middle\"/>\n</page>", 2, "align=\"middle\" is not one of"},
             IssueRow{"<page>\n  <include src=\"components/none/none\"/>\n</page>", 2, "unknown template"},
             IssueRow{"<page>\n  <component type=\"Nobody\"/>\n</page>", 2, "unknown component Nobody"},
             IssueRow{"<page>\n  <component type=\"Probe\" colour=\"x\"/>\n</page>", 2,
                      "has no setting colour"},
             IssueRow{"<page>\n  <image>words</image>\n</page>", 2, "<image> takes no text"},
             IssueRow{"<page>\n  <include src=\"components/loop/loop\"/>\n</page>", 1, "includes itself"},
             IssueRow{"<page>\n  <label>\n</page>", 3, "not XML"},
         }) {
        Compiled c = Compile("pages/PageX/PageX.xml", row.xml, Src());
        // Exactly one issue also shows that a fault does not set off follow-up issues, and it
        // guards the indexing below.
        ASSERT_EQ(c.issues.size(), 1u) << row.xml;
        EXPECT_EQ(c.issues[0].line, row.line) << row.xml;
        EXPECT_NE(c.issues[0].message.find(row.message), std::string::npos) << c.issues[0].Text();
        // The cycle is exempt from the file check because its fault belongs to the template rather
        // than the page. The string_view makes this a comparison of characters, not of pointers.
        if (std::string_view(row.message) != "includes itself") {
            EXPECT_EQ(c.issues[0].file, "pages/PageX/PageX.xml");
        }
    }
}

TEST_F(TemplateTest, StyleSheetReportsItsOwnFaults) {
    std::vector<Issue> issues;
    StyleSheet::Parse(
        "s.xml", "<styles>\n<style name=\"a\" colr=\"red\"/>\n<style name=\"b\" extends=\"zz\"/>\n</styles>",
        issues);
    ASSERT_EQ(issues.size(), 2u);
    EXPECT_EQ(issues[0].line, 2);
    EXPECT_NE(issues[1].message.find("extends unknown style zz"), std::string::npos);
}

TEST_F(TemplateTest, ResolvingAppliesStylesExpandsIncludesAndMakesButtonLabels) {
    Compiled c = Compile("p.xml", R"(<page name="P">
  <label name="a" style="big" color="#ffffff">你好</label>
  <button name="btnFight@" style="primary" size="200 70">挑战</button>
  <include src="components/item/item" name="item1" at="5 6"/>
</page>)",
                         Src());
    ASSERT_TRUE(c.Ok()) << c.issues[0].Text();
    // The label takes 40 from big, not the 28 that big inherits from heading.
    EXPECT_NE(c.xml.find(R"(font-size="40")"), std::string::npos);
    EXPECT_NE(c.xml.find(R"(color="#ffffff")"), std::string::npos) << "own attributes win over styles";
    // The button's own size replaces the 180 by 64 of its style.
    EXPECT_NE(c.xml.find(R"(size="200 70")"), std::string::npos);
    // Text inside a button becomes a child label named txt.
    EXPECT_NE(c.xml.find(R"(name="txt")"), std::string::npos);
    // The name on the include replaces the name item on the template's root.
    EXPECT_NE(c.xml.find(R"(name="item1")"), std::string::npos);
    // Styles are fully folded into attributes, so the output can be instantiated without a style
    // sheet.
    EXPECT_EQ(c.xml.find("style="), std::string::npos);
    EXPECT_EQ(c.includes, std::vector<std::string>{"components/item/item"});
    // The picture is reached twice, through the button's style and through the included item, yet
    // listed once.
    EXPECT_EQ(c.pictures, std::vector<std::string>{"imgs/common/btn_red"});
    // The same input must give the same output, byte for byte.
    EXPECT_EQ(Compile("p.xml", R"(<page name="P"><label>x</label></page>)", Src()).xml,
              Compile("p.xml", R"(<page name="P"><label>x</label></page>)", Src()).xml);
}

// Counts its node's descendants when it wakes, to show the whole tree exists by then.
struct Probe : Copyable<Probe> {
    std::string tag;
    // Stays -1 until Awake has run, which tells "never woken" apart from "woken with no children".
    int seen{-1};
    // Returns false for a key it does not own, leaving the caller to deal with it.
    bool SetSetting(std::string_view k, std::string_view v) override {
        if (k != "tag") return false;
        tag = std::string(v);
        return true;
    }
    void Awake() override {
        // A std::function rather than auto, because the lambda calls itself. Each child adds one
        // for itself plus the count of its own subtree.
        std::function<int(Node)> count = [&](Node n) {
            int c = 0;
            for (Node k : n.Children()) c += 1 + count(k);
            return c;
        };
        seen = count(GetNode());
    }
};

TEST_F(TemplateTest, InstantiateBuildsTheTreeBeforeAnyHookRuns) {
    // Registered before Instantiate, which needs the factory to turn the type name into a Probe.
    RegisterComponent("Probe", [] { return std::make_unique<Probe>(); }, {"tag"});
    Engine engine{std::make_unique<SteppedClock>()};
    Node canvas = Canvas::Create();
    Compiled c = Compile("p.xml", R"(<page name="PageHero">
  <component type="Probe" tag="hello"/>
  <dialog name="dialog" size="640 420" title="镇龙塔">
    <label name="_txtLevel" anchor="top" at="0 -72">第3层</label>
    <button name="btnFight@" style="primary" anchor="bottom" at="0 48">挑战</button>
  </dialog>
  <scroll name="list" size="300 400" spacing="4">
    <image name="row" size="300 80"/>
    <image name="row" size="300 80"/>
  </scroll>
  <input name="inputName" size="300 50" placeholder="名字"/>
  <node name="hidden" active="false"/>
  <image name="pulse"><anim key="scale" from="1" to="1.2" time="0.5" loop="yoyo"/></image>
</page>)",
                         Src());
    ASSERT_TRUE(c.Ok()) << c.issues[0].Text();
    Node page = Instantiate(c.xml, canvas);
    ASSERT_TRUE(page);
    EXPECT_EQ(page.Name(), "PageHero");
    EXPECT_EQ(page.RectSize(), glm::vec2(1280, 720)) << "a page stretches over the canvas";
    auto* probe = page.Get<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->tag, "hello");
    // The markup names nine nodes below the page: the dialog, its label and button, the list, two
    // rows, the input, the hidden node and pulse. Generated ones such as title and txt add to
    // that. Waking before the later siblings existed would give a smaller count.
    EXPECT_GT(probe->seen, 8);
    EXPECT_EQ(page.Find("dialog/title").Get<Label>()->Text(), "镇龙塔");
    EXPECT_EQ(page.Find("dialog/_txtLevel").Get<Label>()->Text(), "第3层");
    EXPECT_EQ(page.Find("dialog/btnFight@/txt").Get<Label>()->Text(), "挑战");
    EXPECT_TRUE(page.Find("dialog/btnFight@").Get<Button>());
    // Rows are placed under a generated content node, not directly under the scroll.
    EXPECT_EQ(page.Find("list/content").ChildCount(), 2);
    EXPECT_TRUE(page.Find("inputName").Get<InputField>());
    // FindChild reaches inactive nodes, while Find passes over them.
    EXPECT_TRUE(page.FindChild("hidden"));
    EXPECT_FALSE(page.Find("hidden"));
    // Half of the 0.5 second leg from 1 to 1.2; a linear tween would stand near 1.1, so 1.05
    // leaves some margin.
    engine.Run(0.25);
    EXPECT_GT(page.Find("pulse").Scale().x, 1.05f);
    // Stopping puts the scale back to 1 instead of leaving it part grown.
    page.Find("pulse").Get<Animator>()->Stop();
    EXPECT_FLOAT_EQ(page.Find("pulse").Scale().x, 1);
    // Malformed XML gives an empty node, which tests as false.
    EXPECT_FALSE(Instantiate("<nonsense", canvas));
}

// A scroll's cue stands at the foot of its view while rows follow below it, and goes once the
// last row is in view or when every row fits.
TEST_F(TemplateTest, AScrollsCueShowsWhileRowsFollowBelowItsFoot) {
    Engine engine{std::make_unique<SteppedClock>()};
    Node canvas = Canvas::Create();
    // Uses EXPECT because a gtest ASSERT returns void and cannot stand in a lambda that returns a
    // Node.
    const auto page = [&](int rows) {
        std::string xml =
            R"(<page name="PageList"><scroll name="list" size="300 200" cue="imgs/common/btn_red">)";
        for (int i = 0; i < rows; ++i) xml += R"(<image name="row" size="300 80"/>)";
        xml += "</scroll></page>";
        Compiled c = Compile("p.xml", xml, Src());
        EXPECT_TRUE(c.Ok()) << (c.issues.empty() ? "" : c.issues[0].Text());
        return Instantiate(c.xml, canvas);
    };
    // Four rows of 80 make at least 320 against a view of 200, so some lie below it; two make 160
    // and fit.
    Node longList = page(4), shortList = page(2);
    ASSERT_TRUE(longList && shortList);
    engine.Run(0.2);
    // The cue hangs on the scroll node itself, outside the content that moves.
    Node cue = longList.Find("list").FindChild("cue");
    ASSERT_TRUE(cue);
    EXPECT_TRUE(cue.ActiveSelf()) << "two rows wait below the view";
    EXPECT_EQ(cue.SiblingIndex(), longList.Find("list").ChildCount() - 1) << "drawn over the rows";
    // The cue node exists even when it is not needed; only its active state changes.
    EXPECT_FALSE(shortList.Find("list").FindChild("cue").ActiveSelf()) << "every row fits";
    // Position 0 is the bottom end of the scroll.
    longList.Find("list").Get<ScrollView>()->SetVerticalPosition(0);
    engine.Run(0.2);
    EXPECT_FALSE(cue.ActiveSelf()) << "the last row is in view";
}

TEST_F(TemplateTest, AFieldOfSeveralLinesWrapsAndStartsItsTextBelowItsRim) {
    Engine engine{std::make_unique<SteppedClock>()};
    Node canvas = Canvas::Create();
    Compiled c = Compile("p.xml", R"(<page name="PageForm">
  <input name="one" size="300 50" placeholder="名字"/>
  <input name="many" size="300 150" multiline="true" align="top-left" placeholder="内容"/>
</page>)",
                         Src());
    ASSERT_TRUE(c.Ok()) << c.issues[0].Text();
    Node page = Instantiate(c.xml, canvas);
    ASSERT_TRUE(page);
    // Height the part gives up to its field, top and bottom together: a field of 50 with an inset
    // of 8 leaves 42 for the text.
    auto inset = [](Node field, const char* part) {
        const Node text = field.FindChild(part);
        return field.RectSize().y - text.RectSize().y;
    };
    // The placeholder is held to the same insets as the typed text.
    for (const char* part : {"text", "placeholder"}) {
        SCOPED_TRACE(part);
        EXPECT_FLOAT_EQ(inset(page.FindChild("one"), part), 8) << "a single line keeps the field's height";
        EXPECT_GE(inset(page.FindChild("many"), part), 20) << "lines of a tall field keep clear of its rims";
    }
    EXPECT_FALSE(page.Find("one/text").Get<Label>()->Wrap());
    EXPECT_TRUE(page.Find("many/text").Get<Label>()->Wrap());
    EXPECT_TRUE(page.FindChild("many").Get<InputField>()->multiLine);
}

// Each attribute an element lists, and each common one, must have a definition that FindAttribute
// can return. The lists are strings separated by whitespace, which the stream extraction splits.
TEST(VocabularyTest, EveryElementsAttributesAreKnown) {
    for (const ElementSpec& e : Elements()) {
        std::string list = e.attrs;
        std::istringstream in(list);
        std::string a;
        while (in >> a) EXPECT_TRUE(FindAttribute(a)) << e.name << " " << a;
    }
    std::istringstream in(CommonAttributes());
    std::string a;
    while (in >> a) EXPECT_TRUE(FindAttribute(a)) << a;
}

}  // namespace

namespace {

TEST(TemplateFolderTest, CompilesWithTheFoldersStyleSheetAndIncludes) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto root = std::filesystem::temp_directory_path() / ("velkor-tmpl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "components" / "Item");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything is compiled.
    auto write = [&](const std::filesystem::path& p, const char* text) { std::ofstream(root / p) << text; };
    // The bad style is there to raise an issue against styles.xml while heading stays usable by
    // the page.
    write("styles.xml",
          "<styles><style name=\"heading\" font-size=\"30\"/><style name=\"bad\" nope=\"1\"/></styles>");
    write("components/Item/item.xml", "<image name=\"item\" image=\"imgs/a\"/>");
    // The include is written in lower case although the folder is named Item, so finding it must
    // not depend on the case of the path.
    std::string page =
        "<page>\n  <label style=\"heading\"/>\n  <include src=\"components/item/item\"/>\n</page>";
    Compiled c =
        CompileInFolder(root, "pages/P/P.xml", page, [](std::string_view p) { return p == "imgs/a"; });
    ASSERT_EQ(c.issues.size(), 1u) << c.issues[0].Text();
    EXPECT_EQ(c.issues[0].file, "styles.xml");
    EXPECT_NE(c.xml.find("font-size=\"30\""), std::string::npos);
    EXPECT_NE(c.xml.find("name=\"item\""), std::string::npos);
    EXPECT_EQ(c.pictures, std::vector<std::string>{"imgs/a"});
    std::filesystem::remove_all(root);
}

}  // namespace

namespace {

// The text has to survive two passes, since Compile writes XML that Instantiate parses again; the
// ampersand and the "<" from the CDATA block must therefore be escaped on the way out.
TEST(TemplateTextTest, TextBetweenALabelsTagsIsItsText) {
    struct Case {
        const char* label;
        const char* text;
    };
    // Spaces on a single line are kept, as around the second text, while line breaks with their
    // indentation are dropped, as in the third.
    const Case cases[] = {
        {R"(<label name="t">主公等级</label>)", "主公等级"},
        {R"(<label name="t" font-size="22">  战力  </label>)", "  战力  "},
        {"<label name=\"t\">\n      点击任意处关闭\n    </label>", "点击任意处关闭"},
        {R"(<label name="t"><![CDATA[a < b]]></label>)", "a < b"},
        {R"(<label name="t">甲&amp;乙</label>)", "甲&乙"},
    };
    for (const Case& c : cases) {
        engine::Engine engine{std::make_unique<engine::SteppedClock>()};
        // Empty Sources are enough here, as these pages use no style, picture or include.
        Compiled compiled = Compile("p.xml", std::string("<page name=\"P\">") + c.label + "</page>", {});
        ASSERT_TRUE(compiled.Ok()) << c.label;
        engine::Node page = Instantiate(compiled.xml, engine::Node::CreateUI("root"));
        engine::Node label = page.FindChild("t");
        ASSERT_TRUE(label) << c.label;
        ASSERT_TRUE(label.Get<engine::Label>()) << c.label;
        EXPECT_EQ(label.Get<engine::Label>()->Text(), c.text) << c.label;
    }
}

}  // namespace
