// The program's names reach the engine only through its settings.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/scene/Template.h"

namespace {

// Points two environment variables at a per-process temporary folder, applies three settings in
// turn, and compares the data folder and template prefix the engine then reports. Environment,
// settings and data folder are shared by the whole process, so the test saves them first and puts
// them back at the end.
TEST(SettingsTest, TheDataFolderAndTemplatePrefixFollowTheProgramsNames) {
    const std::string tmp =
        std::filesystem::temp_directory_path() / ("engine-settings-" + std::to_string(::getpid()));
    const std::string savedDir = engine::Paths::DataDir();
    const engine::Settings saved = engine::Settings::Get();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset variable and an empty one are both saved as "", and both are restored by unsetting.
    const std::string savedXdg = xdg ? xdg : "";
    ::setenv("XDG_DATA_HOME", (tmp + "/xdg").c_str(), 1);
    ::setenv("SOME_APP_DATA", (tmp + "/named").c_str(), 1);

    // A named variable that is set gives the whole path, so "app" is not appended in the second
    // case. The third names an unset one and falls back to XDG_DATA_HOME plus the folder name.
    struct Case {
        const char* variable;
        const char* folder;
        std::string expected;
    } cases[] = {
        {"", "engine", tmp + "/xdg/engine"},  // no variable named: none is read
        {"SOME_APP_DATA", "app", tmp + "/named"},
        {"UNSET_APP_DATA", "app", tmp + "/xdg/app"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        engine::Settings s;
        s.dataDirVariable = c.variable;
        s.dataFolderName = c.folder;
        s.assetPrefix = "App/";
        engine::Settings::Use(s);
        engine::Paths::SetDataDir("");  // forget the folder chosen before
        EXPECT_EQ(engine::Paths::DataDir(), c.expected);
        EXPECT_EQ(engine::TemplateLibrary::Get().prefix(), "App/");
    }

    ::unsetenv("SOME_APP_DATA");
    if (savedXdg.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    engine::Settings::Use(saved);
    engine::Paths::SetDataDir(savedDir);
    std::filesystem::remove_all(tmp);
}

}  // namespace
