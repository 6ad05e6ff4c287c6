#pragma once
// An installed copy keeps its assets beside the program, in ../share/vorbel/assets (as
// the install's folders lie); a program run from the build tree uses the build's assets
// instead, listed in the build's asset-roots.txt. Neither path is compiled in.
#include <string>

namespace vorbel::app {

// The installed assets folder for a program in exeDir, or "" when there is none.
std::string InstalledAssetsFor(const std::string& exeDir);
// Makes the installed assets the only asset root, unless $VORBEL_ASSETS names others.
void UseInstalledAssets();

}  // namespace vorbel::app
