/*
 * Turns the text of a drive script into checked DriveLine records and compares JSON values for its
 * expectations. ParseDriveScript cuts the comment from each line, trims it, skips it if blank and
 * hands the rest to ParseLine, which picks the operation from the first word and checks the
 * arguments through the small Parse helpers. An error is a non-empty string that travels back up
 * and ends the parse with no script at all. Nothing is executed here; the one rule that spans
 * lines is where profile-set may stand.
 */
#include "app/DriveScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vorbel::app {
namespace {

using Json = nlohmann::ordered_json;

// Frames one line may run: a day of play.
constexpr long kMaxFrames = 60L * 60 * 60 * 24;
// Bounds whatever ParseFloat reads, so it limits the seconds of `clock` and the steps of `wheel`
// as well as coordinates. For `seconds` the frame limit is tighter: 86400 s.
constexpr float kMaxCoordinate = 100000;

// Only a "#" that opens a word cuts the line: "tap-text a#b" stays whole, while "tap-text Item #3"
// becomes "tap-text Item ". The space left behind goes in Trim.
std::string StripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// Also drops the "\r" that getline leaves on scripts with CRLF line ends.
std::string Trim(const std::string& s) {
    const char* space = " \t\r\n";
    size_t a = s.find_first_not_of(space);
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(space) - a + 1);
}

// The text after the first n words.
std::string RestAfter(const std::string& line, int n) {
    // Each round skips the blanks before a word and then the word itself. For "expect-profile /a
    // == 5" and n = 3 the position ends just after "==", leaving "5". The spacing inside the rest
    // is kept, which rejoining the split words would lose.
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    return Trim(line.substr(at));
}

// Takes the whole string or nothing: "12px", "nan" and "inf" fail, and out is left untouched on
// failure.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno only on a range error and never clears it, so an old ERANGE would reject a
    // good number.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
    out = static_cast<float>(v);
    return true;
}

