// vorbel_artgen: draws every sprite atlas and background of the game from code.
//
//   vorbel_artgen --config <dir with SkinConfigs.json ...> --out <output root>
//                 [--sheets <dir> [--sheet-filter TEXT] [--sheet-zoom N]]
//
// Writes <out>/Vorbel/{UI,SkinsUI,SquareUI,BalloonUI}.{png,json} and
// <out>/Vorbel/Textures/{bg,bg2}.png and the program's icon as
// <out>/icons/hicolor/<N>x<N>/apps/vorbel.png. The output depends only on the inputs.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppIcon.h"
#include "Atlases.h"

namespace {

// Exit code 2 marks a bad command line; main returns 1 for failures while loading or writing.
int usage() {
    std::fprintf(stderr,
                 "usage: vorbel_artgen --config DIR --out DIR [--sheets DIR [--sheet-filter TEXT] "
                 "[--sheet-zoom N]]\n");
    return 2;
}

struct SheetOptions {
    std::string dir, filter;
    // Clamped to between 1 and 8 during parsing; atoi turns text that is no number into 0, which
    // then becomes 1.
    int zoom = 1;
};

bool writeAtlas(artgen::Atlas atlas, const std::string& dir, const SheetOptions& sheets) {
    // Packing comes before writing and before the size is printed; if it fails, the write is not
    // tried.
    if (!atlas.pack() || !atlas.write(dir)) return false;
    std::printf("artgen: %s: %zu sprites, %dx%d\n", atlas.name().c_str(), atlas.size(), atlas.image().width,
                atlas.image().height);
    // An empty dir means no sheets were asked for, and then the sheet is not even built.
    if (!sheets.dir.empty() && !artgen::savePng(artgen::buildContactSheet(atlas, sheets.filter, sheets.zoom),
                                                sheets.dir + "/" + atlas.name() + "_sheet.png"))
        return false;
    return true;
}

// For size 64 and out "art" this gives art/icons/hicolor/64x64/apps/vorbel.png. main uses it both
// to create the folder and to save the icon, so the two agree.
std::filesystem::path IconPath(const std::string& out, int size) {
    std::string dim = std::to_string(size) + "x" + std::to_string(size);
    return std::filesystem::path(out) / "icons/hicolor" / dim / "apps/vorbel.png";
}

}  // namespace

int main(int argc, char** argv) {
    std::string config, out;
    SheetOptions sheets;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Each option takes a value, so an argument in last place has none and ends in usage, even
        // a known one. This also keeps the ++i below from running past the arguments.
        if (i + 1 >= argc) return usage();
        if (arg == "--config")
            config = argv[++i];
        else if (arg == "--out")
            out = argv[++i];
        else if (arg == "--sheets")
            sheets.dir = argv[++i];
        else if (arg == "--sheet-filter")
            sheets.filter = argv[++i];
        else if (arg == "--sheet-zoom")
            sheets.zoom = std::clamp(std::atoi(argv[++i]), 1, 8);
        else
            return usage();
    }
    if (config.empty() || out.empty()) return usage();

    artgen::SkinTables tables;
    std::string error;
    // Stops at the first table that fails, so error still describes that one when it is printed.
    if (!artgen::loadSkinTable(config + "/SkinConfigs.json", tables.balls, error) ||
        !artgen::loadSkinTable(config + "/Skin2Configs.json", tables.themes, error) ||
        !artgen::loadSkinTable(config + "/Skin3Configs.json", tables.balloons, error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }

    const std::string root = out + "/Vorbel";
    std::error_code ec;
    std::filesystem::create_directories(root + "/Textures", ec);
    for (int size : artgen::appIconSizes())
        if (!ec) std::filesystem::create_directories(IconPath(out, size).parent_path(), ec);
    if (!sheets.dir.empty()) std::filesystem::create_directories(sheets.dir, ec);
    if (ec) {
        std::fprintf(stderr, "artgen: cannot create %s: %s\n", root.c_str(), ec.message().c_str());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    // Each step runs only if those before it succeeded, so after a failure the later atlases are
    // not even built. Files already written stay in place.
    bool ok = writeAtlas(artgen::buildUiAtlas(), root, sheets) &&
              writeAtlas(artgen::buildSkinsAtlas(tables), root, sheets) &&
              writeAtlas(artgen::buildSquareAtlas(tables), root, sheets) &&
              writeAtlas(artgen::buildBalloonAtlas(tables), root, sheets) &&
              artgen::savePng(artgen::buildBackground(false), root + "/Textures/bg.png") &&
              artgen::savePng(artgen::buildBackground(true), root + "/Textures/bg2.png");
    // Once ok is false the loop only walks through the sizes and draws nothing.
    for (int size : artgen::appIconSizes())
        ok = ok && artgen::savePng(artgen::buildAppIcon(size), IconPath(out, size).string());
    IMG_Quit();
    return ok ? 0 : 1;
}
