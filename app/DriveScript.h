#pragma once
// The lines of a drive script, read and checked before anything runs, so a malformed
// line stops the script before its first frame.
//
//   frames N | seconds S                      run frames of 1/60 s
//   tap X Y | drag X1 Y1 X2 Y2 [FRAMES]       finger 0, layout pixels of the 720x1280 canvas
//   tap-handler NAME [K] | tap-text TEXT | tap-node NAME
//   drag-from-node NAME DX DY [FRAMES] | drag-hint | wheel X Y STEPS
//   key back|f11|ctrl+z|ctrl+shift+z|ctrl+y | host-pause | host-resume | ads ready|none|skip | clock +SECONDS
//   wait-network                              until every download has been answered
//   profile-set POINTER VALUE                 (before the first frame only)
//   shot FILE.png
//   expect-scene NAME | expect-component TYPE | expect-no-component TYPE
//   expect-text TEXT | expect-no-text TEXT | expect-profile POINTER OP VALUE
//   print-tree | print-profile
//   check-layout                              fails naming the nodes of each fault (DriveLayout.h)
//
// "#" at the start of a word begins a comment. TEXT and VALUE are the rest of the line;
// a VALUE that reads as JSON is that JSON value, any other is a string.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorbel::app {

enum class DriveOp {
    Frames,
    Tap,
    Drag,
    TapHandler,
    TapText,
    TapNode,
    DragFromNode,
    DragHint,
    Wheel,
    KeyBack,
    KeyF11,
    KeyCtrl,  // name: the letter, with "shift+" before it when Shift is held
    HostPause,
    HostResume,
    Ads,
    Clock,
    WaitNetwork,
    ProfileSet,
    Shot,
    ExpectScene,
    ExpectComponent,
    ExpectNoComponent,
    ExpectText,
    ExpectNoText,
    ExpectProfile,
    PrintTree,
    PrintProfile,
    CheckLayout,
};

enum class CompareOp { Equal, NotEqual, GreaterEqual, LessEqual, Greater, Less };

struct DriveLine {
    int number = 0;    // 1-based line of the script
    std::string text;  // the line as written, comment removed
    DriveOp op = DriveOp::Frames;
    std::vector<float> numbers;    // coordinates, offsets, seconds of the clock
    int count = 0;                 // frames to run or move over, K of tap-handler
    std::string name;              // handler, node, text, scene, type, pointer, file, ads mode
    nlohmann::ordered_json value;  // profile-set and expect-profile
    CompareOp compare = CompareOp::Equal;
};

struct DriveScript {
    std::vector<DriveLine> lines;
};

// Reads a whole script. None, with why naming the line, when a line is malformed.
std::optional<DriveScript> ParseDriveScript(const std::string& text, std::string& why);

// Whether a stored value stands in that relation to the expected one (numbers by value,
// other values only for == and !=).
bool CompareJson(const nlohmann::ordered_json& found, CompareOp op, const nlohmann::ordered_json& expected);

}  // namespace vorbel::app
