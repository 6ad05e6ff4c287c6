/*
 * Turns the bytes of a GIF or a PNG into one tall RGBA surface with the frames stacked from top to
 * bottom, and plays it as a textured quad. Load checks the sizes given in the headers before it
 * decodes, then keeps the strip and one delay per frame. Update moves the current frame on by
 * elapsed time, and Draw picks that frame out of a single texture by its coordinates. The texture
 * is made from the strip on demand, so Clear drops both together.
 */
#include "engine/render/AnimatedImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// A frame without a usable delay shows for this long (what browsers do).
constexpr int kDefaultDelayMs = 100;
// Shorter delays, zero included, count as unusable: 10 ms becomes 100, while 20 ms is kept.
constexpr int kMinDelayMs = 20;

}  // namespace

AnimatedImage::~AnimatedImage() {
    Clear();
}

// Leaves the object as if nothing had been loaded: Draw stops at the null strip and Update at the
// empty list of delays. The surface is owned here and has to be freed by hand.
void AnimatedImage::Clear() {
    texture_.Reset();
    if (strip_) SDL_FreeSurface(strip_);
    strip_ = nullptr;
    delaysMs_.clear();
    width_ = height_ = frame_ = 0;
    elapsedMs_ = 0;
}

// One frame and the whole stack share the same height limit, because all frames end up in one
// strip.
PictureLimits AnimatedImage::Limits() {
    PictureLimits limits;
    limits.maxWidth = kMaxWidth;
    limits.maxHeight = kMaxStripHeight;
    limits.maxStackedHeight = kMaxStripHeight;
    // The frames are decoded whole, then copied into one strip of the same size.
    limits.maxDecodedBytes = static_cast<uint64_t>(kMaxWidth) * kMaxStripHeight * 4;
    return limits;
}

// Lets a caller test a picture without loading it; Load applies the same test.
bool AnimatedImage::Check(const std::string& bytes, std::string& why) {
    return PictureFits(bytes, Limits(), why);
}

