#include "tools/pack/Templates.h"

#include "engine/assets/ResourcePath.h"
#include "engine/assets/TemplateDocument.h"

#include <pugixml.hpp>

namespace pack {

TemplateBuild BuildTemplate(const TemplateSource& source) {
    TemplateBuild build;
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(source.text.data(), source.text.size(),
                                                         pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        build.errors.push_back(
            {source.file, engine::LineOfOffset(source.text, result.offset), result.description()});
        return build;
    }
    if (!document.document_element()) {
        build.errors.push_back({source.file, 1, "no root element"});
        return build;
    }
    std::set<std::string> named;
    for (const pugi::xpath_node& found : document.select_nodes("//*[@image]")) {
        pugi::xml_node node = found.node();
        std::string picture = engine::LowerAscii(node.attribute("image").value());
        if (!source.pictures->contains(picture)) {
            build.errors.push_back(
                {source.file, engine::LineOfOffset(source.text, node.offset_debug()),
                 "unknown picture \"" + std::string(node.attribute("image").value()) + "\""});
            continue;
        }
        named.insert(picture);
    }
    build.pictures.assign(named.begin(), named.end());
    build.text = source.text;
    return build;
}

}  // namespace pack
