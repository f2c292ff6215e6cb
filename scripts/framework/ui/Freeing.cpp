/*
 * Destroys nodes, either at once or at the end of an alpha tween that the node itself owns. Free
 * picks the tween by what the node has, the rect before the sprite, and the absence of a tween is
 * what selects immediate destruction.
 */
#include "framework/ui/Freeing.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Graphics.h"

namespace scripts::freeing {

void Free(engine::Node node, float fadeOutTime) {
    if (!node) return;
    engine::TweenPtr fade;
    if (fadeOutTime > 0 && node.HasRect()) {
        auto* group = node.GetOrAdd<engine::CanvasGroup>();
        fade = engine::Tween::Float(
            node, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0,
            fadeOutTime);
    } else if (auto* sprite = node.Get<engine::SpriteRenderer>(); fadeOutTime > 0 && sprite) {
        fade = engine::Tween::Float(
            node, [sprite] { return sprite->Color().a; },
            [sprite](float a) {
                // The colour is read afresh at each step, so a tint changed during the fade is
                // kept.
                glm::vec4 c = sprite->Color();
                c.a = a;
                sprite->SetColor(c);
            },
            0, fadeOutTime);
    }
    if (!fade) {
        node.Destroy();
        return;
    }
    // The tween never runs once its node is dead, so the captured components stay valid.
    fade->OnComplete([node] { engine::Node(node).Destroy(); });
}

void ClearChildren(engine::Node node) {
    // Counting down keeps a removal from shifting the children still to come: three go as 2, 1, 0.
    // node is tested each round in case a removal ended it too.
    for (int i = node.ChildCount() - 1; i >= 0 && node; --i) {
        if (engine::Node child = node.Child(i)) child.Destroy();
    }
}

}  // namespace scripts::freeing
