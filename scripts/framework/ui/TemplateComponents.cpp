/*
 * Ties three component names to factories, so that a template naming one gets a new instance from
 * the matching lambda.
 */
#include "framework/ui/TemplateComponents.h"

#include <memory>

#include "engine/template/Template.h"
#include "framework/ui/UniImageMovie.h"
#include "framework/ui/UniImgNumber.h"
#include "framework/ui/UniSpriteMovie.h"

namespace scripts {

void RegisterTemplateComponents() {
    // Shared by both movie types; a setting added for one of them is thereby listed for both.
    const std::vector<std::string> movie{"fps", "loop", "playedFree", "sprites"};
    engine::tmpl::RegisterComponent(
        "UniImageMovie", [] { return std::make_unique<UniImageMovie>(); }, movie);
    engine::tmpl::RegisterComponent(
        "UniSpriteMovie", [] { return std::make_unique<UniSpriteMovie>(); }, movie);
    engine::tmpl::RegisterComponent("UniImgNumber", [] { return std::make_unique<UniImgNumber>(); });
}

}  // namespace scripts
