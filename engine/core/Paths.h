#pragma once
// Where the user's data lives and where assets are found.
#include <optional>
#include <string>
#include <vector>

namespace engine {

namespace Paths {
// The data folder: set explicitly (--data-dir), else the settings' data-folder variable,
// else $XDG_DATA_HOME/<data folder name>, else ~/.local/share/<data folder name>
// (engine/core/Settings.h). Created on first use.
const std::string& DataDir();
void SetDataDir(const std::string& dir);

// The cache folder, for files that can be fetched again: set explicitly, else
// $XDG_CACHE_HOME/<data folder name>, else ~/.cache/<data folder name>. Created on first use.
const std::string& CacheDir();
void SetCacheDir(const std::string& dir);

// Asset roots, searched in order: the settings' assets variable (colon-separated) if
// set, else the generated assets of the build and then the source assets.
const std::vector<std::string>& AssetRoots();
void SetAssetRoots(std::vector<std::string> roots);

// Full path of an asset given relative to a root ("Game/Prefabs/Dot.json"), or none.
std::optional<std::string> FindAsset(const std::string& relative);

// The folder of the running program ("/usr/games"), or "" when it cannot be told.
std::string ExecutableDir();

bool MakeDirs(const std::string& dir);
std::optional<std::string> ReadFile(const std::string& path);
// Writes through a temporary file and a rename, so a reader never sees half a file.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, int mode = 0644);
}  // namespace Paths

}  // namespace engine
