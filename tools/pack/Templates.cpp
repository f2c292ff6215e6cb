#include "tools/pack/Templates.h"

#include <mutex>

#include "engine/assets/ResourcePath.h"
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
    });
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
    std::set<std::string> named;
    for (const std::string& picture : compiled.pictures) named.insert(engine::LowerAscii(picture));
    build.pictures.assign(named.begin(), named.end());
    build.text = std::move(compiled.xml);
    return build;
}

}  // namespace pack
