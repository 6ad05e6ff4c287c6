/*
 * Makes an installed copy's assets the engine's only asset root by joining a relative path to the
 * executable's folder and accepting the result only if it holds a Vorbel subfolder.
 */
#include "app/InstalledAssets.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Paths.h"

#ifndef VORBEL_ASSETS_FROM_BIN
#define VORBEL_ASSETS_FROM_BIN "../share/vorbel/assets"
#endif

namespace vorbel::app {

std::string InstalledAssetsFor(const std::string& exeDir) {
    if (exeDir.empty()) return "";
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(exeDir) / VORBEL_ASSETS_FROM_BIN;
    if (!std::filesystem::is_directory(dir / "Vorbel", ec)) return "";
    // The folder is known to exist by now, so if resolving its ".." parts fails, the unresolved
    // path still serves.
    std::filesystem::path clean = std::filesystem::weakly_canonical(dir, ec);
    return ec ? dir.string() : clean.string();
}

void UseInstalledAssets() {
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("VORBEL_ASSETS"); env && *env) return;
    std::string installed = InstalledAssetsFor(engine::Paths::ExecutableDir());
    // Only the installed copy: a damaged install must not quietly borrow a build tree's files.
    if (!installed.empty()) engine::Paths::SetAssetRoots({installed});
}

}  // namespace vorbel::app