// The range is checked while the value is still a long, so the bounds passed in must fit an int
// for the cast to be lossless; kMaxFrames is 5184000.
bool ParseCount(const std::string& s, long lo, long hi, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// The false turns off exceptions, so text that is not JSON comes back as discarded and is kept as
// a plain string. 12 gives a number, "12" in quotes a string, and bare abc the string abc.
Json ParseValue(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    return j.is_discarded() ? Json(text) : j;
}

bool ParseCompare(const std::string& s, CompareOp& out) {
    static const std::pair<const char*, CompareOp> kOps[] = {
        {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual}, {">=", CompareOp::GreaterEqual},
        {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {"<", CompareOp::Less}};
    for (const auto& [name, op] : kOps)
        if (s == name) {
            out = op;
            return true;
        }
    return false;
}

// Reads one non-empty line into out; "" when fine, else what is wrong with it.
std::string ParseLine(const std::string& text, DriveLine& out) {
    // The text must hold at least one word, since w[0] is read without a check. out may be partly
    // filled when an error is returned; the caller then drops it.
    std::vector<std::string> w;
    {
        std::istringstream words(text);
        for (std::string word; words >> word;) w.push_back(word);
    }
    const std::string& cmd = w[0];
    const size_t args = w.size() - 1;
    // Reads w without a bounds check, so callers test args first and rely on && to stop there.
    auto numbers = [&](size_t from, size_t n) {
        for (size_t i = from; i < from + n; ++i) {
            float v = 0;
            if (!ParseFloat(w[i], v)) return false;
            out.numbers.push_back(v);
        }
        return true;
    };
    // `at` is an index into w, where the command is word 0, so w[at] exists exactly when args >=
    // at. A missing count takes the fallback; one that is given must be at least 1.
    auto optionalFrames = [&](size_t at, int fallback) {
        out.count = fallback;
        return args < at || ParseCount(w[at], 1, kMaxFrames, out.count);
    };
    // Takes the rest from the original line rather than from w, so runs of spaces inside the text
    // survive.
    auto restText = [&](DriveOp op) -> std::string {
        out.op = op;
        out.name = RestAfter(text, 1);
        return out.name.empty() ? cmd + " needs a text" : "";
    };
    // Exactly one word is accepted, so a name containing a space is refused.
    auto oneName = [&](DriveOp op, const char* what) -> std::string {
        out.op = op;
        if (args != 1) return cmd + " needs " + what;
        out.name = w[1];
        return {};
    };
    auto bare = [&](DriveOp op) -> std::string {
        out.op = op;
        return args == 0 ? "" : cmd + " takes nothing more";
    };

    if (cmd == "frames") {
        out.op = DriveOp::Frames;
        if (args != 1 || !ParseCount(w[1], 0, kMaxFrames, out.count))
            return "frames needs a whole number N >= 0";
        return {};
    }
    // Stored as a Frames line with the time rounded to the nearest frame: 0.5 s gives 30 frames,
    // 0.01 s gives 1 and 0.001 s gives 0.
    if (cmd == "seconds") {
        out.op = DriveOp::Frames;
        float s = 0;
        if (args != 1 || !ParseFloat(w[1], s) || s < 0 || s * 60 > kMaxFrames) return "seconds needs S >= 0";
        out.count = static_cast<int>(std::lround(s * 60));
        return {};
    }
    if (cmd == "tap") {
        out.op = DriveOp::Tap;
        return args == 2 && numbers(1, 2) ? "" : "tap needs X Y";
    }
    if (cmd == "drag") {
        out.op = DriveOp::Drag;
        return (args == 4 || args == 5) && numbers(1, 4) && optionalFrames(5, 10)
                   ? ""
                   : "drag needs X1 Y1 X2 Y2 [FRAMES]";
    }
    if (cmd == "tap-handler") {
        out.op = DriveOp::TapHandler;
        out.count = 1;
        if ((args != 1 && args != 2) || (args == 2 && !ParseCount(w[2], 1, 100000, out.count)))
            return "tap-handler needs NAME [K], K from 1";
        out.name = w[1];
        return {};
    }
    if (cmd == "tap-text") return restText(DriveOp::TapText);
    if (cmd == "tap-node") return oneName(DriveOp::TapNode, "a node NAME");
    if (cmd == "drag-from-node") {
        out.op = DriveOp::DragFromNode;
        if (args != 3 && args != 4) return "drag-from-node needs NAME DX DY [FRAMES]";
        out.name = w[1];
        return numbers(2, 2) && optionalFrames(4, 10) ? "" : "drag-from-node needs NAME DX DY [FRAMES]";
    }
    if (cmd == "drag-hint") return bare(DriveOp::DragHint);
    if (cmd == "wheel") {
        out.op = DriveOp::Wheel;
        return args == 3 && numbers(1, 3) ? "" : "wheel needs X Y STEPS";
    }
    if (cmd == "key") {
        if (args == 1 && (w[1] == "ctrl+z" || w[1] == "ctrl+shift+z" || w[1] == "ctrl+y")) {
            out.op = DriveOp::KeyCtrl;
            // Drops the five characters of "ctrl+", leaving "z", "shift+z" or "y".
            out.name = w[1].substr(5);
            return {};
        }
        out.op = args == 1 && w[1] == "f11" ? DriveOp::KeyF11 : DriveOp::KeyBack;
        return args == 1 && (w[1] == "back" || w[1] == "f11")
                   ? ""
                   : "key needs back, f11, ctrl+z, ctrl+shift+z or ctrl+y";
    }
    if (cmd == "host-pause") return bare(DriveOp::HostPause);
    if (cmd == "host-resume") return bare(DriveOp::HostResume);
    if (cmd == "wait-network") return bare(DriveOp::WaitNetwork);
    if (cmd == "ads") {
        out.op = DriveOp::Ads;
        if (args != 1 || (w[1] != "ready" && w[1] != "none" && w[1] != "skip"))
            return "ads needs ready, none or skip";
        out.name = w[1];
        return {};
    }
    if (cmd == "clock") {
        out.op = DriveOp::Clock;
        float s = 0;
        // The sign is cut off before parsing, and the s < 0 test then refuses "+-5", so the clock
        // can only be moved forward.
        if (args != 1 || w[1][0] != '+' || !ParseFloat(w[1].substr(1), s) || s < 0)
            return "clock needs +SECONDS";
        out.numbers.push_back(s);
        return {};
    }
    if (cmd == "profile-set" || cmd == "expect-profile") {
        const bool set = cmd == "profile-set";
        out.op = set ? DriveOp::ProfileSet : DriveOp::ExpectProfile;
        const size_t need = set ? 2 : 3;
        const std::string usage =
            set ? "profile-set needs POINTER VALUE" : "expect-profile needs POINTER OP VALUE";
        // The count is tested first because w[1], and for expect-profile w[2], are read below.
        if (args < need || w[1][0] != '/') return usage;
        out.name = w[1];
        if (!set && !ParseCompare(w[2], out.compare)) return "expect-profile: OP is one of == != >= <= > <";
        out.value = ParseValue(RestAfter(text, set ? 2 : 3));
        // profile-set leaves compare at its default Equal, so it never counts as an ordering and
        // may store any kind of value. An ordering against a non-number is refused here because
        // CompareJson would answer false for it every time.
        const bool ordering = out.compare != CompareOp::Equal && out.compare != CompareOp::NotEqual;
        if (ordering && !out.value.is_number()) return "expect-profile: " + w[2] + " needs a number";
        return {};
    }
    if (cmd == "shot") return oneName(DriveOp::Shot, "FILE.png");
    if (cmd == "expect-scene") return oneName(DriveOp::ExpectScene, "a scene NAME");
    if (cmd == "expect-component") return oneName(DriveOp::ExpectComponent, "a component TYPE");
    if (cmd == "expect-no-component") return oneName(DriveOp::ExpectNoComponent, "a component TYPE");
    if (cmd == "expect-text") return restText(DriveOp::ExpectText);
    if (cmd == "expect-no-text") return restText(DriveOp::ExpectNoText);
    if (cmd == "print-tree") return bare(DriveOp::PrintTree);
    if (cmd == "print-profile") return bare(DriveOp::PrintProfile);
    if (cmd == "check-layout") return bare(DriveOp::CheckLayout);
    return "unknown command " + cmd;
}

}  // namespace

// Stops at the first malformed line and reports only that one in why; why is not touched on
// success.
std::optional<DriveScript> ParseDriveScript(const std::string& text, std::string& why) {
    DriveScript script;
    std::istringstream in(text);
    int number = 0;
    bool framesRun = false;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the script file.
        ++number;
        DriveLine line;
        line.number = number;
        line.text = Trim(StripComment(raw));
        if (line.text.empty()) continue;
        if (std::string error = ParseLine(line.text, line); !error.empty()) {
            why = "line " + std::to_string(number) + ": " + line.text + ": " + error;
            return std::nullopt;
        }
        // The stored profile is read once at start: it can only be edited before that.
        const bool setup =
            line.op == DriveOp::ProfileSet || line.op == DriveOp::Ads || line.op == DriveOp::Clock;
        if (line.op == DriveOp::ProfileSet && framesRun) {
            why = "line " + std::to_string(number) + ": " + line.text +
                  ": profile-set comes before the first frame";
            return std::nullopt;
        }
        // Any line other than profile-set, ads and clock closes the set-up part, even one that
        // runs no frames, such as `frames 0` or print-profile. ads and clock stay allowed after
        // that point.
        if (!setup) framesRun = true;
        script.lines.push_back(std::move(line));
    }
    return script;
}

bool CompareJson(const nlohmann::ordered_json& found, CompareOp op, const nlohmann::ordered_json& expected) {
    // Two numbers are compared as doubles, so a stored 1 equals an expected 1.0. The switch
    // returns for each operator; the code below it serves pairs where at least one side is not a
    // number.
    if (found.is_number() && expected.is_number()) {
        const double a = found.get<double>(), b = expected.get<double>();
        switch (op) {
            case CompareOp::Equal:
                return a == b;
            case CompareOp::NotEqual:
                return a != b;
            case CompareOp::GreaterEqual:
                return a >= b;
            case CompareOp::LessEqual:
                return a <= b;
            case CompareOp::Greater:
                return a > b;
            case CompareOp::Less:
                return a < b;
        }
    }
    if (op == CompareOp::Equal) return found == expected;
    if (op == CompareOp::NotEqual) return found != expected;
    // An ordering between values that are not both numbers does not hold, whichever way it points.
    return false;
}

}  // namespace vorbel::app
