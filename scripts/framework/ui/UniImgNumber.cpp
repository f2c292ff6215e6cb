/*
 * Turns a number into a row of image nodes: Start sets up the row's layout, and SetNumber throws
 * the old digits away and builds one child per character of the decimal text.
 */
#include "framework/ui/UniImgNumber.h"

#include <string>

#include "engine/assets/ResourcePath.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Layout.h"
#include "framework/assets/UniAsset.h"
#include "framework/ui/Freeing.h"

namespace scripts {

void UniImgNumber::Start() {
    engine::Node node = GetNode();
    auto* fitter = node.GetOrAdd<engine::ContentSizeFitter>();
    fitter->fitWidth = true;
    fitter->fitHeight = false;
    node.GetOrAdd<engine::BoxLayout>()->childAlign = engine::Align::Center;
}

void UniImgNumber::SetNumber(std::string_view numResPath, std::int64_t number) {
    engine::Node node = GetNode();
    const size_t slash = numResPath.rfind('/');
    // The pictures are named after the last part of the path: "fonts/vip" gives "vip", so the
    // digit 7 looks for "vip_7". A path without a slash is the name itself.
    const std::string name(slash == std::string_view::npos ? numResPath : numResPath.substr(slash + 1));
    const std::vector<engine::SpritePtr> sheet = UniAsset::LoadAllRes<engine::SpriteFrame>(numResPath);
    freeing::ClearChildren(node);
    for (char c : std::to_string(number)) {
        const std::string digit(1, c);
        engine::Node child = engine::Node::CreateUI(digit, node);
        auto* image = child.Add<engine::Image>();
        auto* fitter = child.Add<engine::ContentSizeFitter>();
        fitter->fitWidth = true;
        fitter->fitHeight = true;
        std::string wanted = name + "_";
        wanted += digit;
        // The first match wins, whatever its case; null entries of the sheet are passed over.
        for (const engine::SpritePtr& sprite : sheet) {
            if (sprite && engine::EqualsIgnoreCase(sprite->name, wanted)) {
                image->SetSprite(sprite);
                break;
            }
        }
    }
}

}  // namespace scripts
