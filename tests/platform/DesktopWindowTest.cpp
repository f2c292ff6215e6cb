// The window as the desktop keeps it: the state file, where a kept window opens again, the keys
// that switch full screen, and a window under SDL's offscreen driver going through a run and back.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <vector>

#include "../support/TempFolder.h"
#include "engine/platform/Files.h"
#include "platform/DesktopWindow.h"

namespace platform {
namespace {

// Lies in the unnamed namespace, which keeps it apart from the type of the same name in
// tests/platform/DesktopNativeTest.cpp when both are linked into one program.
struct TempFolder : testing_support::TempFolder {
    TempFolder() : testing_support::TempFolder("velkor-window") {}
};

TEST(WindowStateFile, KeepsWhatWasSavedAndPassesOverWhatItCannotRead) {
    TempFolder folder;
    const auto file = folder / "window.ini";
    EXPECT_FALSE(LoadWindowState(file)) << "no file";

    // A negative x is a valid place, as on a display to the left of the first one.
    const WindowState saved{
        .width = 1600, .height = 900, .position = WindowPoint{-1200, 40}, .fullscreen = true};
    ASSERT_TRUE(SaveWindowState(file, saved));
    EXPECT_EQ(LoadWindowState(file), saved);
    // Saved over the state above without a position: had the old x and y stayed in the file,
    // loading would bring back -1200, 40.
    const WindowState centred{.width = 800, .height = 450, .position = {}, .fullscreen = false};
    ASSERT_TRUE(SaveWindowState(file, centred));
    EXPECT_EQ(LoadWindowState(file), centred) << "replaced whole";

    struct Row {
        const char* text;
        std::optional<WindowState> read;
    };
    // Size and place each count only as a whole pair, and a bad one is dropped without the rest: a
    // width of -5 loses the size but keeps full screen, and "1024px" loses the size but keeps the
    // place 1, 2. Nothing usable at all reads as no state. Spaces and carriage returns are
    // ignored, unknown keys such as "later" are passed over, and a fullscreen of 2 does not count
    // as on.
    const Row rows[] = {
        {"", std::nullopt},
        {"garbage\n\x01\x02", std::nullopt},
        {"width = 0\nheight = 0\n", std::nullopt},
        {"width = 1024\n", std::nullopt},  // a size needs both
        {"width = -5\nheight = 300\nfullscreen = 1\n", WindowState{.fullscreen = true}},
        {"width = 1024\nheight = 576\nx = 10\n",
         WindowState{.width = 1024, .height = 576}},  // a place needs both
        {"  width=1024 \r\nheight = 576\r\nx = 3\ny = 4\nfullscreen = 2\nlater = 7\n",
         WindowState{.width = 1024, .height = 576, .position = WindowPoint{3, 4}}},
        {"width = 1024px\nheight = 576\nx = 1\ny = 2\n", WindowState{.position = WindowPoint{1, 2}}},
    };
    for (const Row& row : rows) {
        // Ends the test on failure, as the load would otherwise read the text of the row before.
        ASSERT_TRUE(engine::WriteFileReplacing(file, row.text));
        EXPECT_EQ(LoadWindowState(file), row.read) << row.text;
    }
}

TEST(WindowPlace, ThePlaceComesBackOnlyWhereADisplayShowsTheWindow) {
    // Side by side: the first display covers x 0 to 1919, the second x 1920 to 3199 and is 56
    // pixels less high.
    const std::vector<SDL_Rect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Row {
        const char* what;
        WindowState kept;
        std::vector<SDL_Rect> displays;
        WindowPlacement place;
    };
    // A place is kept or dropped as a whole, and dropping it leaves the size alone. At x 3160 only
    // 40 pixels of the window show, so it is dropped; showing exactly kMinShown is enough. At y
    // -560 the lower 40 rows show but not the title bar, so it goes too. A window smaller than the
    // minimum has to show whole: 40x30 at 1880, 1050 just fits the corner. A size above the
    // display's is cut to it, 1800x1100 to 1280x1024.
    const Row rows[] = {
        {"nothing kept", {}, two, {1280, 720, {}}},
        {"on the first display", {1000, 600, WindowPoint{100, 80}}, two, {1000, 600, WindowPoint{100, 80}}},
        {"on the second display",
         {1000, 600, WindowPoint{2000, 100}},
         two,
         {1000, 600, WindowPoint{2000, 100}}},
        {"across both", {1000, 600, WindowPoint{1500, 100}}, two, {1000, 600, WindowPoint{1500, 100}}},
        {"the second display is gone", {1000, 600, WindowPoint{2000, 100}}, {two[0]}, {1000, 600, {}}},
        {"off every display", {1000, 600, WindowPoint{-3000, -2000}}, two, {1000, 600, {}}},
        {"only a sliver shows", {1000, 600, WindowPoint{1920 + 1280 - 40, 100}}, two, {1000, 600, {}}},
        {"just enough shows",
         {1000, 600, WindowPoint{1920 + 1280 - kMinShown, 100}},
         two,
         {1000, 600, WindowPoint{1920 + 1280 - kMinShown, 100}}},
        {"the title bar is above every display",
         {1000, 600, WindowPoint{100, -600 + 40}},
         two,
         {1000, 600, {}}},
        {"larger than its display",
         {1800, 1100, WindowPoint{1920, 0}},
         two,
         {1280, 1024, WindowPoint{1920, 0}}},
        {"larger than the display it is centred on", {2560, 1440, {}}, two, {1920, 1080, {}}},
        {"a small window that shows whole",
         {40, 30, WindowPoint{1880, 1050}},
         two,
         {40, 30, WindowPoint{1880, 1050}}},
        {"a small window half off", {40, 30, WindowPoint{1900, 1060}}, {two[0]}, {40, 30, {}}},
        {"no display is known", {1000, 600, WindowPoint{100, 80}}, {}, {1000, 600, {}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PlaceWindow(row.kept, 1280, 720, row.displays), row.place) << row.what;
}

// The event starts zeroed, so its repeat count is 0 and it reads as a first press; the test of a
// held key sets the count itself.
SDL_KeyboardEvent Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_KeyboardEvent e{};
    e.type = SDL_KEYDOWN;
    e.state = SDL_PRESSED;
    e.keysym.sym = key;
    e.keysym.mod = mod;
    return e;
}

TEST(WindowKeys, F11AndAltEnterSwitchFullScreen) {
    struct Row {
        SDL_Keycode key;
        Uint16 mod;
        bool switches;
    };
    // Shift does not matter to F11, and either Alt serves with either Enter key, but Ctrl held
    // with Alt turns the switch off.
    const Row rows[] = {
        {SDLK_F11, KMOD_NONE, true},
        {SDLK_F11, KMOD_SHIFT, true},
        {SDLK_RETURN, KMOD_LALT, true},
        {SDLK_RETURN, KMOD_RALT, true},
        {SDLK_KP_ENTER, KMOD_LALT, true},
        {SDLK_RETURN, KMOD_NONE, false},
        {SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, false},
        {SDLK_F12, KMOD_NONE, false},
        {SDLK_a, KMOD_LALT, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsFullscreenKey(Key(row.key, row.mod)), row.switches)
            << SDL_GetKeyName(row.key) << " " << row.mod;
}

// A window of SDL's offscreen driver, which keeps sizes, places and flags as they are set.
class OffscreenWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The hint has to come before the video subsystem starts, because that is when SDL chooses
        // its driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // Pairs with the one SDL_InitSubSystem call of the suite, as SDL counts them.
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    SDL_Window* Open() {
        // Hidden, and 1280x720 in the middle, so a test can tell a restored size and place from
        // the ones a new window has.
        SDL_Window* w = SDL_CreateWindow("Velkor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                         SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        EXPECT_NE(w, nullptr) << SDL_GetError();
        windows_.push_back(w);
        return w;
    }
    // Runs after the test's body, so the DesktopWindow objects made there are gone before their
    // windows are destroyed.
    void TearDown() override {
        for (SDL_Window* w : windows_) SDL_DestroyWindow(w);
    }
    // Names the window but leaves the event's coordinates at 0, so a state saved after it has to
    // take its place and size from the window itself.
    static SDL_Event Moved(SDL_Window* w) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_MOVED;
        e.window.windowID = SDL_GetWindowID(w);
        return e;
    }
    // Where the window lies and how big it is: x, y, width, height.
    static std::array<int, 4> Geometry(SDL_Window* w) {
        std::array<int, 4> g{};
        SDL_GetWindowPosition(w, &g[0], &g[1]);
        SDL_GetWindowSize(w, &g[2], &g[3]);
        return g;
    }
    static SDL_Event Pressed(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        // Writing the key member sets the event's type too, since the members of the SDL_Event
        // union share that first field.
        e.key = Key(key, mod);
        return e;
    }

    TempFolder folder;
    // Needs `folder` for its value and so has to be declared after it.
    std::filesystem::path file = folder / "window.ini";

private:
    std::vector<SDL_Window*> windows_;
};

TEST_F(OffscreenWindow, ARunKeepsThePlainWindowAndTheFullScreenChoiceForTheNext) {
    SDL_Window* first = Open();
    DesktopWindow window(first, file);
    EXPECT_FALSE(window.Restore()) << "the first run finds nothing";
    SDL_SetWindowPosition(first, 120, 60);
    SDL_SetWindowSize(first, 800, 450);
    // No event loop runs here, so the test hands over the event itself. The move is noted, but
    // false says that it was not used up, unlike the key press below.
    EXPECT_FALSE(window.Handle(Moved(first)));
    EXPECT_TRUE(window.Handle(Pressed(SDLK_F11)));
    EXPECT_TRUE(window.Fullscreen());
    // Full screen is kept as a choice at once; the window's own size and place stay those it had.
    EXPECT_EQ(LoadWindowState(file), (WindowState{800, 450, WindowPoint{120, 60}, true}));

    // A new window and a new DesktopWindow over the same file stand for the next run.
    SDL_Window* second = Open();
    DesktopWindow again(second, file);
    ASSERT_TRUE(again.Restore());
    EXPECT_TRUE(again.Fullscreen());
    EXPECT_TRUE(again.Handle(Pressed(SDLK_RETURN, KMOD_LALT)));
    EXPECT_FALSE(again.Fullscreen());
    // Leaving full screen gives the window the kept place and size, not the centred 1280x720 it
    // was opened with.
    EXPECT_EQ(Geometry(second), (std::array{120, 60, 800, 450}));
    EXPECT_EQ(LoadWindowState(file), (WindowState{800, 450, WindowPoint{120, 60}, false}));

    SDL_SetWindowSize(second, 960, 540);
    // Only the kind of event differs from a move, so the helper's event is reused with its code
    // changed.
    SDL_Event resized = Moved(second);
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    again.Handle(resized);
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(LoadWindowState(file), (WindowState{960, 540, WindowPoint{120, 60}, false}));
}

TEST_F(OffscreenWindow, AnAskedSizeWinsAndAPlaceOffTheDisplaysOpensCentred) {
    // Spans x -5000 to -4001, left of what the display is expected to cover.
    ASSERT_TRUE(SaveWindowState(file, {1000, 600, WindowPoint{-5000, 40}, false}));
    SDL_Window* w = Open();
    SDL_SetWindowSize(w, 640, 360);
    DesktopWindow window(w, file);
    // With true the window keeps the 640x360 set just before, and the 1000x600 of the file is
    // passed over.
    ASSERT_TRUE(window.Restore(true));
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    // Centred by hand from the display's own bounds, as their size is the driver's matter: one of
    // 1920x1080 at 0, 0 would give 640, 360.
    EXPECT_EQ(Geometry(w),
              (std::array{display.x + (display.w - 640) / 2, display.y + (display.h - 360) / 2, 640, 360}));
    EXPECT_FALSE(window.Fullscreen());
}

TEST_F(OffscreenWindow, AHeldKeyDoesNotSwitchAgainAndAStateThatCannotBeWrittenIsSaidSo) {
    SDL_Window* w = Open();
    // A regular file stands where the state file's folder should be, so writing below it fails
    // whatever rights the user has.
    ASSERT_TRUE(engine::WriteFileReplacing(folder / "blocker", "a file where a folder should be"));
    DesktopWindow window(w, folder / "blocker" / "window.ini");
    SDL_Event held = Pressed(SDLK_F11);
    // Marks the press as the keyboard's own repeat; if repeats counted, holding F11 would flip
    // full screen back and forth.
    held.key.repeat = 1;
    EXPECT_FALSE(window.Handle(held));
    EXPECT_FALSE(window.Fullscreen());
    // A failed write comes back as false, not as an exception.
    EXPECT_FALSE(window.Save());
}

}  // namespace
}  // namespace platform
