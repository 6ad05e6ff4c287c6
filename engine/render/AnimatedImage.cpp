#include "engine/render/AnimatedImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// A frame without a usable delay shows for this long (what browsers do).
constexpr int kDefaultDelayMs = 100;
constexpr int kMinDelayMs = 20;

}  // namespace

AnimatedImage::~AnimatedImage() {
    Clear();
}

void AnimatedImage::Clear() {
    texture_.Reset();
    if (strip_) SDL_FreeSurface(strip_);
    strip_ = nullptr;
    delaysMs_.clear();
    width_ = height_ = frame_ = 0;
    elapsedMs_ = 0;
}

PictureLimits AnimatedImage::Limits() {
    PictureLimits limits;
    limits.maxWidth = kMaxWidth;
    limits.maxHeight = kMaxStripHeight;
    // The frames are decoded whole, then copied into one strip of the same size.
    limits.maxDecodedBytes = static_cast<uint64_t>(kMaxWidth) * kMaxStripHeight * 4;
    return limits;
}

bool AnimatedImage::Check(const std::string& bytes, std::string& why) {
    return PictureFits(bytes, Limits(), why);
}

bool AnimatedImage::Load(const std::string& bytes, std::string& why) {
    Clear();
    // Sizes come from the headers first: nothing is decoded that would not fit.
    if (!Check(bytes, why)) return false;
    const bool png = bytes.compare(0, 4, "\x89PNG") == 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        why = std::string("cannot read the picture: ") + SDL_GetError();
        return false;
    }
    IMG_Animation* anim = nullptr;
    if (png) {
        // A still picture is an animation of one frame.
        if (SDL_Surface* still = IMG_LoadTyped_RW(rw, 1, "PNG")) {
            anim = static_cast<IMG_Animation*>(SDL_calloc(1, sizeof(IMG_Animation)));
            auto** frames = static_cast<SDL_Surface**>(SDL_calloc(1, sizeof(SDL_Surface*)));
            if (anim && frames) {
                anim->w = still->w;
                anim->h = still->h;
                anim->count = 1;
                anim->frames = frames;
                frames[0] = still;
            } else {
                SDL_free(anim);
                SDL_free(frames);
                SDL_FreeSurface(still);
                anim = nullptr;
            }
        }
    } else {
        anim = IMG_LoadAnimationTyped_RW(rw, 1, "GIF");
    }
    if (!anim) {
        why = std::string("not an animated picture: ") + IMG_GetError();
        return false;
    }
    const int w = anim->w, h = anim->h, count = anim->count;
    if (w <= 0 || h <= 0 || count <= 0 || w > kMaxWidth || h > kMaxStripHeight / count) {
        why = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " with " + std::to_string(count) +
              " frames is too large";
        IMG_FreeAnimation(anim);
        return false;
    }
    SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, w, h * count, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = strip != nullptr;
    for (int i = 0; ok && i < count; ++i) {
        SDL_Surface* frame = anim->frames[i];
        SDL_Rect dst{0, i * h, w, h};
        ok = frame && SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE) == 0 &&
             SDL_BlitSurface(frame, nullptr, strip, &dst) == 0;
        const int delay = anim->delays ? anim->delays[i] : 0;
        delaysMs_.push_back(delay >= kMinDelayMs ? delay : kDefaultDelayMs);
    }
    IMG_FreeAnimation(anim);
    if (!ok) {
        why = std::string("cannot unpack the frames: ") + SDL_GetError();
        if (strip) SDL_FreeSurface(strip);
        delaysMs_.clear();
        return false;
    }
    strip_ = strip;
    width_ = w;
    height_ = h;
    return true;
}

Color AnimatedImage::PixelOf(int frame, int x, int y) const {
    if (!strip_ || frame < 0 || frame >= frameCount() || x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    const auto* row = static_cast<const uint8_t*>(strip_->pixels) + (frame * height_ + y) * strip_->pitch;
    const uint8_t* p = row + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void AnimatedImage::Update(float) {
    if (delaysMs_.size() < 2) return;
    elapsedMs_ += Engine::Get().time().unscaledDeltaTime * 1000.0;
    // A long stall skips whole frames instead of replaying them.
    while (elapsedMs_ >= delaysMs_[static_cast<size_t>(frame_)]) {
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
        texture_.Set(ctx.renderer(), ctx.renderer().CreateTexture(strip_));
        tex = texture_.Get(ctx.renderer());
        if (!tex) return;
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    }
    const float count = static_cast<float>(frameCount());
    const Vec2 uvTop{0, frame_ / count}, uvBottom{1, (frame_ + 1) / count};
    ctx.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, uvTop, uvBottom, c);
    ctx.Submit(tex);
}

}  // namespace engine
