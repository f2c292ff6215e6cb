#pragma once

#include "tools/pack/Pack.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace pack {

// A template source as the packer hands it over.
struct TemplateSource {
    std::filesystem::path root;             // the source folder, for includes and style sheets
    std::filesystem::path file;             // relative to root, for messages
    std::string text;                       // the file's bytes
    const std::set<std::string>* pictures;  // every picture resource path, lower-cased
};

// What goes into the bundle, and what it needs.
struct TemplateBuild {
    std::string text;                   // the entry ASSET.xml
    std::vector<std::string> pictures;  // resource paths of the pictures it names, lower-cased
    std::vector<PackError> errors;
};

// Turns a template source into its packed form.
//
// Interim form, until the template module's own check and resolution (its vocabulary, styles
// and includes) is in the engine: the text must be well-formed XML with a root element, every
// attribute named "image" must name a known picture resource (a picture or a sheet), and the
// text is packed as written. Errors carry the line of the element at fault. The packer calls
// nothing else for templates, so the module's resolver replaces the body of this one function.
TemplateBuild BuildTemplate(const TemplateSource& source);

}  // namespace pack
