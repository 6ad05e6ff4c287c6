/*
 * Draws scene trees through SDL, each node's graphics before its children, while carrying the
 * clip, tint and rest scale down the tree. UpdateViewport fits the camera's screen into the output
 * and builds the world-to-pixel transform that DrawNode multiplies with each node's own. Textures
 * made here are listed in a shared record, which lets handles outlive the renderer. Kept pictures
 * are drawn between BeginPicture and EndPicture, then copied back: as blended pixel runs when
 * there is a software canvas (target_), as texture copies otherwise.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/BlendFill.h"
#include "engine/render/DrawGraphic.h"
#include "engine/render/Graphic.h"
#include "engine/render/PictureRuns.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Scene.h"

namespace engine {

// ----------------------------------------------------------------- RenderTexture

SDL_Texture* RenderTexture::Get(const Renderer& renderer) const {
    // Comparing the records, not just checking that one exists, makes a texture of another
    // renderer read as null, so the caller makes a new one for this renderer.
    auto owner = owner_.lock();
    return owner && owner == renderer.textures() ? texture_ : nullptr;
}

void RenderTexture::Set(Renderer& renderer, SDL_Texture* texture) {
    // Frees the texture held so far, so the one passed in must be a different one. Passing null
    // just empties the handle.
    Reset();
    if (!texture) return;
    texture_ = texture;
    owner_ = renderer.textures();
    // BeginPicture compares this stored size to decide whether a texture can be used again.
    SDL_QueryTexture(texture, nullptr, nullptr, &width_, &height_);
}

// ----------------------------------------------------------------- Renderer

Renderer::Renderer(SDL_Renderer* sdl)
    : sdl_(sdl), textures_(std::make_shared<RendererTextures>()), ctx_(*this) {
    // Handles destroy textures through this pointer, which keeps SDL calls out of
    // RenderTexture.cpp.
    textures_->destroy = &SDL_DestroyTexture;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_) target_ = SoftwareCanvas::TargetOf(sdl_);
    UpdateViewport();
}

Renderer::~Renderer() {
    // Done while the record still exists, so that the scratch texture is unlisted before the loop
    // destroys what remains, atlas textures included. The SDL renderer is not destroyed here and
    // must still exist at this point.
    scratch_.Reset();
    for (SDL_Texture* t : textures_->live) SDL_DestroyTexture(t);
    textures_->live.clear();
}

// The surface stays the caller's: SDL copies its pixels into the texture. Null comes back for a
// null surface or a failed creation, and the second is logged.
SDL_Texture* Renderer::CreateTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, surface);
    if (!t) {
        Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_->live.insert(t);
    return t;
}

SDL_Texture* Renderer::CreateTargetTexture(int width, int height) {
    SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       std::max(1, width), std::max(1, height));
    if (!t) {
        Log::Error(std::string("cannot make a texture to draw into: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures_->live.insert(t);
    return t;
}

bool Renderer::BeginPicture(KeptPicture& pic, int width, int height) {
    // Pictures do not nest. After a false return nothing has been begun, and a call to EndPicture
    // does nothing.
    if (inPicture_ || width <= 0 || height <= 0) return false;
    SDL_Texture* picture = nullptr;
    if (target_) {
        // As large as the canvas at first, grown as pictures need, never shrunk: no
        // texture made per picture.
        pic.texture.Reset();
        // Each side grows on its own: on a 720x1280 canvas an 800x100 picture makes the scratch
        // 800x1280, and a later 100x1400 one makes it 800x1400. The old sizes are read as
        // arguments before Set resets them to 0.
        if (scratch_.width() < width || scratch_.height() < height)
            scratch_.Set(*this, CreateTargetTexture(std::max({width, scratch_.width(), target_->w}),
                                                    std::max({height, scratch_.height(), target_->h})));
        picture = scratch_.Get(*this);
    } else {
        if (pic.texture.width() != width || pic.texture.height() != height || !pic.texture.Get(*this))
            pic.texture.Set(*this, CreateTargetTexture(width, height));
        picture = pic.texture.Get(*this);
    }
    if (!picture || SDL_SetRenderTarget(sdl_, picture) != 0) return false;
    inPicture_ = true;
    pic.width = width, pic.height = height;
    // The scene's clip is in output pixels and would cut the picture. clipped_ and clipRect_ keep
    // their values, from which EndPicture restores it.
    SDL_RenderSetClipRect(sdl_, nullptr);
    // Without blending, the transparent black replaces what an earlier picture left; blended at
    // alpha 0 it would change nothing. Filling the area rather than clearing the target spares the
    // unused rest of a larger scratch texture.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    const SDL_Rect area{0, 0, width, height};
    SDL_RenderFillRect(sdl_, &area);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    return true;
}

void Renderer::EndPicture(KeptPicture& pic) {
    if (!inPicture_) return;
    inPicture_ = false;
    pic.pixels.clear();
    pic.runs.clear();
    pic.rowStarts.clear();
    if (target_) {
        const int w = pic.width, h = pic.height;
        pic.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        // The hole holds nothing: only the frame around it is read back.
        const SDL_Rect hole = pic.holeW > 0 && pic.holeH > 0
                                  ? SDL_Rect{pic.holeX, pic.holeY, pic.holeW, pic.holeH}
                                  : SDL_Rect{0, h, 0, 0};
        const SDL_Rect parts[4] = {{0, 0, w, hole.y},
                                   {0, hole.y + hole.h, w, h - hole.y - hole.h},
                                   {0, hole.y, hole.x, hole.h},
                                   {hole.x + hole.w, hole.y, w - hole.x - hole.w, hole.h}};
        bool read = true;
        for (const SDL_Rect& part : parts) {
            if (part.w <= 0 || part.h <= 0) continue;
            // Each strip lands where it belongs in the full-width buffer, hence the pitch of w * 4
            // bytes: in a picture 100 wide, the strip at (70,10) starts at pixel 1070.
            std::uint32_t* at = pic.pixels.data() + static_cast<size_t>(part.y) * static_cast<size_t>(w) +
                                static_cast<size_t>(part.x);
            read = read && SDL_RenderReadPixels(sdl_, &part, SDL_PIXELFORMAT_ARGB8888, at, w * 4) == 0;
        }
        // One failed strip discards all the pixels, since empty pixels are how the copying methods
        // and DrawKept tell that there is no pixel copy.
        if (read)
            pic.runs = RunsOf(pic.pixels, w, h, hole), pic.rowStarts = RowStartsOf(pic.runs, h);
        else
            pic.pixels.clear();
    }
    // Must follow the reading above, which takes its pixels from the current target.
    SDL_SetRenderTarget(sdl_, nullptr);
    if (clipped_)
        SDL_RenderSetClipRect(sdl_, &clipRect_);
    else
        SDL_RenderSetClipRect(sdl_, nullptr);
}

void Renderer::CopyPicture(SDL_Texture* picture, int x, int y, const KeptPicture& pic) {
    if (target_ && !pic.pixels.empty()) {
        SDL_Rect clip = clipped_ ? clipRect_ : SDL_Rect{0, 0, target_->w, target_->h};
        SDL_RenderFlush(sdl_);  // what is queued lies underneath
        if (BlendRuns(target_, clip, x, y, pic.pixels, pic.width, pic.runs)) return;
    }
    if (!picture) return;
    // Offsets source and destination alike, so every strip keeps its place within the picture;
    // empty strips are skipped.
    auto copy = [&](int sx, int sy, int w, int h) {
        if (w <= 0 || h <= 0) return;
        SDL_Rect src{sx, sy, w, h}, dst{x + sx, y + sy, w, h};
        SDL_RenderCopy(sdl_, picture, &src, &dst);
    };
    if (pic.holeW <= 0 || pic.holeH <= 0) {
        copy(0, 0, pic.width, pic.height);
        return;
    }
    int hx1 = pic.holeX + pic.holeW, hy1 = pic.holeY + pic.holeH;
    copy(0, 0, pic.width, pic.holeY);                  // above the hole
    copy(0, hy1, pic.width, pic.height - hy1);         // below
    copy(0, pic.holeY, pic.holeX, pic.holeH);          // left of it
    copy(hx1, pic.holeY, pic.width - hx1, pic.holeH);  // right of it
}

void Renderer::CopyPictureScaled(SDL_Texture* picture, float x, float y, float kx, float ky,
                                 const KeptPicture& pic) {
    if (target_ && !pic.pixels.empty()) {
        SDL_Rect clip = clipped_ ? clipRect_ : SDL_Rect{0, 0, target_->w, target_->h};
        SDL_RenderFlush(sdl_);  // what is queued lies underneath
        if (BlendRunsScaled(target_, clip, x, y, kx, ky, pic)) return;
    }
    if (!picture) return;
    // (x, y) is the top-left corner and kx, ky are factors on the kept size: 100x40 at 1.1 covers
    // 110x44.
    SDL_FRect dst{x, y, pic.width * kx, pic.height * ky};
    SDL_RenderCopyF(sdl_, picture, nullptr, &dst);
}

bool Renderer::BlendTinted(const KeptPicture& pic, int x, int y, SDL_Color tint) {
    // False tells the caller that the picture was not blended and has to be drawn another way.
    if (!onCanvas() || pic.pixels.empty()) return false;
    SDL_Rect clip = clipped_ ? clipRect_ : SDL_Rect{0, 0, target_->w, target_->h};
    SDL_RenderFlush(sdl_);  // what is queued lies underneath
    return BlendRunsTinted(target_, clip, x, y, pic, tint);
}

SDL_Texture* Renderer::AtlasTexture(const SpriteAtlas* atlas) {
    if (!atlas || !atlas->surface()) return nullptr;
    if (auto it = atlasTextures_.find(atlas->id()); it != atlasTextures_.end()) return it->second;
    SDL_Texture* t = CreateTexture(atlas->surface());
    // A failed creation is stored as null too, so it is not tried and logged again on every draw.
    atlasTextures_[atlas->id()] = t;
    return t;
}

void Renderer::UpdateViewport() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) w = 720, h = 1280;
    const Camera& cam = Engine::Get().camera();
    float sw = static_cast<float>(std::max(1, cam.screenWidth));
    float sh = static_cast<float>(std::max(1, cam.screenHeight));
    // The smaller ratio fits the whole screen in. A 720x1280 screen in a 1000x1280 output gets
    // scale 1 and a viewport at x 140, leaving a 140-pixel bar on each side.
    viewportScale_ = std::min(w / sw, h / sh);
    int vw = static_cast<int>(std::lround(sw * viewportScale_));
    int vh = static_cast<int>(std::lround(sh * viewportScale_));
    viewport_ = {(w - vw) / 2, (h - vh) / 2, vw, vh};

    float s = viewportScale_;
    float ppu = cam.PixelsPerUnit();
    // World y points up and output y down, hence the negative scale. The offsets put the camera's
    // centre in the middle of the viewport, at (500,640) in the example above.
    view_ = {s * ppu,
             0,
             0,
             -s * ppu,
             viewport_.x + s * (sw * 0.5f - cam.center.x * ppu),
             viewport_.y + s * (sh * 0.5f + cam.center.y * ppu)};
    rootClip_ = {static_cast<float>(viewport_.x), static_cast<float>(viewport_.y),
                 static_cast<float>(viewport_.x + viewport_.w),
                 static_cast<float>(viewport_.y + viewport_.h)};
    ctx_.SetWorldToOutput(view_);
}

Vec2 Renderer::OutputToScreen(Vec2 o) const {
    // The inverse of ScreenToOutput: with the viewport at x 40 and scale 2, output x 240 is screen
    // x 100.
    return {(o.x - viewport_.x) / viewportScale_, (o.y - viewport_.y) / viewportScale_};
}

Vec2 Renderer::ScreenToOutput(Vec2 s) const {
    return {viewport_.x + s.x * viewportScale_, viewport_.y + s.y * viewportScale_};
}

void Renderer::RenderFrame() {
    UpdateViewport();
    drawn_ = 0;
    // The bars and the background must not be cut by a clip left from earlier drawing.
    ClearClip();
    // Opaque fills need no blending; the bars are drawn only where the layout does not reach.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    if (viewport_.x > 0 || viewport_.y > 0 || viewport_.w < w || viewport_.h < h) {
        SDL_Color bar = ToSdl(barColor);
        SDL_SetRenderDrawColor(sdl_, bar.r, bar.g, bar.b, 255);
        SDL_RenderClear(sdl_);
    }
    SDL_Color bg = ToSdl(backgroundColor);
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(sdl_, &viewport_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    ApplyClip(rootClip_);

    SceneManager& scenes = Engine::Get().scenes();
    if (Scene* active = scenes.active())
        for (size_t i = 0; i < active->roots().size(); ++i)
            DrawNode(active->roots()[i].get(), rootClip_, Color::White());
    // Drawn after the active scene, so persistent nodes lie on top of it.
    const Scene& kept = scenes.persistent();
    for (size_t i = 0; i < kept.roots().size(); ++i)
        DrawNode(kept.roots()[i].get(), rootClip_, Color::White());
    ClearClip();
}

void Renderer::DrawTree(Node* root) {
    if (!root) return;
    // Uses the viewport as last computed and paints no background, so the tree is added to what is
    // already there.
    ApplyClip(rootClip_);
    DrawNode(root, rootClip_, Color::White());
    ClearClip();
}

void Renderer::ApplyClip(const Clip& c) {
    // Rounds outwards so that partly covered pixels stay visible: 10.3 to 20.2 becomes x 10, width
    // 11. The rectangle is remembered for the software blends, which write to the canvas without
    // going through SDL's clip.
    SDL_Rect r{static_cast<int>(std::floor(c.x0)), static_cast<int>(std::floor(c.y0)), 0, 0};
    r.w = static_cast<int>(std::ceil(c.x1)) - r.x;
    r.h = static_cast<int>(std::ceil(c.y1)) - r.y;
    SDL_RenderSetClipRect(sdl_, &r);
    clipRect_ = r;
    clipped_ = true;
}

void Renderer::ClearClip() {
    SDL_RenderSetClipRect(sdl_, nullptr);
    clipped_ = false;
}

void Renderer::FillRect(const SDL_FRect& rect, SDL_Color color) {
    if (color.a == 0) return;
    // target_ is the canvas itself, so while a picture is being drawn the fill must go through
    // SDL, which follows the current render target.
    if (target_ && !inPicture_) {
        // Whole pixels as SDL's software fill takes them, inside the clip.
        SDL_Rect r{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                   std::max(static_cast<int>(rect.h), 1)};
        if (clipped_ && !SDL_IntersectRect(&r, &clipRect_, &r)) return;
        SDL_RenderFlush(sdl_);  // what is queued lies underneath
        if (BlendFill(target_, r, color)) return;
    }
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(sdl_, &rect);
}

void Renderer::DrawNode(Node* node, const Clip& clip, Color tint) {
    if (!node->activeSelf()) return;
    const Affine m = view_ * node->LocalToWorld();
    Clip inner = clip;
    bool masked = false;
    const RestScale* rest = nullptr;
    const auto& components = node->components();
    // This pass gathers tint, mask and rest scale from all enabled components before anything is
    // drawn, so their order relative to the graphics does not matter. tint is a copy, so siblings
    // are not affected.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* st = dynamic_cast<SubtreeTint*>(c)) tint = tint * st->SubtreeColor();
        if (auto* r = dynamic_cast<RestScale*>(c)) rest = r;
        if (dynamic_cast<RectMask*>(c)) {
            Rect r = node->rect();
            Vec2 p[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMax(), r.yMin()}),
                         m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()})};
            // The clip is an upright box around the four corners, so a turned mask clips loosely:
            // a 100x100 square turned by 45 degrees lets through about 141x141.
            Clip box{p[0].x, p[0].y, p[0].x, p[0].y};
            for (const Vec2& q : p) {
                box.x0 = std::min(box.x0, q.x);
                box.y0 = std::min(box.y0, q.y);
                box.x1 = std::max(box.x1, q.x);
                box.y1 = std::max(box.y1, q.y);
            }
            // Intersected with the clip from above, so a nested mask can narrow the visible area
            // but not widen it.
            inner = {std::max(inner.x0, box.x0), std::max(inner.y0, box.y0), std::min(inner.x1, box.x1),
                     std::min(inner.y1, box.y1)};
            masked = true;
        }
    }
    // Skips the children as well. Leaving here needs no restoring, because neither the clip nor
    // the rest state has been changed yet.
    if (tint.a <= 0 || (masked && inner.Empty())) return;
    if (masked) ApplyClip(inner);
    // Growing or shrinking towards its rest scale: what lies under it is kept at rest.
    const bool wasResting = ctx_.resting();
    const Affine wasFix = ctx_.restFix();
    if (rest) {
        const Vec3 s = node->localScale();
        const Vec2 k{rest->scale.x / s.x, rest->scale.y / s.y};
        // Already at rest, there is nothing to correct. A current scale of 0 gives infinity or
        // NaN, which these tests refuse, as they do a mirrored ratio.
        if ((k.x != 1 || k.y != 1) && k.x > 0 && k.y > 0 && std::isfinite(k.x) && std::isfinite(k.y)) {
            // Output pixels now to output pixels at rest: the node's transform with its
            // scale at rest, after its own transform undone.
            const Affine fix =
                (wasResting ? wasFix : Affine{}) * (m * Affine{k.x, 0, 0, k.y, 0, 0}) * m.Inverse();
            // A node at output x 100, at scale 0.5 with rest scale 1, has k = 2 and a fix of 2x -
            // 100: pixel 110, local 20, goes to 120, where it lies at rest. A fix that turns or
            // skews is not used, and the state from above stays.
            if (std::fabs(fix.b) < 1e-6f && std::fabs(fix.c) < 1e-6f) ctx_.SetRest(true, fix);
        }
    }

    // The context is shared by the whole tree and the children overwrite it, so this node's
    // graphics must all be drawn before the recursion below.
    ctx_.SetNode(node, m, tint);
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            ctx_.Begin();
            DrawGraphic(*g, ctx_);
            ++drawn_;
        }
    }
    // Index loop: children are not added while drawing, but the list may be long.
    const auto& children = node->children();
    for (size_t i = 0; i < children.size(); ++i) DrawNode(children[i].get(), inner, tint);
    // Puts the parent's clip back for the next sibling; the rest state is restored for the same
    // reason.
    if (masked) ApplyClip(clip);
    ctx_.SetRest(wasResting, wasFix);
}

}  // namespace engine
