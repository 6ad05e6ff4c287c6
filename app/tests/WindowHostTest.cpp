#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/render/Image.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollList.h"

using namespace engine;
using vorbel::app::WindowHost;

namespace {

// A window wider than portrait on SDL's dummy video driver: the 720 x 1280 layout is
// letterboxed into 900 x 800 at scale 0.625, with 225-pixel bars left and right.
class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Engine::Get().scenes().Register("Empty", [](Scene&) {});
        Engine::Get().scenes().LoadSceneNow("Empty");
        ASSERT_TRUE(host.Open(900, 800));
        host.pace = false;
        host.remember = false;
    }
    void TearDown() override { Engine::Get().Reset(); }

    // Motion and button events use different members of the SDL_Event union, so only the one that
    // matches the type may be filled.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window, not pixels: x = 0.25 is 0.25 * 900 =
    // 225.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Null when no such touch exists. Look it up again after each Run(), since the touches change
    // from frame to frame.
    const Touch* FingerTouch(int id) {
        for (const Touch& t : Engine::Get().input().touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }

    WindowHost host;
};

}  // namespace

TEST_F(WindowHostTest, MouseIsFingerZeroInLayoutPixels) {
    Mouse(SDL_MOUSEBUTTONDOWN, 450, 400);
    host.Run(1);
    const Touch* t = FingerTouch(0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->phase, TouchPhase::Began);
    // (450 - 225) / 0.625 = 360 and 400 / 0.625 = 640, the middle of the layout.
    EXPECT_NEAR(t->position.x, 360, 0.01f);
    EXPECT_NEAR(t->position.y, 640, 0.01f);

    Mouse(SDL_MOUSEMOTION, 500, 400);
    host.Run(1);
    ASSERT_TRUE(FingerTouch(0));
    EXPECT_EQ(FingerTouch(0)->phase, TouchPhase::Moved);
    EXPECT_NEAR(FingerTouch(0)->position.x, 360 + 50 / 0.625f, 0.01f);
    // A frame without a mouse event turns a held touch from Moved to Stationary.
    host.Run(1);
    EXPECT_EQ(FingerTouch(0)->phase, TouchPhase::Stationary);
    Mouse(SDL_MOUSEBUTTONUP, 500, 400);
    host.Run(1);
    EXPECT_EQ(FingerTouch(0)->phase, TouchPhase::Ended);
    Mouse(SDL_MOUSEMOTION, 600, 400);  // hovering with no button is no touch
    host.Run(1);
    EXPECT_EQ(Engine::Get().input().touchCount(), 0);
}

// Zero belongs to the mouse, so fingers count from 1: SDL's 77 becomes 1 and 78 becomes 2. After
// 77 lifts, 79 gets 1 while 78 keeps 2.
TEST_F(WindowHostTest, TouchScreenFingersGetTheirOwnNumbers) {
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 78, 0.25f, 0.5f);  // 225 px: the letterbox's left edge
    host.Run(1);
    ASSERT_TRUE(FingerTouch(1) && FingerTouch(2));
    EXPECT_NEAR(FingerTouch(1)->position.x, 360, 0.01f);
    EXPECT_NEAR(FingerTouch(2)->position.x, 0, 0.01f);
    Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    host.Run(1);
    EXPECT_EQ(FingerTouch(1)->phase, TouchPhase::Ended);
    Finger(SDL_FINGERDOWN, 79, 0.5f, 0.5f);  // takes the free number again
    host.Run(1);
    ASSERT_TRUE(FingerTouch(1));
    EXPECT_EQ(FingerTouch(1)->phase, TouchPhase::Began);
    EXPECT_EQ(FingerTouch(2)->phase, TouchPhase::Stationary);
}

TEST_F(WindowHostTest, InABrowserTheFirstFingerIsFingerZero) {
    host.firstTouchFinger = 0;
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 78, 0.25f, 0.5f);
    host.Run(1);
    ASSERT_TRUE(FingerTouch(0) && FingerTouch(1));
    EXPECT_NEAR(FingerTouch(0)->position.x, 360, 0.01f);
    Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 78, 0.25f, 0.5f);
    host.Run(1);
    Mouse(SDL_MOUSEBUTTONDOWN, 450, 400);  // a pressed mouse keeps 0: the next finger is 1
    Finger(SDL_FINGERDOWN, 79, 0.5f, 0.5f);
    host.Run(1);
    ASSERT_TRUE(FingerTouch(1));
    EXPECT_EQ(FingerTouch(1)->phase, TouchPhase::Began);
    EXPECT_EQ(FingerTouch(0)->phase, TouchPhase::Began);
}

namespace {

// Records the application's lifecycle as components see it.
class LifecycleRecorder : public Component {
public:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
    std::vector<bool> pauses, focus;
};

void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

}  // namespace

