#pragma once
// What the program tells the engine about itself at start-up: the names under which
// its data and assets are found. The engine has no names of its own for these; left
// empty, no environment variable is read and templates are looked up at the roots.
#include <string>

namespace engine {

struct Settings {
    // Put before every template path ("Prefabs/Dot" -> <root>/<assetPrefix>Prefabs/Dot.json).
    std::string assetPrefix;
    // Environment variable that names the data folder.
    std::string dataDirVariable;
    // Environment variable with the asset roots (colon-separated).
    std::string assetsVariable;
    // Environment variable that, when set, keeps audio silent.
    std::string muteVariable;
    // The data folder's name under $XDG_DATA_HOME or ~/.local/share.
    std::string dataFolderName = "engine";

    static const Settings& Get();
    // Call before the data folder, the asset roots or a template is first used.
    static void Use(Settings settings);
};

}  // namespace engine