namespace {

// giflib reads from the bytes in memory.
struct GifSource {
    // Borrowed, so the string must outlive the open GIF. The read position below never passes its
    // size.
    const std::string* bytes;
    size_t at = 0;
};

// Read callback for giflib. It hands out at most what is left, and giflib takes a short count as a
// failed read, so a truncated file ends in an error. A negative request counts as zero.
int ReadGifBytes(GifFileType* gif, GifByteType* out, int wanted) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(std::max(wanted, 0)), source->bytes->size() - source->at);
    std::memcpy(out, source->bytes->data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

// Decodes frame by frame with giflib's record reader, which allocates no pixels itself:
// each frame is checked against the screen, and against the frames the header check
// counted, before its pixels are read into a buffer of its size. Each is composed onto the
// canvas left by the one before (as its disposal says), one canvas-sized frame after
// another down the strip.
SDL_Surface* DecodeGif(const std::string& bytes, int frames, std::vector<int>& delaysMs, std::string& why) {
    GifSource source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadGifBytes, &error);
    if (!gif) {
        why = std::string("not an animated picture: ") + GifErrorString(error);
        return nullptr;
    }
    const int w = gif->SWidth, h = gif->SHeight;
    // Stays null for an empty screen or no frames, which is reported as a failure further down.
    // RGBA32 keeps the bytes in the order red, green, blue, alpha on every platform, as the pixel
    // writes below need.
    SDL_Surface* strip = w > 0 && h > 0 && frames > 0
                             ? SDL_CreateRGBSurfaceWithFormat(0, w, h * frames, 32, SDL_PIXELFORMAT_RGBA32)
                             : nullptr;
    // The canvas starts transparent and lives on from frame to frame. The second buffer is filled
    // only for a frame that asks to be undone.
    std::vector<uint8_t> canvas(strip ? static_cast<size_t>(w) * h * 4 : 0, 0), before;
    std::vector<GifPixelType> raster;
    // Holds the settings for the next frame only. It is reset after each one, so a frame without
    // its own control block does not inherit a delay or a transparent colour.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    int frame = 0;
    auto fail = [&](std::string text) {
        why = std::move(text);
        return false;
    };
    auto readFrame = [&]() {
        if (DGifGetImageDesc(gif) == GIF_ERROR) return fail("a frame of the picture is damaged");
        const GifImageDesc& d = gif->Image;
        // A frame's own colour table goes before the shared one; a frame with neither is refused.
        const ColorMapObject* colours = d.ColorMap ? d.ColorMap : gif->SColorMap;
        // These checks keep the later writes inside the strip and the canvas. On a screen 100
        // wide, a frame at 90 with a width of 20 would end at 110 and is refused.
        if (frame >= frames || !colours || d.Left < 0 || d.Top < 0 || d.Width < 1 || d.Height < 1 ||
            d.Left + d.Width > w || d.Top + d.Height > h)
            return fail("a frame of the picture cannot be shown");
        raster.assign(static_cast<size_t>(d.Width) * d.Height, 0);
        // Interlaced rows come in four passes.
        static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        // Rows arrive in pass order but are stored where they belong. With 10 interlaced rows the
        // passes read 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9.
        for (int pass = 0; pass < (d.Interlace ? 4 : 1); ++pass)
            for (int y = d.Interlace ? kStart[pass] : 0; y < d.Height; y += d.Interlace ? kStep[pass] : 1)
                if (DGifGetLine(gif, &raster[static_cast<size_t>(y) * d.Width], d.Width) == GIF_ERROR)
                    return fail(std::string("a frame of the picture is damaged: ") +
                                GifErrorString(gif->Error));
        // Must be copied before the frame is drawn, since it is what the next frame starts from.
        if (control.DisposalMode == DISPOSE_PREVIOUS) before = canvas;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = raster[static_cast<size_t>(y) * d.Width + x];
                // A skipped pixel keeps what earlier frames left there. An index beyond the colour
                // table is treated like a transparent one, as looking it up would read past the
                // table.
                if (index == control.TransparentColor || index >= colours->ColorCount) continue;
                const GifColorType& c = colours->Colors[index];
                uint8_t* p = &canvas[(static_cast<size_t>(d.Top + y) * w + d.Left + x) * 4];
                p[0] = c.Red;
                p[1] = c.Green;
                p[2] = c.Blue;
                p[3] = 255;
            }
        }
        // The surface's pitch may be larger than w * 4, so the frame is copied row by row.
        auto* rows = static_cast<uint8_t*>(strip->pixels) + static_cast<size_t>(frame) * h * strip->pitch;
        for (int y = 0; y < h; ++y)
            std::memcpy(rows + static_cast<size_t>(y) * strip->pitch, &canvas[static_cast<size_t>(y) * w * 4],
                        static_cast<size_t>(w) * 4);
        // GIF delays count hundredths of a second: 5 becomes 50 ms.
        const int delay = control.DelayTime * 10;
        delaysMs.push_back(delay >= kMinDelayMs ? delay : kDefaultDelayMs);
        // Disposal comes after the copy into the strip, so it affects only what the next frame is
        // drawn on. Clearing is limited to this frame's rectangle and leaves it transparent.
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = 0; y < d.Height; ++y)
                std::memset(&canvas[(static_cast<size_t>(d.Top + y) * w + d.Left) * 4], 0,
                            static_cast<size_t>(d.Width) * 4);
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = std::move(before);
        }
        control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        ++frame;
        return true;
    };
    auto readExtension = [&]() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return fail("the picture is damaged");
        // The first byte of a block is its length; a control block of another length than 4 is
        // passed over.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4)
            DGifExtensionToGCB(4, block + 1, &control);
        // The remaining blocks are read even when unused, or the next record would be looked for
        // in the middle of this one.
        while (block)
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return fail("the picture is damaged");
        return true;
    };
    bool ok = strip != nullptr;
    if (!ok) why = std::string("cannot unpack the frames: ") + SDL_GetError();
    for (GifRecordType type = UNDEFINED_RECORD_TYPE; ok && type != TERMINATE_RECORD_TYPE;) {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            ok = fail(std::string("not an animated picture: ") + GifErrorString(gif->Error));
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            ok = readFrame();
        } else if (type == EXTENSION_RECORD_TYPE) {
            ok = readExtension();
        }
    }
    // Too many frames already failed while reading. Too few would leave empty frames at the end of
    // the strip.
    if (ok && frame != frames) ok = fail("the picture's frames are not what its headers say");
    DGifCloseFile(gif, &error);
    if (!ok) {
        if (strip) SDL_FreeSurface(strip);
        // Frames read before the failure have already added their delays, which must not outlive
        // the strip they belong to.
        delaysMs.clear();
        return nullptr;
    }
    return strip;
}