TEST_F(WindowHostTest, MinimisingOrHidingPausesTheGameAndRestoringResumesIt) {
    host.Run(1);  // the window's own first events
    auto* recorder = Engine::Get()
                         .scenes()
                         .active()
                         ->AddRoot(std::make_unique<Node>("Recorder"))
                         ->AddComponent<LifecycleRecorder>();
    // Pairs of leaving and returning events; maximising a minimised window counts as a return just
    // as restoring does.
    const struct {
        Uint8 away, back;
    } cases[] = {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                 {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                 {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}};
    for (const auto& c : cases) {
        recorder->pauses.clear();
        Window(c.away);
        Window(c.away);  // told twice, paused once
        Window(c.back);
        // All three events are handled in one frame, yet both calls must arrive, so the host may
        // not report only the final state.
        host.Run(1);
        EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false})) << int(c.away) << "/" << int(c.back);
    }
    recorder->pauses.clear();
    recorder->focus.clear();
    Window(SDL_WINDOWEVENT_SHOWN);  // shown while not away: nothing to resume
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    host.Run(1);
    EXPECT_TRUE(recorder->pauses.empty());
    // Focus is reported separately: losing it does not pause the game.
    EXPECT_EQ(recorder->focus, (std::vector<bool>{false, true}));
}

TEST_F(WindowHostTest, CtrlZUndoesAndCtrlShiftZOrCtrlYRedo) {
    std::vector<EditCommand> got;
    EventSystem::editCommandHook() = [&](EditCommand c) { got.push_back(c); };
    const struct {
        SDL_Keycode key;
        Uint16 mod;
    } keys[] = {{SDLK_z, KMOD_LCTRL}, {SDLK_z, KMOD_RCTRL | KMOD_LSHIFT}, {SDLK_y, KMOD_LCTRL},
                {SDLK_z, KMOD_NONE},  {SDLK_y, KMOD_LCTRL | KMOD_LSHIFT}, {SDLK_x, KMOD_LCTRL}};
    for (const auto& k : keys) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k.key;
        e.key.keysym.mod = k.mod;
        SDL_PushEvent(&e);
    }
    host.Run(1);
    EventSystem::editCommandHook() = nullptr;
    EXPECT_EQ(got, (std::vector<EditCommand>{EditCommand::Undo, EditCommand::Redo, EditCommand::Redo}));
}

// The window draws into a canvas of its own pixel size and copies it onto its surface:
// the letterbox's bars and the layout land where they belong, and a resized window gets
// a canvas of its new size at the next frame.
TEST_F(WindowHostTest, DrawsThroughACanvasOfItsPixelSizeAndFollowsAResize) {
    const std::string path = ::testing::TempDir() + "window-capture.png";
    const SDL_Color bar = {24, 26, 40, 255};  // Renderer::barColor
    auto captured = [&](int w, int h, int barX) {
        host.capturePath = path;
        host.Run(1);
        SDL_Surface* picture = IMG_Load(path.c_str());
        ASSERT_TRUE(picture);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(picture);
        ASSERT_TRUE(argb);
        EXPECT_EQ(argb->w, w);
        EXPECT_EQ(argb->h, h);
        auto pixel = [&](int x, int y) {
            Uint8 r, g, b;
            Uint32 p = static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
            SDL_GetRGB(p, argb->format, &r, &g, &b);
            return SDL_Color{r, g, b, 255};
        };
        SDL_Color side = pixel(barX, h / 2), middle = pixel(w / 2, h / 2);
        EXPECT_EQ(std::tie(side.r, side.g, side.b), std::tie(bar.r, bar.g, bar.b)) << w << "x" << h;
        EXPECT_NE(std::tie(middle.r, middle.g, middle.b), std::tie(bar.r, bar.g, bar.b)) << w << "x" << h;
        SDL_FreeSurface(argb);
    };
    captured(900, 800, 100);  // bars of 225 px left and right
    SDL_SetWindowSize(host.window(), 600, 800);
    captured(600, 800, 50);  // bars of 75 px
}

// The window's own creation (hidden, then shown, before its first frame) is no pause.
TEST_F(WindowHostTest, TheWindowsCreationIsNoPause) {
    auto* recorder = Engine::Get()
                         .scenes()
                         .active()
                         ->AddRoot(std::make_unique<Node>("Recorder"))
                         ->AddComponent<LifecycleRecorder>();
    Window(SDL_WINDOWEVENT_HIDDEN);
    Window(SDL_WINDOWEVENT_SHOWN);
    host.Run(1);
    EXPECT_TRUE(recorder->pauses.empty());
    Window(SDL_WINDOWEVENT_HIDDEN);  // once it is on the screen, hiding it is
    Window(SDL_WINDOWEVENT_SHOWN);
    host.Run(1);
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
}

// The first window fits the display's usable area less the title bar, in portrait.
TEST(WindowSizeTest, TheFirstWindowFitsTheDisplay) {
    using vorbel::app::FitWindow;
    using vorbel::app::WindowSize;
    const struct {
        int usableW, usableH;
        int width, height;
    } cases[] = {
        {1920, 1050, 450, 800},  // room enough: the usual size
        {1366, 740, 380, 676},   // a laptop screen with a panel: 800 px would not fit
        {1366, 768, 396, 704},   // the same without a panel
        {300, 400, 189, 336},    // never below the window's least size
        {0, 0, 450, 800},        // a display that cannot tell: as asked
    };
    for (const auto& c : cases) {
        const WindowSize got = FitWindow(WindowHost::kDefaultSize, c.usableW, c.usableH);
        EXPECT_EQ(got.width, c.width) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(got.height, c.height) << c.usableW << "x" << c.usableH;
        if (c.usableH > 0) {
            EXPECT_LE(got.height + 64, std::max(c.usableH, 320 + 64));
        }
    }
}

