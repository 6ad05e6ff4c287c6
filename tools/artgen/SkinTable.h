// Reads the skin catalogues (ball skins, wall themes, balloon looks) whose colours the art uses.
#pragma once

#include <string>
#include <vector>

#include "Color.h"

namespace artgen {

struct SkinEntry {
    int id = 0;
    std::string image;  // sprite name in SkinsUI
    int type = 0;       // 1 Normal, 2 Reward, 3 WatchAds
    std::string name;
    Rgba color;  // main colour
    Rgba tail;   // trail (or accent) colour
};

// Parses one catalogue file; on any problem returns false with a message naming the file and
// the entry. Ids must run 1, 2, 3 ... in file order, since lookups go by position.
bool loadSkinTable(const std::string& path, std::vector<SkinEntry>& out, std::string& error);

}  // namespace artgen
