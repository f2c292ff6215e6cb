/*
 * Fills picture lists by group name, copies the chosen list into `sprites` and draws single frames
 * from it. Play only sets `group`, `sprites`, `playing` and `index`; Show does the drawing. Finish
 * goes through Stop and can then free the node.
 */
#include "framework/ui/UniSpriteMovie.h"

#include "framework/assets/UniAsset.h"
#include "framework/ui/Freeing.h"

namespace scripts {

void UniSpriteMovie::AddGroup(std::string_view name, std::string_view img, int start, int count) {
    auto it = groups.find(name);
    if (it == groups.end()) it = groups.emplace(std::string(name), std::vector<engine::SpritePtr>{}).first;
    for (int i = 0; i < count; ++i)
        it->second.push_back(
            UniAsset::LoadRes<engine::SpriteFrame>(std::string(img) + std::to_string(start + i)));
}

void UniSpriteMovie::Play(std::string_view name) {
    if (name == group) return;
    group = std::string(name);
    if (!group.empty()) {
        auto it = groups.find(group);
        sprites = it == groups.end() ? std::vector<engine::SpritePtr>{} : it->second;
    }
    playing = true;
    index = 0;
}

void UniSpriteMovie::Stop() {
    index = 0;
    if (!sprites.empty()) Show(0);
    playing = false;
    group.clear();
}

void UniSpriteMovie::Show(int frame) {
    // `frame` is not range-checked here, so callers keep it below sprites.size(); Stop tests for
    // an empty list first.
    if (engine::SpriteRenderer* target = render()) target->SetSprite(sprites[static_cast<size_t>(frame)]);
}

void UniSpriteMovie::Finish() {
    Stop();
    if (playedFree) freeing::Free(GetNode(), 0.3f);
}

}  // namespace scripts
