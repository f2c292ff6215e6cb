#pragma once

#include <memory>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace engine {

class Bundle;

// A packed template as a parsed XML document, for the template instantiation to walk. Parsing
// only: what the elements mean is the template module's business.

// Null, with a logged error naming `name` and the line, when the text is not well-formed XML or
// has no root element.
std::shared_ptr<const pugi::xml_document> ParseTemplateDocument(std::string_view text, std::string_view name);

// The entry "ASSET.xml" of the bundle. Null without a log when the bundle has no such template;
// null with one when it is unreadable or broken.
std::shared_ptr<const pugi::xml_document> LoadTemplateDocument(const Bundle& bundle, std::string_view asset);

// The 1-based line of a byte offset in a text, for messages about parsed documents.
int LineOfOffset(std::string_view text, std::ptrdiff_t offset);

}  // namespace engine
