/*
 * Plays the game without a window from a text script and turns the first failed check into an exit
 * code. StartDrive parses the script, applies its leading set-up lines, boots the game and loads a
 * scene. RunDriveScript then executes the remaining lines in one go, while StepDriveScript does it
 * in pieces for a caller with its own loop. Both hand lines to Execute, which injects input, runs
 * frames and inspects the node tree or stored profile. The frame counter and clock are shared
 * state that StartDrive resets, so it must come first.
 */
#include "app/DriveCommand.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Bootstrap.h"
#include "app/Command.h"
#include "app/DriveLayout.h"
#include "app/DriveTree.h"
#include "app/ScreenAdOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/TaskQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/scene/Template.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ports/ClockPort.h"
#include "game/data/JsonRead.h"
#include "game/data/PlayerInfoJson.h"
#include "game/data/PlayerMan.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/DesktopHost.h"

namespace vorbel::app {
namespace {

using Json = nlohmann::ordered_json;

// Each step has this fixed length whatever the real time taken. DriveClock::NowMs counts 60 frames
// to the second on its own, so the two must change together.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFinger = 0;  // the window's mouse

// Frames completed since StartDrive reset the count. RunFrames is the one place that advances it,
// so game time stands still between script lines that run no frame.
int64_t gFrames = 0;

// The game clock of a drive run: it starts at a fixed time and moves with the frames, so
// a script gives the same output on every run; `clock +S` moves it forward.
class DriveClock final : public ClockPort {
public:
    // Multiplying the total before dividing keeps the rounding from adding up: 1 frame gives 16
    // ms, 3 give 50 and 60 give exactly 1000.
    int64_t NowMs() override { return kDriveClockStartMs + gFrames * 1000 / 60 + offsetMs; }
    int64_t offsetMs = 0;
};

// ClockPort is given this object's address, so it has static lifetime and outlasts the run.
DriveClock gClock;

// For faults found before the script starts; the exit code is 2, where a line that fails while
// running gives 1.
int Usage(const std::string& why) {
    return UsageError("drive", why);
}

std::string Where(const DriveLine& line) {
    return "line " + std::to_string(line.number) + ": " + line.text;
}

// Standard output is flushed first so that what the script has printed so far comes ahead of the
// error when both go to the same terminal or log.
int Failed(const DriveLine& line, const std::string& found) {
    std::fflush(stdout);
    std::fprintf(stderr, "vorbel drive: %s: %s\n", Where(line).c_str(), found.c_str());
    return 1;
}

// JSON quoting makes line breaks and quotes in a text visible. The replace handler substitutes
// invalid UTF-8, where the default one would throw in the middle of a failure message.
std::string Quoted(const std::string& s) {
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Keeps messages readable on a busy screen: with the default limit, 45 items give the first 40 and
// then "... (5 more)".
std::string Joined(const std::vector<std::string>& items, size_t limit = 40) {
    if (items.empty()) return "nothing";
    std::string out;
    for (size_t i = 0; i < items.size() && i < limit; ++i) out += (i ? ", " : "") + items[i];
    if (items.size() > limit) out += ", ... (" + std::to_string(items.size() - limit) + " more)";
    return out;
}

// ------------------------------------------------------------------ the stored profile

std::string StoredProfileText() {
    std::string text = engine::KeyValueStore::Default().GetString(PlayerMan::PLAYER_KEY, "");
    if (!text.empty()) return text;
    // Nothing stored yet: the profile the game plays with is stored at its first change.
    PlayerMan& pm = PlayerMan::Instance();
    return WritePlayerInfo(pm.player ? *pm.player : PlayerInfo::CreateDefault());
}

// profile-set: edits the stored text, which the game reads when it starts.
std::string SetProfileField(const DriveLine& line) {
    // Also catches text that did not parse to an object, since the pointer edit below needs one to
    // work on.
    Json profile = json_read::ParseBounded(StoredProfileText(), kMaxProfileDepth);
    if (!profile.is_object()) return "the stored profile is not a JSON object";
    try {
        const Json::json_pointer pointer(line.name);
        // Indexing by pointer creates what is missing along the way, so the parent has to exist
        // beforehand. For /a/b this demands /a; the last part may be new here, and the round trip
        // below decides whether it is a real field.
        if (!profile.contains(pointer.parent_pointer())) return "the profile has nothing at " + line.name;
        profile[pointer] = line.value;
        const std::string text = profile.dump();
        // The edit must survive the profile reader: a misspelt field or a wrong type would
        // otherwise vanish without a word at the first save.
        std::string why;
        auto read = ReadPlayerInfo(text, &why);
        if (!read) return "the profile would not be readable: " + why;
        // Reads the edited text into the game's own structure and writes it out again. A field the
        // reader ignores is then absent, and a value it converted or clamped no longer equals the
        // one asked for; both are refused before anything is stored.
        Json back = Json::parse(WritePlayerInfo(*read), nullptr, false);
        if (!back.contains(pointer) || back[pointer] != line.value)
            return "the profile has no field " + line.name + " that takes " + line.value.dump();
        if (!engine::KeyValueStore::Default().SetString(PlayerMan::PLAYER_KEY, text))
            return "the profile could not be stored";
    } catch (const Json::exception& e) {
        // Covers a malformed pointer, such as one without its leading slash, as well as a step
        // into a value that cannot be indexed that way.
        return std::string("not a usable JSON pointer: ") + e.what();
    }
    // An empty string means the edit was stored.
    return {};
}

Json ProfileJson() {
    // Bounded as the profile reader is, so printing a hostile text cannot exhaust the stack.
    Json profile = json_read::ParseBounded(StoredProfileText(), kMaxProfileDepth);
    if (profile.is_object()) profile.erase("token");  // a secret is never printed
    return profile;
}

// ------------------------------------------------------------------ the run

DesktopHost* Desktop() {
    // Null when the installed host is of another kind; SetAds then does nothing.
    return dynamic_cast<DesktopHost*>(&AndroidUtils::Instance().host());
}

// Any word other than "none" and "skip" selects Ready.
void SetAds(const std::string& mode) {
    if (DesktopHost* host = Desktop())
        host->settings().SetAdsMode(mode == "none"   ? AdsMode::None
                                    : mode == "skip" ? AdsMode::Skip
                                                     : AdsMode::Ready);
}

void RunFrames(int n) {
    engine::Engine& engine = engine::Engine::Get();
    for (int i = 0; i < n; ++i) {
        engine.Step(kFrame);
        // Counted after the step, so during the first frame the clock still shows its start time.
        ++gFrames;
    }
}

// Waits, without running a frame, until every HTTP request has been answered and its
// answer handled (an answer may send the next request). The game sees the answers in the
// same frame whatever the network's speed, so the script's frames stay the same.
bool WaitForNetwork() {
    using Clock = std::chrono::steady_clock;
    // Measured in real time, as the game clock does not move while no frame runs.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    engine::TaskQueue& queue = engine::TaskQueue::Main();
    engine::net::HttpClient& http = engine::net::HttpClient::Shared();
    while (http.InFlight() > 0 || queue.Pending() > 0) {
        // The deadline is looked at only when there was nothing to handle, so answers that have
        // arrived are dealt with even when time is up. The short sleep keeps the wait from using a
        // whole processor core.
        if (queue.Drain() == 0) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    return true;
}

// Takes moves + 2 frames: one for the press, one for each move and one for the release. With 10
// moves from x = 0 to x = 100 the finger is seen at 10, 20 and so on up to 100, so the release
// happens where the last move ended.
void Drag(engine::Vec2 from, engine::Vec2 to, int moves) {
    engine::Input& input = engine::Engine::Get().input();
    input.Press(kFinger, from);
    RunFrames(1);
    for (int k = 1; k <= moves; ++k) {
        input.Move(kFinger, from + (to - from) * (static_cast<float>(k) / moves));
        RunFrames(1);
    }
    input.Release(kFinger, to);
    RunFrames(1);
}

// Press and release get a frame each, so the game sees the finger down before it goes up. A tap
// therefore costs two frames of game time.
void Tap(engine::Vec2 at) {
    engine::Input& input = engine::Engine::Get().input();
    input.Press(kFinger, at);
    RunFrames(1);
    input.Release(kFinger, at);
    RunFrames(1);
}

engine::Vec2 Centre(const engine::Node* node) {
    return ScreenRect(node).center();
}

// The topmost (last in tree order) visible node that matches.
template <class Match>
engine::Node* Topmost(Match match) {
    // The search goes on after a match, because a later node in tree order is drawn over an
    // earlier one.
    engine::Node* found = nullptr;
    for (engine::Node* n : ActiveNodes(true))
        if (match(n)) found = n;
    return found;
}

std::vector<std::string> VisibleTexts() {
    std::vector<std::string> texts;
    for (engine::Node* n : ActiveNodes(true))
        if (const std::string* t = ShownText(n)) texts.push_back(Quoted(*t));
    return texts;
}

// The result is in tree order, which is what the number in a tap-handler line counts. When others
// is given it collects the handlers of every usable button, matching or not, for the failure
// message.
std::vector<engine::Button*> ButtonsBoundTo(const std::string& handler, std::set<std::string>* others) {
    std::vector<engine::Button*> found;
    for (engine::Node* n : ActiveNodes(true)) {
        auto* button = n->GetComponent<engine::Button>();
        if (!button || !button->isActiveAndEnabled()) continue;
        if (button->IsBoundTo(handler)) found.push_back(button);
        if (others)
            for (const auto& b : button->onClick.bindings()) others->insert(b.handler);
    }
    return found;
}

// Looks at active nodes whether or not they are visible, unlike the searches for texts and
// buttons; where receives the path of the first one found.
bool HasComponent(const std::string& type, std::string* where) {
    for (engine::Node* n : ActiveNodes(false)) {
        auto types = ComponentTypes(n);
        if (std::find(types.begin(), types.end(), type) != types.end()) {
            if (where) *where = NodePath(n);
            return true;
        }
    }
    return false;
}

// Passing through a set removes duplicates and sorts the names.
std::vector<std::string> ActiveComponentTypes() {
    std::set<std::string> types;
    for (engine::Node* n : ActiveNodes(false))
        for (auto& t : ComponentTypes(n)) types.insert(t);
    return {types.begin(), types.end()};
}

// One line; 0 to go on, else the exit code.
int Execute(const DriveLine& line) {
    engine::Engine& engine = engine::Engine::Get();
    // The meaning of these numbers depends on the operation: two points for a drag, a point and an
    // amount for the wheel, seconds for the clock.
    const auto& v = line.numbers;
    switch (line.op) {
        case DriveOp::Frames:
            RunFrames(line.count);
            return 0;
        case DriveOp::Tap:
            Tap({v[0], v[1]});
            return 0;
        case DriveOp::Drag:
            Drag({v[0], v[1]}, {v[2], v[3]}, line.count);
            return 0;
        case DriveOp::TapHandler: {
            std::set<std::string> others;
            auto buttons = ButtonsBoundTo(line.name, &others);
            // The count is the button's position starting from 1: a count of 2 needs at least two
            // matches and taps the one at index 1.
            if (buttons.size() < static_cast<size_t>(line.count))
                return Failed(line, std::to_string(buttons.size()) + " active, visible button(s) bound to " +
                                        line.name + "; the visible buttons are bound to " +
                                        Joined({others.begin(), others.end()}));
            Tap(Centre(buttons[static_cast<size_t>(line.count - 1)]->node()));
            return 0;
        }
        case DriveOp::TapText: {
            engine::Node* node = Topmost([&](engine::Node* n) {
                const std::string* t = ShownText(n);
                return t && *t == line.name;
            });
            if (!node)
                return Failed(line, "no visible node shows it; the texts shown: " + Joined(VisibleTexts()));
            Tap(Centre(node));
            return 0;
        }
        case DriveOp::TapNode:
        case DriveOp::DragFromNode: {
            engine::Node* node = Topmost([&](engine::Node* n) { return n->name() == line.name; });
            if (!node) {
                // A second search that includes hidden nodes, made only to tell a node that exists
                // but cannot be tapped from a misspelt name.
                engine::Node* hidden = engine.scenes().FindNode(line.name);
                return Failed(line, hidden ? "the node " + NodePath(hidden) + " is not active and visible"
                                           : "no node is named " + line.name);
            }
            // Fixed before the press, so the finger does not follow a node that moves. For a drag
            // the numbers are an offset: from (300, 600) with (0, -200) it ends at (300, 400),
            // whereas the plain drag line gives its end point directly.
            const engine::Vec2 centre = Centre(node);
            if (line.op == DriveOp::TapNode)
                Tap(centre);
            else
                Drag(centre, centre + engine::Vec2{v[0], v[1]}, line.count);
            return 0;
        }
        case DriveOp::DragHint: {
            const auto drag = HintDragOnScreen();
            if (!drag) return Failed(line, "no level with a hint line is being played");
            Drag(drag->from, drag->to, 10);
            return 0;
        }
        case DriveOp::Wheel: {
            engine::EventSystem* events = engine::EventSystem::current();
            if (!events || !events->Scroll({v[0], v[1]}, v[2])) return Failed(line, "nothing there scrolls");
            RunFrames(1);
            return 0;
        }
        case DriveOp::KeyBack:
            engine::EventSystem::Back();
            RunFrames(1);
            return 0;
        case DriveOp::KeyF11:
            RunFrames(1);  // full screen: there is no window to change
            return 0;
        case DriveOp::KeyCtrl:
            // The last character is the key and a longer name sets the second argument. A key
            // without an edit command still takes its frame.
            if (auto c = engine::EventSystem::EditCommandOfKey(line.name.back(), line.name.size() > 1))
                engine::EventSystem::Edit(*c);
            RunFrames(1);
            return 0;
        case DriveOp::HostPause:
        case DriveOp::HostResume:
            HostPaused(line.op == DriveOp::HostPause);
            RunFrames(1);
            return 0;
        case DriveOp::Ads:
            SetAds(line.name);
            return 0;
        case DriveOp::WaitNetwork:
            return WaitForNetwork() ? 0 : Failed(line, "requests were still unanswered after 20 s");
        case DriveOp::Clock:
            // Offsets add up over several lines. Rounding matters because 0.7 as a float is
            // slightly less than 0.7, and truncation would give 699 ms where 700 is meant. No
            // frame runs here, so the game notices at its next step.
            gClock.offsetMs += static_cast<int64_t>(std::llround(static_cast<double>(v[0]) * 1000));
            return 0;
        case DriveOp::ProfileSet:
            return Failed(line, "profile-set comes before the first frame");  // the parser keeps it there
        case DriveOp::Shot: {
            const engine::Camera& cam = engine.camera();
            // Draws the current state into memory at the camera's screen size, without running a
            // frame, so taking a picture does not shift the timing of later lines.
            engine::SoftwareCanvas canvas(cam.screenWidth, cam.screenHeight);
            if (canvas.ok()) {
                engine::Renderer renderer(canvas.renderer());
                renderer.RenderFrame();
                if (canvas.SavePng(line.name)) return 0;
            }
            return Failed(line, "the picture could not be written to " + line.name);
        }
        case DriveOp::ExpectScene: {
            const std::string scene = engine.scenes().active() ? engine.scenes().active()->name() : "";
            return scene == line.name ? 0 : Failed(line, "the scene is " + (scene.empty() ? "none" : scene));
        }
        case DriveOp::ExpectComponent:
            return HasComponent(line.name, nullptr) ? 0
                                                    : Failed(line, "no active node has one; active types: " +
                                                                       Joined(ActiveComponentTypes(), 80));
        case DriveOp::ExpectNoComponent: {
            std::string where;
            return HasComponent(line.name, &where) ? Failed(line, "one is on " + where) : 0;
        }
        case DriveOp::ExpectText:
        case DriveOp::ExpectNoText: {
            engine::Node* node = Topmost([&](engine::Node* n) {
                const std::string* t = ShownText(n);
                return t && *t == line.name;
            });
            if (line.op == DriveOp::ExpectText && !node)
                return Failed(line, "not shown; the texts shown: " + Joined(VisibleTexts()));
            if (line.op == DriveOp::ExpectNoText && node) return Failed(line, "shown by " + NodePath(node));
            return 0;
        }
        case DriveOp::ExpectProfile: {
            // Checks the stored text, so a change the game has not saved yet does not show once a
            // profile is stored. The token is removed here too, and a check on it reports nothing
            // there.
            Json profile = ProfileJson();
            Json found;
            try {
                const Json::json_pointer pointer(line.name);
                if (!profile.contains(pointer))
                    return Failed(line, "the profile has nothing at " + line.name);
                found = profile[pointer];
            } catch (const Json::exception& e) {
                return Failed(line, std::string("not a usable JSON pointer: ") + e.what());
            }
            return CompareJson(found, line.compare, line.value)
                       ? 0
                       : Failed(line, "the profile holds " + found.dump());
        }
        case DriveOp::PrintTree:
            for (engine::Node* n : ActiveNodes(true)) std::printf("%s\n", NodeJson(n).c_str());
            return 0;
        case DriveOp::PrintProfile:
            std::printf("%s\n", ProfileJson().dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
            return 0;
        case DriveOp::CheckLayout: {
            // All findings go into one failure, so a single run shows every fault on the screen.
            const std::vector<std::string> found = LayoutFindings();
            if (found.empty()) return 0;
            std::string list = std::to_string(found.size()) + " layout fault(s):";
            for (const std::string& f : found) list += "\n  " + f;
            return Failed(line, list);
        }
    }
    return 0;
}

// Only an unbroken run of these lines at the top of the script counts as set-up; a later clock or
// ads line is executed in its turn.
bool IsSetup(const DriveLine& line) {
    return line.op == DriveOp::ProfileSet || line.op == DriveOp::Clock || line.op == DriveOp::Ads;
}

// A path of "-" reads standard input to its end. An empty script is a valid result; nullopt means
// the reading failed.
std::optional<std::string> ReadScript(const std::string& path) {
    if (path != "-") return engine::Paths::ReadFile(path);
    std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (std::cin.bad()) return std::nullopt;
    return text;
}

int RunDrive(const Args& args) {
    DriveScript script;
    size_t first = 0;
    // A negative code means the game is ready; zero or more is an exit code to hand back.
    if (int code = StartDrive(args, script, first); code >= 0) return code;
    return RunDriveScript(script, first);
}

}  // namespace

// Returns -1 when the scene is loaded, 2 for a bad script or argument and 1 when the scene fails
// to load. The outputs are written only on success; firstLine is then the first line after the
// set-up ones.
int StartDrive(const Args& args, DriveScript& parsed, size_t& firstLine) {
    const Command* self = FindCommand("drive");
    const std::string path = Positionals(*self, args).front();
    auto text = ReadScript(path);
    if (!text) return Usage("cannot read the script " + path);
    std::string why;
    auto script = ParseDriveScript(*text, why);
    if (!script) return Usage(why);

    // Headless: no display, no sound device; the clock runs with the frames.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The final 0 leaves a value already in the environment alone, so a caller can still choose
    // another driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    gFrames = 0;
    gClock.offsetMs = 0;
    // Installed ahead of Bootstrap so that start-up code asking for the time gets the fixed clock
    // as well.
    Service<ClockPort>::Install(&gClock);

    // The set-up lines before the first frame: the profile is edited before the game reads it.
    size_t first = 0;
    // Ads lines wait until the game is booted and the overlay installed. The pointers refer into
    // script->lines, which must stay unchanged until they have been executed.
    std::vector<const DriveLine*> ads;
    for (; first < script->lines.size() && IsSetup(script->lines[first]); ++first) {
        const DriveLine& line = script->lines[first];
        if (line.op == DriveOp::ProfileSet) {
            if (std::string error = SetProfileField(line); !error.empty())
                return Usage(Where(line) + ": " + error);
        } else if (line.op == DriveOp::Clock) {
            // Needs no booted game, as it only adds to the offset, and it cannot fail.
            Execute(line);
        } else {
            ads.push_back(&line);
        }
    }

    Bootstrap();
    // Every line is checked before the first one runs, and after Bootstrap has registered the
    // types. Otherwise a misspelt name in an expect-no-component line would pass, since no node
    // could ever have it.
    for (const DriveLine& line : script->lines) {
        const bool typed = line.op == DriveOp::ExpectComponent || line.op == DriveOp::ExpectNoComponent;
        if (typed && !engine::ComponentRegistry::Get().Find(line.name))
            return Usage(Where(line) + ": no component type is named " + line.name);
    }
    int level = 1;
    if (!PlayLevelFlag(args, level, why)) return Usage(why);
    // An explicit --scene wins; without it --level goes straight to the play scene, and with
    // neither the game opens as usual.
    const std::string scene =
        FlagValue(args, "--scene", HasFlag(args, "--level") ? PlayScene() : StartScene());
    if (std::string error = SceneNameError(scene); !error.empty()) return Usage(error);

    engine::EventSystem::Ensure();
    InstallDefaultBack();
    StartTitleShell();
    // Ads show on screen (a script sees and screenshots them) and end with their countdown.
    InstallAdOverlay(false);
    for (const DriveLine* line : ads) Execute(*line);
    StartLifecycle();
    // Set before the scene loads, because the play scene opens the level chosen at that moment.
    SetPlayLevel(level);
    if (!engine::Engine::Get().scenes().LoadSceneNow(scene)) {
        std::fprintf(stderr, "vorbel drive: the scene %s could not be loaded\n", scene.c_str());
        return 1;
    }
    parsed = std::move(*script);
    firstLine = first;
    return -1;
}

namespace {

// Runs during static initialisation, which puts the command in the table before main looks it up.
const bool registered = RegisterCommand({"drive",
                                         "run the game headless from a script of taps and checks",
                                         "vorbel drive SCRIPT|- [--scene NAME] [--level N]",
                                         {{"--scene", true}, {"--level", true}},
                                         1,
                                         &RunDrive});

}  // namespace

// Stops at the first line that fails and returns its code; lines after it are not run.
int RunDriveScript(const DriveScript& script, size_t firstLine) {
    for (size_t i = firstLine; i < script.lines.size(); ++i)
        if (int code = Execute(script.lines[i])) return code;
    std::fflush(stdout);
    return 0;
}

// The caller keeps next between calls. While waiting it stays on the same line, so the next call
// checks the network again, and exitCode is set only together with Done. There is no time limit
// here, so giving up is left to the caller. onLine is told of each finished line, a failing one
// included.
DriveStep StepDriveScript(const DriveScript& script, size_t& next, int& exitCode,
                          const std::function<void(const DriveLine&, int)>& onLine) {
    for (; next < script.lines.size(); ++next) {
        const DriveLine& line = script.lines[next];
        if (line.op == DriveOp::WaitNetwork) {
            // The answers arrive while the caller's loop gives the browser its turn.
            engine::TaskQueue& queue = engine::TaskQueue::Main();
            // Repeated until nothing is left, since handling one answer may queue more work.
            while (queue.Drain() > 0) {
            }
            if (engine::net::HttpClient::Shared().InFlight() > 0 || queue.Pending() > 0)
                return DriveStep::WaitingForNetwork;
            if (onLine) onLine(line, 0);
            continue;
        }
        const int code = Execute(line);
        if (onLine) onLine(line, code);
        if (code) {
            exitCode = code;
            return DriveStep::Done;
        }
    }
    std::fflush(stdout);
    exitCode = 0;
    return DriveStep::Done;
}

}  // namespace vorbel::app
