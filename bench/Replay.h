#pragma once
// Sends recorded draw calls straight to SDL, as the yardstick of a frame: the same batches and
// copies in the same order, with nothing of the engine between them and SDL.
#include <SDL.h>

#include <vector>

#include "engine/render/Renderer.h"

namespace bench {

inline void Replay(engine::Renderer& r, const std::vector<engine::DrawBatch>& batches) {
    SDL_Renderer* sdl = r.Sdl();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const engine::DrawBatch& b : batches) {
        SDL_RenderSetClipRect(sdl, b.clip ? &*b.clip : nullptr);
        if (b.copyFrom) {
            SDL_SetTextureColorMod(b.texture, b.color.r, b.color.g, b.color.b);
            SDL_SetTextureAlphaMod(b.texture, b.color.a);
            SDL_RenderCopyExF(sdl, b.texture, &*b.copyFrom, &b.copyTo, 0, nullptr, b.flip);
            SDL_SetTextureColorMod(b.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(b.texture, 255);
            continue;
        }
        SDL_RenderGeometry(sdl, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                           b.indices.data(), static_cast<int>(b.indices.size()));
    }
    if (r.Window()) SDL_RenderPresent(sdl);
}

}  // namespace bench
