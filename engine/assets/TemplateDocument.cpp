/*
 * Reads a template entry from a bundle and parses it into a shared, read-only XML document.
 * LoadTemplateDocument fetches the text and hands it to ParseTemplateDocument, which uses
 * LineOfOffset to turn the parser's byte offset into a line for the log.
 */
#include "engine/assets/TemplateDocument.h"

#include "engine/assets/Bundle.h"
#include "engine/platform/Log.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <string>

namespace engine {

int LineOfOffset(std::string_view text, std::ptrdiff_t offset) {
    if (offset < 0) return 1;
    size_t end = std::min(text.size(), static_cast<size_t>(offset));
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

std::shared_ptr<const pugi::xml_document> ParseTemplateDocument(std::string_view text,
                                                                std::string_view name) {
    auto document = std::make_shared<pugi::xml_document>();
    // load_buffer works on its own copy, so the document may outlive `text`.
    pugi::xml_parse_result result =
        document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        Log::Error("template {}:{}: {}", name, LineOfOffset(text, result.offset), result.description());
        return nullptr;
    }
    if (!document->document_element()) {
        Log::Error("template {} has no root element", name);
        return nullptr;
    }
    return document;
}

std::shared_ptr<const pugi::xml_document> LoadTemplateDocument(const Bundle& bundle, std::string_view asset) {
    std::string entry = std::string(asset) + ".xml";
    if (!bundle.Has(entry)) return nullptr;
    std::optional<std::string> text = bundle.Read(entry);
    if (!text) return nullptr;
    return ParseTemplateDocument(*text, bundle.Name() + "/" + entry);
}

}  // namespace engine
