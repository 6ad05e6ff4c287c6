// `vorbel solve (--level N | --content FILE | --all [--write FILE]) [--threads T]`: finds a
// winning drag with the game's own headless play and prints it with its hint line.
// `--difficulty` measures instead how hard the level is from its hint drag, and with
// --all writes the difficulty table. Exit code 1 when a level is unsolvable (or, measuring,
// its hint loses or the curve breaks its rules), 2 on bad arguments or an unplayable level.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Command.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/Template.h"
#include "game/data/ConfigJson.h"
#include "game/data/ConfigMan.h"
#include "tools/solver/DifficultyTable.h"
#include "tools/solver/Solver.h"

namespace vorbel::app {
namespace {

using solver::LevelSource;
using solver::ShotRunner;
using solver::SolveOptions;
using solver::SolveReport;

int Usage(const std::string& why) {
    return UsageError("solve", why);
}

// Cuts the bare array out of a written config, so hint lines print just as the level table stores
// them. The key with its quotes and colon is 12 characters, and the 13th one dropped is the
// closing brace: in {"id":7,"hintLines":[]} the key is at 8 of 23 characters, which leaves 23 - 8
// - 13 = 2, the "[]". This holds only while WriteLevelConfig puts hintLines last and no space
// after the colon.
std::string HintJson(const LevelConfig& c) {
    std::string full = WriteLevelConfig(c);  // {"id":..,"hintLines":[..]}
    auto at = full.find("\"hintLines\":");
    return full.substr(at + 12, full.size() - at - 13);
}

// The caller passes what as a finished JSON member, such as "level":3, and it is spliced in
// without quoting or escaping.
std::string ReportJson(const std::string& what, const SolveReport& r) {
    char head[256];
    if (!r.solution) {
        std::snprintf(head, sizeof(head), "{%s,\"result\":\"unsolvable\",\"shots\":%lld,\"seconds\":%.2f}",
                      what.c_str(), static_cast<long long>(r.shots), r.seconds);
        return head;
    }
    const auto& s = *r.solution;
    // The format stops right after the hintLines key; HintJson supplies the array and the return
    // line closes the object.
    std::snprintf(head, sizeof(head),
                  "{%s,\"result\":\"solved\",\"drag\":[%d,%d],\"margin\":%d,\"neighbours\":%d,"
                  "\"flight_seconds\":%.3f,\"shots\":%lld,\"seconds\":%.2f,\"hintLines\":",
                  what.c_str(), s.drag.x, s.drag.y, s.margin, s.neighbours, s.flightSeconds,
                  static_cast<long long>(r.shots), r.seconds);
    LevelConfig c;
    c.hintLines = s.hintLines;
    return head + HintJson(c) + "}";
}

// An empty result means the level could not be opened, with the reason in error. A report without
// a solution means the search ran and found nothing. Callers turn the first into exit code 2 and
// the second into 1.
std::optional<SolveReport> SolveOne(const LevelSource& source, const SolveOptions& options,
                                    std::string* error) {
    auto runner = ShotRunner::Open(source, error);
    if (!runner) return std::nullopt;
    return solver::Solve(*runner, options);
}

// Whether level n is listed in the level table: the play scene takes the template by the
// table entry's id, so an unlisted level would play the last listed one.
bool Listed(int level, std::string* error) {
    ConfigMan::Instance().Reload();
    if (ConfigMan::Instance().GetMaxLevel() >= level) return true;
    *error = "level " + std::to_string(level) + " is not listed in " + ConfigMan::LEVEL_CONFIG +
             ": add {\"id\": " + std::to_string(level) + ", \"hintLines\": []}";
    return false;
}

std::string DifficultyJson(const std::string& what, const solver::DifficultyRow& row) {
    const solver::Difficulty& d = row.difficulty;
    char line[256];
    std::snprintf(line, sizeof(line),
                  "{%s,\"hint_drag\":[%d,%d],\"drags\":%d,\"wins\":%d,\"share\":%.4f,\"score\":%.2f,"
                  "\"radius\":%d,\"radius_capped\":%s}",
                  what.c_str(), row.hint.x, row.hint.y, d.drags, d.wins, d.Share(), d.Score(), d.radius,
                  d.capped ? "true" : "false");
    return line;
}

// The level's hint drag: the first point of its hint line in the level table, or for a
// level not yet solved (or level content), the drag the solver finds.
std::optional<solver::DifficultyRow> Measure(const LevelSource& source, const SolveOptions& options,
                                             std::string* error) {
    auto runner = ShotRunner::Open(source, error);
    if (!runner) return std::nullopt;
    solver::DifficultyRow row;
    row.level = source.level;
    const LevelConfig* entry = nullptr;
    // Level content and a template from a file play in slot 1 without being that level, so the
    // table's hint line must not be used for them.
    if (source.content.empty() && source.templateText.empty()) {
        ConfigMan::Instance().Reload();
        const auto& table = ConfigMan::Instance().levelConfigs;
        // Level 1 is entry 0, so the level must be at least 1, which both callers see to. The
        // entry points into ConfigMan's own table: do not reload between here and its last use.
        if (source.level <= static_cast<int>(table.size()))
            entry = &table[static_cast<size_t>(source.level - 1)];
    }
    if (entry && !entry->hintLines.empty()) {
        // Hint points are absolute, while a drag is measured from the runner's mark: a first point
        // of (120, 300) with the mark at (100, 340) gives the drag (20, -40).
        row.hint = {entry->hintLines.front().x - runner->mark().x,
                    entry->hintLines.front().y - runner->mark().y};
    } else {
        SolveReport r = solver::Solve(*runner, options);
        if (!r.solution) {
            *error = "the level is unsolvable";
            return std::nullopt;
        }
        row.hint = r.solution->drag;
    }
    row.difficulty = solver::MeasureDifficulty(*runner, row.hint, {options.threads});
    return row;
}

// Measures levels 1 to count in order, printing a line for each. A level that cannot be measured
// ends the run with 2 before the output file is opened, so an existing table stays as it was.
int MeasureAll(const SolveOptions& options, int count, const std::string& writePath) {
    std::vector<solver::DifficultyRow> rows;
    int losing = 0;
    for (int level = 1; level <= count; ++level) {
        std::string error;
        auto row = Measure(LevelSource::BuiltIn(level), options, &error);
        if (!row) {
            std::fprintf(stderr, "vorbel solve: level %d: %s\n", level, error.c_str());
            return 2;
        }
        // A negative radius marks a hint drag that loses. The row is still printed and kept, and
        // the loss only shows in the exit code.
        if (row->difficulty.radius < 0) ++losing;
        std::printf("%s\n", DifficultyJson("\"level\":" + std::to_string(level), *row).c_str());
        // Flushed for each level, so a long run shows its progress through a pipe too.
        std::fflush(stdout);
        rows.push_back(*row);
    }
    // The curve is judged over all the levels together, so this has to wait until the rows are
    // complete.
    const auto faults = solver::CurveFaults(rows);
    for (const std::string& f : faults)
        std::fprintf(stderr, "vorbel solve: the difficulty curve: %s\n", f.c_str());
    // The table is written even when hints lose or the curve has faults; the exit code is then
    // still 1.
    if (!writePath.empty()) {
        std::ofstream out(writePath, std::ios::binary | std::ios::trunc);
        // The flush forces buffered text out, so a full disk is noticed here and not after success
        // was reported.
        if (!(out << solver::WriteDifficultyTable(rows)) || !out.flush()) {
            std::fprintf(stderr, "vorbel solve: cannot write %s\n", writePath.c_str());
            return 2;
        }
    }
    return losing > 0 || !faults.empty() ? 1 : 0;
}

int SolveAll(const SolveOptions& options, const std::string& writePath, bool difficulty) {
    ConfigMan::Instance().Reload();
    // A copy: the solved hint lines go into it and then into the output file, while ConfigMan's
    // table keeps its own, even through the reload in Listed.
    std::vector<LevelConfig> table = ConfigMan::Instance().levelConfigs;
    int count = 0;
    // Counts templates without a break from 1, so the first missing number ends the list: with
    // levels 1, 2 and 4 the count is 2.
    while (engine::TemplateLibrary::Get().Exists("Prefabs/Levels/Level " + std::to_string(count + 1)))
        ++count;
    if (count == 0) return Usage("no built-in levels found");
    // Every level must be listed (the table lists levels from 1 on, so the last one says it).
    if (std::string error; !Listed(count, &error)) {
        std::fprintf(stderr, "vorbel solve: %s\n", error.c_str());
        return 2;
    }
    if (difficulty) return MeasureAll(options, count, writePath);
    // Gives each level an entry, so that indexing by level - 1 below stays in range: 3 entries and
    // 5 levels add ids 4 and 5 with no hint lines.
    if (static_cast<int>(table.size()) < count)
        for (int id = static_cast<int>(table.size()) + 1; id <= count; ++id)
            table.push_back(LevelConfig{id, {}});
    int unsolved = 0;
    int64_t shots = 0;
    double seconds = 0;
    for (int level = 1; level <= count; ++level) {
        std::string error;
        auto r = SolveOne(LevelSource::BuiltIn(level), options, &error);
        if (!r) {
            std::fprintf(stderr, "vorbel solve: %s\n", error.c_str());
            return 2;
        }
        shots += r->shots;
        seconds += r->seconds;
        std::printf("%s\n", ReportJson("\"level\":" + std::to_string(level), *r).c_str());
        std::fflush(stdout);
        // An unsolvable level keeps the hint line it had in the table.
        if (r->solution)
            table[static_cast<size_t>(level - 1)].hintLines = r->solution->hintLines;
        else
            ++unsolved;
    }
    // The rate divides by the threads as well as the summed seconds: 12000 shots in 4 seconds on 8
    // threads give 375. With no measured time it is 0, which avoids a division by zero.
    std::printf(
        "{\"levels\":%d,\"unsolvable\":%d,\"shots\":%lld,\"seconds\":%.2f,\"threads\":%d,"
        "\"shots_per_second_per_core\":%.0f}\n",
        count, unsolved, static_cast<long long>(shots), seconds, options.threads,
        seconds > 0 ? static_cast<double>(shots) / seconds / options.threads : 0.0);
    if (!writePath.empty()) {
        std::string text = "[\n";
        for (size_t i = 0; i < table.size(); ++i) {
            // Ids are renumbered by position, entries past the last built-in level included, so
            // the order of the table decides them.
            table[i].id = static_cast<int32_t>(i + 1);
            text += "  " + WriteLevelConfig(table[i]) + (i + 1 < table.size() ? ",\n" : "\n");
        }
        text += "]\n";
        std::ofstream out(writePath, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) {
            std::fprintf(stderr, "vorbel solve: cannot write %s\n", writePath.c_str());
            return 2;
        }
    }
    return unsolved > 0 ? 1 : 0;
}

int RunSolve(const Args& args) {
    SolveOptions options;
    // hardware_concurrency may return 0 when the number is unknown; at least one thread is needed.
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (HasFlag(args, "--threads")) {
        options.threads = FlagInt(args, "--threads", 0);
        if (options.threads < 1 || options.threads > 256)
            return Usage("--threads needs a number from 1 to 256");
    }
    // --quick skips the exhaustive last stage: for trying out a layout while designing.
    if (HasFlag(args, "--quick") && options.stages.size() > 1) options.stages.pop_back();
    // An empty sink drops the engine's log messages. It is set before any level is opened, so it
    // covers the whole run.
    if (!HasFlag(args, "--verbose")) engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    // Each flag present adds 1, so --level with --all makes 2 and none of them makes 0; both are
    // refused.
    const int modes = HasFlag(args, "--level") + HasFlag(args, "--content") + HasFlag(args, "--all");
    if (modes != 1) return Usage("give one of --level, --content and --all");
    const bool difficulty = HasFlag(args, "--difficulty");
    // Only this branch reads --write; with the other two modes it has no effect.
    if (HasFlag(args, "--all")) return SolveAll(options, FlagValue(args, "--write"), difficulty);

    LevelSource source;
    std::string what;
    if (HasFlag(args, "--level")) {
        source.level = FlagInt(args, "--level", 0);
        if (source.level < 1) return Usage("--level needs a number from 1");
        what = "\"level\":" + std::to_string(source.level);
    } else {
        const std::string path = FlagValue(args, "--content");
        if (path.empty()) return Usage("--content needs a file");
        auto text = engine::Paths::ReadFile(path);
        if (!text) return Usage("cannot read " + path);
        // Level content (with "elements") plays in the try-play component like the
        // editor's try; a level template plays in the slot of level 1. Nothing is written.
        auto json = nlohmann::json::parse(*text, nullptr, false);
        // Parsing runs with exceptions off: text that is not valid JSON gives a discarded value,
        // for which is_object is false, so it goes on as template text.
        if (json.is_object() && json.contains("elements"))
            source.content = *text;
        else
            source.templateText = *text;
        source.level = 1;
        // Going through a JSON string quotes the path and escapes its backslashes and quotes, as
        // the report lines insert it unchanged.
        what = "\"content\":" + nlohmann::json(path).dump();
    }
    std::string error;
    // A template from a file needs level 1 to be listed, since it plays in that slot. Level
    // content does not go through the table and skips the check.
    if (source.content.empty() && !Listed(source.level, &error)) {
        std::fprintf(stderr, "vorbel solve: %s\n", error.c_str());
        return 2;
    }
    if (difficulty) {
        auto row = Measure(source, options, &error);
        if (!row) {
            std::fprintf(stderr, "vorbel solve: %s\n", error.c_str());
            return 2;
        }
        std::printf("%s\n", DifficultyJson(what, *row).c_str());
        // The same rule as in MeasureAll: a radius of 0 still counts as a winning hint, and only a
        // negative one gives 1.
        return row->difficulty.radius >= 0 ? 0 : 1;
    }
    auto r = SolveOne(source, options, &error);
    if (!r) {
        std::fprintf(stderr, "vorbel solve: %s\n", error.c_str());
        return 2;
    }
    std::printf("%s\n", ReportJson(what, *r).c_str());
    return r->solution ? 0 : 1;
}

// The initializer registers the command during static initialization, before main looks at the
// arguments. Everything here has internal linkage, so no other code refers to this object file;
// linked from a static library, it must be kept explicitly or the command disappears.
const bool registered = RegisterCommand(
    {"solve",
     "find a winning drag for a level and print its hint line",
     "vorbel solve (--level N | --content FILE | --all [--write FILE]) [--difficulty] [--threads T] "
     "[--quick] [--verbose]",
     {{"--level", true},
      {"--content", true},
      {"--all"},
      {"--write", true},
      {"--threads", true},
      {"--quick"},
      {"--difficulty"},
      {"--verbose"}},
     0,
     &RunSolve});

}  // namespace
}  // namespace vorbel::app
