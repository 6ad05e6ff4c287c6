// vorbel_promogen: draws the sample promotion folder's animated banners.
//
//   vorbel_promogen --out <folder>
//
// Writes <folder>/images/<name>.gif for every sibling title's banner. The output depends
// only on the code.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "PromoArt.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: vorbel_promogen --out DIR\n");
        return 2;
    }
    const std::string images = std::string(argv[2]) + "/images";
    std::error_code ec;
    std::filesystem::create_directories(images, ec);
    if (ec) {
        std::fprintf(stderr, "promogen: cannot create %s: %s\n", images.c_str(), ec.message().c_str());
        return 1;
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "promogen: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    for (const std::string& name : artgen::promoBannerNames()) {
        const std::string path = images + "/" + name + ".gif";
        if (!artgen::saveAnimatedGif(artgen::buildPromoBanner(name), path)) {
            status = 1;
            break;
        }
        // giflib creates files readable by the owner only; the folder is served and installed.
        std::filesystem::permissions(path, std::filesystem::perms(0644), ec);
        std::printf("promogen: %s.gif\n", name.c_str());
    }
    SDL_Quit();
    return status;
}
