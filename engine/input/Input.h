#pragma once
// Input from the window: pointer, wheel, keys, text and the input method's composition.
// The program (or a driver) pushes events; at the start of each frame they become that
// frame's events, which the event system and focused text fields read. The mouse is the
// finger; Escape is the back key.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {

class Engine;
class Screen;

struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, Wheel, KeyDown, Text, Editing };
    Type type{Type::PointerMove};
    glm::vec2 position{};  // screen coordinates (bottom-left origin, real pixels)
    int button{1};
    glm::vec2 wheel{};  // notches; +y scrolls up
    int key{};          // SDL key code
    unsigned mods{};    // SDL key modifiers
    std::string text;   // typed text, or the composition while editing
    int cursor{};       // caret inside the composition
};

class Input {
public:
    explicit Input(Engine& engine);
    void Push(InputEvent e);
    // Translates a window event; true when it was input.
    bool Translate(const SDL_Event& e, const Screen& screen);
    const std::vector<InputEvent>& Frame() const { return frame_; }
    bool PointerHeld() const { return held_; }
    // Whether the back key went down this frame.
    bool BackPressed() const;

    // Text input with the input method, placed near a rectangle of the screen (top-left
    // origin window units, as SDL wants them).
    void StartText(int x, int y, int w, int h);
    void StopText();
    static std::string Clipboard();
    static void SetClipboard(const std::string& text);

private:
    std::vector<InputEvent> queue_, frame_;
    bool held_{};
    bool texting_{};
};

}  // namespace engine
