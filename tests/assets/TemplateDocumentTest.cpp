/*
 * Checks loading XML templates, both out of a packed bundle and straight from text. A template
 * that is absent gives null quietly, while one that is present but broken gives null and an error
 * naming the file.
 */
#include "engine/assets/TemplateDocument.h"

#include "TestSupport.h"
#include "engine/assets/Bundle.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

using testing_support::LogCapture;
using testing_support::TempFolder;
using testing_support::WriteZip;

constexpr const char* kTemplate = "<dialog name=\"dialog\">\n  <label name=\"_txtLevel\"/>\n</dialog>\n";

TEST(TemplateDocument, ParsesAPackedTemplate) {
    TempFolder dir;
    // The entry is lower-case while the load below asks for "PageTower", so the lookup must not
    // depend on case.
    WriteZip(dir / "pages.pagetower.ab", {{"pagetower.xml", kTemplate}});
    auto bundle = engine::Bundle::Open(dir / "pages.pagetower.ab");
    auto document = engine::LoadTemplateDocument(*bundle, "PageTower");
    ASSERT_TRUE(document);
    EXPECT_STREQ(document->document_element().name(), "dialog");
    LogCapture errors;
    EXPECT_FALSE(engine::LoadTemplateDocument(*bundle, "absent"));
    EXPECT_FALSE(errors.Any());
}

TEST(TemplateDocument, BrokenOrTruncatedTemplateIsALoggedNullWithItsLine) {
    const std::string text = kTemplate;
    const std::pair<std::string, const char*> cases[] = {
        {text.substr(0, text.size() / 2), "page.xml:2"},
        {"<dialog>\n<label>\n</dialog>", "page.xml:3"},
        {"", "page.xml"},
        {"just words", "page.xml"},
    };
    for (const auto& [broken, where] : cases) {
        LogCapture errors;
        EXPECT_FALSE(engine::ParseTemplateDocument(broken, "page.xml")) << broken;
        EXPECT_TRUE(errors.Contains(where)) << broken;
    }
}

}  // namespace
