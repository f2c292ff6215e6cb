/*
 * Turns SDL window events into the engine's own events and hands them out one frame at a time.
 * Translate, or a direct call to Push, fills a queue; a hook in the engine's Begin phase moves
 * that queue into the frame list, which Frame and BackPressed read, so an event pushed after the
 * hook ran shows up in the next frame. Text input and the clipboard bypass the queue.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace engine {

Input::Input(Engine& engine) {
    // The hook captures this, so the Input must stay at its address for as long as the engine may
    // run it.
    engine.AddHook(Phase::Begin, [this](float) {
        frame_ = std::move(queue_);
        queue_.clear();
        // The last press or release decides: a press and release within one frame leave held_
        // false, so a reader must look through Frame to notice the click.
        for (auto& e : frame_) {
            if (e.type == InputEvent::Type::PointerDown) held_ = true;
            if (e.type == InputEvent::Type::PointerUp) held_ = false;
        }
    });
}

void Input::Push(InputEvent e) {
    queue_.push_back(std::move(e));
}

bool Input::BackPressed() const {
    for (auto& e : frame_)
        if (e.type == InputEvent::Type::KeyDown && (e.key == SDLK_ESCAPE || e.key == SDLK_AC_BACK))
            return true;
    return false;
}

bool Input::Translate(const SDL_Event& e, const Screen& screen) {
    InputEvent out;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            out.type =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            out.position =
                screen.WindowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            out.button = 1;
            break;
        case SDL_MOUSEMOTION:
            out.type = InputEvent::Type::PointerMove;
            out.position =
                screen.WindowToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEWHEEL:
            out.type = InputEvent::Type::Wheel;
            out.wheel = {e.wheel.preciseX, e.wheel.preciseY};
            // SDL reports opposite amounts when the direction is flipped, so negating them makes
            // +y mean up again.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) out.wheel = -out.wheel;
            {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                out.position = screen.WindowToScreen({static_cast<float>(x), static_cast<float>(y)});
            }
            break;
        case SDL_KEYDOWN:
            out.type = InputEvent::Type::KeyDown;
            out.key = e.key.keysym.sym;
            out.mods = e.key.keysym.mod;
            break;
        case SDL_TEXTINPUT:
            out.type = InputEvent::Type::Text;
            out.text = e.text.text;
            break;
        case SDL_TEXTEDITING:
            out.type = InputEvent::Type::Editing;
            out.text = e.edit.text;
            out.cursor = e.edit.start;
            break;
        default:
            return false;
    }
    Push(std::move(out));
    return true;
}

void Input::StartText(int x, int y, int w, int h) {
    SDL_Rect r{x, y, w, h};
    SDL_SetTextInputRect(&r);
    // The rectangle is set on every call, so a repeated call moves it without starting SDL's text
    // input twice.
    if (!texting_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    texting_ = true;
}

void Input::StopText() {
    if (texting_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    texting_ = false;
}

namespace {
// Holds the clipboard text within the process while SDL's video subsystem is not up.
std::string& LocalClipboard() {
    static std::string text;
    return text;
}
}  // namespace

std::string Input::Clipboard() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return LocalClipboard();
    if (!SDL_HasClipboardText()) return {};
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    // SDL hands over ownership of the text, so it is freed here, once out holds a copy.
    SDL_free(t);
    return out;
}

void Input::SetClipboard(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        LocalClipboard() = text;
    else
        SDL_SetClipboardText(text.c_str());
}

}  // namespace engine