// A PNG is an animation of one frame.
SDL_Surface* DecodePng(const std::string& bytes, std::vector<int>& delaysMs, std::string& why) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, also when loading fails.
    SDL_Surface* still = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    if (!still) {
        why = std::string("not a picture: ") + IMG_GetError();
        return nullptr;
    }
    // Gives a PNG the same byte layout as a GIF strip, which PixelOf relies on.
    SDL_Surface* strip = SDL_ConvertSurfaceFormat(still, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(still);
    if (!strip) {
        why = std::string("cannot unpack the picture: ") + SDL_GetError();
        return nullptr;
    }
    // Stands for the single frame. Update ignores pictures with fewer than two delays, so its
    // length has no effect.
    delaysMs.push_back(kDefaultDelayMs);
    return strip;
}

}  // namespace

// The old picture goes first, so after a failure the object is empty and does not show the former
// one.
bool AnimatedImage::Load(const std::string& bytes, std::string& why) {
    Clear();
    // Sizes come from the headers first: nothing is decoded that would not fit.
    if (!Check(bytes, why)) return false;
    const std::optional<PictureSize> size = ReadPictureSize(bytes, why);
    SDL_Surface* strip = size->format == PictureFormat::Png ? DecodePng(bytes, delaysMs_, why)
                                                            : DecodeGif(bytes, size->frames, delaysMs_, why);
    if (!strip) return false;
    strip_ = strip;
    width_ = strip->w;
    height_ = strip->h / frameCount();
    return true;
}

// A position outside the picture gives a default colour. Otherwise the row counts through the
// strip: with frames 50 high, row 3 of frame 2 is strip row 103.
Color AnimatedImage::PixelOf(int frame, int x, int y) const {
    if (!strip_ || frame < 0 || frame >= frameCount() || x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    const auto* row = static_cast<const uint8_t*>(strip_->pixels) + (frame * height_ + y) * strip_->pitch;
    const uint8_t* p = row + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void AnimatedImage::Update(float) {
    if (delaysMs_.size() < 2) return;
    // Uses the unscaled time and not the argument, so slowing or stopping game time does not
    // affect the animation.
    elapsedMs_ += Engine::Get().time().unscaledDeltaTime * 1000.0;
    // A long stall skips whole frames instead of replaying them.
    while (elapsedMs_ >= delaysMs_[static_cast<size_t>(frame_)]) {
        // The rest is carried over: 250 ms with delays of 100 advances two frames and keeps 50.
        // Stored delays are at least 20 ms, so the loop ends.
        elapsedMs_ -= delaysMs_[static_cast<size_t>(frame_)];
        frame_ = (frame_ + 1) % frameCount();
    }
}

void AnimatedImage::Draw(RenderContext& ctx) {
    if (!strip_) return;
    const Rect r = node()->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const Color c = color * ctx.tint();
    if (c.a <= 0) return;
    SDL_Texture* tex = texture_.Get(ctx.renderer());
    if (!tex) {
        // Reached on the first draw and again after Clear. If creation fails nothing is drawn, and
        // the next draw tries again.
        texture_.Set(ctx.renderer(), ctx.renderer().CreateTexture(strip_));
        tex = texture_.Get(ctx.renderer());
        if (!tex) return;
        // Linear filtering would blend the edge rows of neighbouring frames in the strip.
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    }
    const float count = static_cast<float>(frameCount());
    // Frame 1 of 4 covers 0.25 to 0.5 of the texture's height and its full width.
    const Vec2 uvTop{0, frame_ / count}, uvBottom{1, (frame_ + 1) / count};
    ctx.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, uvTop, uvBottom, c);
    ctx.Submit(tex);
}

}  // namespace engine
