#include "platform/DesktopWindow.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace platform {

namespace {

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<int> Number(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The length of the overlap of [a, a + la) and [b, b + lb).
int Overlap(int a, int la, int b, int lb) {
    return std::max(0, std::min(a + la, b + lb) - std::max(a, b));
}

bool Shows(const SDL_Rect& display, WindowPoint at, int width, int height) {
    return Overlap(at.x, width, display.x, display.w) >= std::min(width, kMinShown) &&
           Overlap(at.y, height, display.y, display.h) >= std::min(height, kMinShown);
}

}  // namespace

std::optional<WindowState> LoadWindowState(const std::filesystem::path& file) {
    std::optional<std::string> text = engine::ReadFile(file);
    if (!text) return std::nullopt;
    WindowState state;
    std::optional<int> x, y;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, eq));
        const std::optional<int> value = Number(Trim(line.substr(eq + 1)));
        if (!value) continue;
        if (key == "width" && *value > 0) state.width = *value;
        if (key == "height" && *value > 0) state.height = *value;
        if (key == "x") x = value;
        if (key == "y") y = value;
        if (key == "fullscreen" && (*value == 0 || *value == 1)) state.fullscreen = *value == 1;
    }
    if (state.width == 0 || state.height == 0) state.width = state.height = 0;
    if (x && y) state.position = WindowPoint{*x, *y};
    if (state == WindowState{}) return std::nullopt;
    return state;
}

bool SaveWindowState(const std::filesystem::path& file, const WindowState& state) {
    std::string text;
    if (state.width > 0 && state.height > 0)
        text +=
            "width = " + std::to_string(state.width) + "\nheight = " + std::to_string(state.height) + "\n";
    if (state.position)
        text +=
            "x = " + std::to_string(state.position->x) + "\ny = " + std::to_string(state.position->y) + "\n";
    text += std::string("fullscreen = ") + (state.fullscreen ? "1" : "0") + "\n";
    return engine::WriteFileReplacing(file, text);
}

WindowPlacement PlaceWindow(const WindowState& kept, int width, int height,
                            std::span<const SDL_Rect> displays) {
    WindowPlacement place{kept.width > 0 ? kept.width : width, kept.height > 0 ? kept.height : height, {}};
    const SDL_Rect* on = displays.empty() ? nullptr : &displays.front();
    if (kept.position) {
        for (const SDL_Rect& d : displays)
            if (Shows(d, *kept.position, place.width, place.height)) {
                place.position = kept.position;
                on = &d;
                break;
            }
    }
    if (on) {
        place.width = std::min(place.width, on->w);
        place.height = std::min(place.height, on->h);
    }
    return place;
}

bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
    if (key.keysym.sym == SDLK_F11) return true;
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    return enter && (key.keysym.mod & KMOD_ALT) && !(key.keysym.mod & KMOD_CTRL);
}

DesktopWindow::DesktopWindow(SDL_Window* window, std::filesystem::path file)
    : window_(window), file_(std::move(file)) {
    NoteGeometry();
}

std::optional<WindowState> DesktopWindow::Restore(bool keepSize) {
    std::optional<WindowState> kept = LoadWindowState(file_);
    if (!kept) return kept;
    std::vector<SDL_Rect> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0) displays.push_back(bounds);
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    WindowState wanted = *kept;
    if (keepSize) wanted.width = wanted.height = 0;
    const WindowPlacement place = PlaceWindow(wanted, width, height, displays);
    SDL_SetWindowSize(window_, place.width, place.height);
    if (place.position)
        SDL_SetWindowPosition(window_, place.position->x, place.position->y);
    else
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    NoteGeometry();
    if (kept->fullscreen && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::Log::Warn("cannot fill the screen: {}", SDL_GetError());
    return kept;
}

bool DesktopWindow::Handle(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && !event.key.repeat && IsFullscreenKey(event.key)) {
        ToggleFullscreen();
        return true;
    }
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        NoteGeometry();
    return false;
}

void DesktopWindow::ToggleFullscreen() {
    const bool fill = !Fullscreen();
    if (fill) NoteGeometry();
    if (SDL_SetWindowFullscreen(window_, fill ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Log::Warn("cannot switch full screen: {}", SDL_GetError());
        return;
    }
    Save();
}

bool DesktopWindow::Fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

WindowState DesktopWindow::Current() const {
    WindowState state = plain_;
    state.fullscreen = Fullscreen();
    return state;
}

bool DesktopWindow::Save() const {
    return SaveWindowState(file_, Current());
}

void DesktopWindow::NoteGeometry() {
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    SDL_GetWindowSize(window_, &plain_.width, &plain_.height);
    WindowPoint at;
    SDL_GetWindowPosition(window_, &at.x, &at.y);
    plain_.position = at;
}

}  // namespace platform
