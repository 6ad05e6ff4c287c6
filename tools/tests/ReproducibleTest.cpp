// Running the tools again gives byte-identical files: the assets are reproducible.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TemplateRefs.h"

namespace vorbel_assets {
namespace {

namespace fs = std::filesystem;

TEST(Reproducible, ToolsWriteTheSameBytesAgain) {
    const fs::path generated = std::string(VORBEL_GENERATED_ASSETS);
    const fs::path scratch = fs::temp_directory_path() / ("vorbel_assets_again_" + std::to_string(getpid()));
    // A failed ASSERT returns before the cleanup at the end, so a folder may be left over; its
    // files would be compared and counted too.
    fs::remove_all(scratch);
    // SDL's dummy video driver lets the tool run without a display.
    std::string art = std::string("SDL_VIDEODRIVER=dummy '") + VORBEL_ARTGEN + "' --config '" +
                      VORBEL_SOURCE_ASSETS + "/Vorbel/Config' --out '" + scratch.string() + "' > /dev/null";
    std::string sound = std::string("'") + VORBEL_SOUNDGEN + "' --out '" + scratch.string() + "' > /dev/null";
    ASSERT_EQ(std::system(art.c_str()), 0);
    ASSERT_EQ(std::system(sound.c_str()), 0);
    // Without this count, a run that wrote no files would pass, as the loop would compare nothing.
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scratch)) {
        if (!entry.is_regular_file()) continue;
        // The path below scratch, such as Vorbel/Sounds/x.wav, also names the file to compare with
        // under the generated root.
        fs::path rel = fs::relative(entry.path(), scratch);
        EXPECT_EQ(readFile(entry.path().string()), readFile((generated / rel).string())) << rel;
        ++compared;
    }
    // Four atlases with maps, two backgrounds, eight icon sizes, sixteen sounds.
    EXPECT_EQ(compared, 4 * 2 + 2 + 8 + 16);
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace vorbel_assets
