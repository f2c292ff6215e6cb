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
    std::string text;  // the entry ASSET.xml: the resolved template
    std::vector<std::string>
        pictures;  // resource paths of the pictures it and its includes name, lower-cased
    std::vector<PackError> errors;
};

// Turns a template source into its packed form: checked against the template vocabulary and the
// components that code registers, with the shared style sheet (ROOT/styles.xml) applied and its
// includes (ROOT/PATH.xml) expanded. An unknown element, attribute, value, style, picture, include
// or component is an error with the file (the template's, the style sheet's or the included
// one's) and the line; faults of the style sheet are reported with every template. A label
// stretched across a kit piece whose SVG declares a text area (data-text, the insets that its
// ornaments leave free) is laid inside that area: its margins are raised to the insets.
TemplateBuild BuildTemplate(const TemplateSource& source);

}  // namespace pack
