/*
 * Fills the frame list that FrameMovie steps through and draws single frames on the node's image,
 * while Play, Stop and Finish only set the shared index and playing flag.
 */
#include "framework/ui/UniImageMovie.h"

#include <string>

#include "engine/platform/Log.h"
#include "framework/assets/UniAsset.h"
#include "framework/ui/Freeing.h"

namespace scripts {

void UniImageMovie::AddImage(std::string_view name, int count) {
    for (int i = 1; i <= count; ++i) {
        const std::string path = std::string(name) + std::to_string(i);
        if (engine::SpritePtr sprite = UniAsset::LoadRes<engine::SpriteFrame>(path))
            sprites.push_back(std::move(sprite));
        else
            engine::Log::Error("{}图片未找到。", path);
    }
}

void UniImageMovie::Play() {
    playing = true;
    index = 0;
}

void UniImageMovie::Stop() {
    index = 0;
    if (!sprites.empty()) Show(0);
    playing = false;
}

// There is no range check here, so `frame` must be a valid index into `sprites`; Stop tests for an
// empty list before it asks for frame 0.
void UniImageMovie::Show(int frame) {
    if (engine::Image* target = image()) target->SetSprite(sprites[static_cast<size_t>(frame)]);
}

void UniImageMovie::Finish() {
    playing = false;
    if (playedFree) freeing::Free(GetNode(), 0.3f);
}

}  // namespace scripts