// The window opens at the size and state it last closed with, and keeps them for next
// time; a damaged record is no size.
TEST(WindowStateTest, SizeAndFullScreenAreKeptInTheDataFolder) {
    const std::string before = engine::Paths::DataDir();
    const std::string dir = (std::filesystem::temp_directory_path() / "vorbel-window-state-test").string();
    std::filesystem::remove_all(dir);
    engine::Paths::SetDataDir(dir);
    EXPECT_EQ(vorbel::app::ReadWindowState().width, 0);
    vorbel::app::WriteWindowState({400, 700, false});
    {
        WindowHost host;
        ASSERT_TRUE(host.Open());
        int w = 0, h = 0;
        SDL_GetWindowSize(host.window(), &w, &h);
        EXPECT_EQ(w, 400);
        EXPECT_EQ(h, 700);
        host.ToggleFullScreen();
    }
    const vorbel::app::WindowState kept = vorbel::app::ReadWindowState();
    EXPECT_EQ(kept.width, 400);
    EXPECT_EQ(kept.height, 700);
    EXPECT_EQ(kept.fullScreen, true);
    std::ofstream(dir + "/window.json") << "{\"width\": -5, \"height\": \"tall\"}";
    EXPECT_EQ(vorbel::app::ReadWindowState().width, 0);
    std::filesystem::remove_all(dir);
    engine::Paths::SetDataDir(before);
}

// The desktop identity: the class the menu entry names, and the program's icon.
TEST_F(WindowHostTest, TheWindowCarriesTheMenuEntrysClassAndTheIcon) {
    const char* x11 = std::getenv("SDL_VIDEO_X11_WMCLASS");
    const char* wayland = std::getenv("SDL_VIDEO_WAYLAND_WMCLASS");
    ASSERT_TRUE(x11 && wayland);
    EXPECT_STREQ(x11, WindowHost::kWindowClass);
    EXPECT_STREQ(wayland, WindowHost::kWindowClass);
    std::ifstream entry(VORBEL_DESKTOP_ENTRY);
    std::stringstream text;
    text << entry.rdbuf();
    EXPECT_NE(text.str().find(std::string("\nStartupWMClass=") + WindowHost::kWindowClass + "\n"),
              std::string::npos);

    engine::Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS, VORBEL_SOURCE_ASSETS});
    WindowHost withIcon;
    withIcon.remember = false;
    ASSERT_TRUE(withIcon.Open(450, 800));
    EXPECT_TRUE(withIcon.hasIcon());
}

// F11 and Alt+Enter switch full screen on and off; Enter alone does not.
TEST_F(WindowHostTest, AltEnterTogglesFullScreenLikeF11) {
    auto key = [](SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    auto full = [this] { return (SDL_GetWindowFlags(host.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    ASSERT_FALSE(full());
    const struct {
        SDL_Keycode sym;
        Uint16 mod;
        bool toggles;
    } cases[] = {{SDLK_RETURN, KMOD_LALT, true},
                 {SDLK_F11, KMOD_NONE, true},
                 {SDLK_RETURN, KMOD_NONE, false},
                 {SDLK_KP_ENTER, KMOD_RALT, true}};
    for (const auto& c : cases) {
        const bool was = full();
        key(c.sym, c.mod);
        host.Run(1);
        EXPECT_EQ(full(), c.toggles ? !was : was) << c.sym << "/" << c.mod;
    }
}

// The mouse wheel scrolls the list under the pointer, through the event system (the
// screens' lists and paged views are tested in their drive scripts).
TEST_F(WindowHostTest, TheWheelScrollsTheListUnderThePointer) {
    engine::EventSystem::Ensure();
    Node* canvas = Engine::Get().scenes().active()->AddRoot(std::make_unique<Node>("Canvas"));
    canvas->SetSizeDelta({720, 1280});
    Node* view = Node::Create("List", canvas);
    view->SetSizeDelta({720, 1280});
    view->AddComponent<engine::Image>();
    auto* list = view->AddComponent<engine::ScrollList>();
    list->itemFactory = [](Node* parent) { return Node::Create("Item", parent); };
    list->SetItemCount(100);
    host.Run(1);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    e.wheel.preciseY = -2;
    e.wheel.mouseX = 450;
    e.wheel.mouseY = 400;
    SDL_PushEvent(&e);
    host.Run(1);
    EXPECT_NEAR(list->scrollPosition(), 2 * (list->cellSize.y + list->spacing.y), 0.01f);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: the other way
    SDL_PushEvent(&e);
    host.Run(1);
    EXPECT_NEAR(list->scrollPosition(), 0, 0.01f);
}
