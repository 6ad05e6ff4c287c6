// Builds the game's four atlases and two backgrounds from the skin catalogues.
#pragma once

#include <string>
#include <vector>

#include "Atlas.h"
#include "SkinTable.h"

namespace artgen {

struct SkinTables {
    std::vector<SkinEntry> balls;     // SkinConfigs: ball skins
    std::vector<SkinEntry> themes;    // Skin2Configs: wall themes
    std::vector<SkinEntry> balloons;  // Skin3Configs: balloon looks
};

// Sprites the level pieces' balloons pick from: balloon_<look>_<1..15>.
constexpr int kBalloonPictures = 15;

Atlas buildUiAtlas();
// The reward screens' sprites, added to the UI atlas.
void addEconomySprites(Atlas& ui);
Atlas buildSkinsAtlas(const SkinTables& tables);
Atlas buildSquareAtlas(const SkinTables& tables);
Atlas buildBalloonAtlas(const SkinTables& tables);
Image buildBackground(bool dark);

// A labelled overview of an atlas's sprites over a checkerboard, for looking at the art.
// `filter` keeps only sprites whose name contains one of its comma-separated parts; `zoom` enlarges each
// sprite.
Image buildContactSheet(const Atlas& atlas, const std::string& filter = "", int zoom = 1);

}  // namespace artgen
