// Where an installed program finds its assets: ../share/vorbel/assets beside its folder,
// and nothing when that folder holds no game assets (a build tree).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/InstalledAssets.h"

namespace {

namespace fs = std::filesystem;

TEST(InstalledAssetsTest, FoundBesideTheProgramOnly) {
    fs::path root = fs::temp_directory_path() / ("vorbel-installed-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "build/app");
    fs::create_directories(root / "share/vorbel/assets/Vorbel");
    fs::create_directories(root / "lonely/share/vorbel/assets");  // no game assets inside
    fs::create_directories(root / "lonely/bin");
    EXPECT_EQ(vorbel::app::InstalledAssetsFor((root / "bin").string()),
              fs::weakly_canonical(root / "share/vorbel/assets").string());
    EXPECT_EQ(vorbel::app::InstalledAssetsFor((root / "build/app").string()), "");
    EXPECT_EQ(vorbel::app::InstalledAssetsFor((root / "lonely/bin").string()), "");
    EXPECT_EQ(vorbel::app::InstalledAssetsFor(""), "");
    fs::remove_all(root);
}

}  // namespace
