/*
 * Checks the whole list of frames first, then streams it through giflib: the screen descriptor and
 * loop block once, then for each frame its control block, image descriptor and pixel rows. The
 * format fixes this order, so a failed step skips the writes after it. The file is closed on
 * either outcome, and a problem ends as a line on stderr and a false result.
 */
#include "GifWriter.h"

#include <gif_lib.h>

#include <cstdio>
#include <cstring>

namespace artgen {
namespace {

bool fail(const std::string& path, const char* what, int code) {
    std::fprintf(stderr, "artgen: %s: %s (%s)\n", path.c_str(), what, GifErrorString(code));
    return false;
}

// Netscape application block: loop count 0 plays the animation forever.
bool putLoopForever(GifFileType* gif) {
    static const GifByteType kApp[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // 1 is the sub-block id; the two bytes after it hold the loop count, low byte first.
    static const GifByteType kLoop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof kApp, kApp) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool putFrame(GifFileType* gif, const GifFrame& frame) {
    const Image& img = frame.image;
    const size_t count = size_t(img.width) * img.height;
    std::vector<GifByteType> r(count), g(count), b(count), indices(count);
    // The alpha byte is not read, so a transparent pixel is written with whatever colour it
    // stores.
    for (size_t i = 0; i < count; ++i) {
        r[i] = img.rgba[i * 4];
        g[i] = img.rgba[i * 4 + 1];
        b[i] = img.rgba[i * 4 + 2];
    }
    int colours = 256;
    ColorMapObject* map = GifMakeMapObject(colours, nullptr);
    if (!map) return false;
    bool ok = GifQuantizeBuffer(unsigned(img.width), unsigned(img.height), &colours, r.data(), g.data(),
                                b.data(), indices.data(), map->Colors) == GIF_OK;

    GraphicsControlBlock gcb{};
    // Each frame covers the whole canvas with opaque pixels, so it can simply be drawn over the
    // last one.
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.DelayTime = frame.delayCs;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const size_t extLen = EGifGCBToExtension(&gcb, ext);
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(extLen), ext) == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, 0, 0, img.width, img.height, false, map) == GIF_OK;
    for (int y = 0; ok && y < img.height; ++y)
        ok = EGifPutLine(gif, indices.data() + size_t(y) * img.width, img.width) == GIF_OK;
    // Reached on failure too, since the steps above test ok instead of returning early.
    GifFreeMapObject(map);
    return ok;
}

}  // namespace

bool saveAnimatedGif(const std::vector<GifFrame>& frames, const std::string& path) {
    if (frames.empty() || frames[0].image.width <= 0 || frames[0].image.height <= 0) {
        std::fprintf(stderr, "artgen: %s: no frames\n", path.c_str());
        return false;
    }
    const int w = frames[0].image.width, h = frames[0].image.height;
    for (const GifFrame& f : frames) {
        if (f.image.width != w || f.image.height != h) {
            std::fprintf(stderr, "artgen: %s: frames differ in size\n", path.c_str());
            return false;
        }
    }
    int code = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &code);
    if (!gif) return fail(path, "cannot create", code);
    // The delays and the loop are extension blocks of GIF89a, so the version is set before the
    // first write.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, nullptr) == GIF_OK && putLoopForever(gif);
    for (size_t i = 0; ok && i < frames.size(); ++i) ok = putFrame(gif, frames[i]);
    // Closing frees gif, so its error code has to be read first.
    const int writeError = gif->Error;
    if (EGifCloseFile(gif, &code) != GIF_OK) return fail(path, "cannot finish", code);
    if (!ok) return fail(path, "cannot write", writeError);
    return true;
}

}  // namespace artgen
