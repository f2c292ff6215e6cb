#pragma once
// The game's window as a desktop keeps it: its size, its place and the choice of full screen last
// from one start to the next, and F11 or Alt+Enter switches between the window and the desktop's
// full screen.
//
// The state lives in one small text file ("window.ini" in the data folder), replaced whole by write,
// sync and rename. The size and place kept are those of the plain window: while it fills the
// screen or is maximised, the window as it was before is what is kept.
//
// A kept place is put back only where a display still shows a good part of the window (at least
// kMinShown pixels each way, or the whole window when it is smaller); else the window opens
// centred. A kept size larger than the display it opens on shrinks to fit it.
//
// Main thread only, with SDL's video running.
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace platform {

// A place on the desktop, in SDL's screen coordinates.
struct WindowPoint {
    int x = 0;
    int y = 0;
    bool operator==(const WindowPoint&) const = default;
};

struct WindowState {
    int width = 0;  // 0: none kept
    int height = 0;
    std::optional<WindowPoint> position;  // none: centred
    bool fullscreen = false;

    bool operator==(const WindowState&) const = default;
};

// The state in the file; null when the file is missing or says nothing usable. Unknown lines and
// bad values are passed over, so a file from a later version still gives what it can.
std::optional<WindowState> LoadWindowState(const std::filesystem::path& file);
// Writes the state, replacing the file whole. False (logged) when that fails.
bool SaveWindowState(const std::filesystem::path& file, const WindowState& state);

// Where a window opens: its size and place, or centred on the first display.
struct WindowPlacement {
    int width = 0;
    int height = 0;
    std::optional<WindowPoint> position;

    bool operator==(const WindowPlacement&) const = default;
};

// How much of a window a display must show for its kept place to be put back.
inline constexpr int kMinShown = 64;

// Decides where the window opens from what was kept, the size it would have otherwise, and the
// bounds of the displays there are now (the first is where a centred window opens).
WindowPlacement PlaceWindow(const WindowState& kept, int width, int height,
                            std::span<const SDL_Rect> displays);

// Whether a key press switches full screen: F11, or Enter with Alt and without Ctrl.
bool IsFullscreenKey(const SDL_KeyboardEvent& key);

class DesktopWindow {
public:
    // Takes care of `window` (which must outlive this) and keeps its state in `file`.
    DesktopWindow(SDL_Window* window, std::filesystem::path file);

    // Puts the window where and as it was at the last save: the kept size unless `keepSize`, the
    // place where a display still shows it, and full screen when it was chosen. Gives what was
    // found in the file.
    std::optional<WindowState> Restore(bool keepSize = false);
    // Looks at an event: a full-screen key switches (true: the event was taken), and moving or
    // resizing the plain window is noted for the save.
    bool Handle(const SDL_Event& event);
    // Switches between the window and the desktop's full screen, and saves the choice.
    void ToggleFullscreen();
    bool Fullscreen() const;
    // The state as it would be saved now.
    WindowState Current() const;
    // Saves the current state. False (logged) when the file cannot be written.
    bool Save() const;

private:
    // Notes the plain window's size and place, unless it fills the screen or is maximised.
    void NoteGeometry();

    SDL_Window* window_;
    std::filesystem::path file_;
    WindowState plain_;  // the plain window's last size and place
};

}  // namespace platform
