#include "engine/render/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Fonts.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Column (0 left, 1 centre, 2 right) and row (0 top, 1 middle, 2 bottom) of an alignment.
int Column(TextAlign a) {
    // Relies on TextAlign listing three columns per row from the top left: Right is 5, so its
    // column is 5 % 3 = 2 and its row 5 / 3 = 1.
    return static_cast<int>(a) % 3;
}
int Row(TextAlign a) {
    return static_cast<int>(a) / 3;
}

// Tolerance before a changed drawn size is rasterised again: enough to ride out a
// dialog's whole pop-in (0.8 to 1.05 of its size) without a new texture while the size
// moves; the text is crisp again once the size holds (see Draw).
bool CloseEnough(int have, float want) {
    return have > 0 && want <= have * 1.35f && want >= have * 0.6f;
}

}  // namespace

Vec2 Text::PreferredSize() const {
    if (text_.empty()) return {};
    // Fonts are opened at whole sizes, so the text is measured at the nearest one and scaled back
    // at the end: 20.4 is measured at 20 and multiplied by 1.02.
    int size = std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
    TTF_Font* font = Fonts::Get().Font(bold, size);
    if (!font) return {};
    int w = 0, h = 0;
    // Wrapped text is rendered just to learn its size, since TTF_SizeUTF8 measures a single line.
    if (wrap && node()->rect().width > 0) {
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), {255, 255, 255, 255},
                                           static_cast<Uint32>(std::max(1.0f, node()->rect().width)));
        if (!s) return {};
        w = s->w;
        h = s->h;
        SDL_FreeSurface(s);
    } else if (TTF_SizeUTF8(font, text_.c_str(), &w, &h) != 0) {
        return {};
    }
    float k = fontSize / static_cast<float>(size);
    return {w * k, h * k};
}

SDL_Surface* Text::RenderLines(int pixelSize, float wrapLocal) const {
    TTF_Font* font = Fonts::Get().Font(bold, pixelSize);
    if (!font) return nullptr;
    static constexpr int kLineAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                          TTF_WRAPPED_ALIGN_RIGHT};
    TTF_SetFontWrappedAlign(font, kLineAlign[Column(align)]);
    Uint32 wrapPixels =
        wrapLocal > 0 ? static_cast<Uint32>(std::max(1.0f, wrapLocal * pixelSize / fontSize)) : 0;
    // Wrapped rendering with a length of 0 still breaks lines at "\n".
    return TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), {255, 255, 255, 255}, wrapPixels);
}

Rect Text::InkRect() const {
    if (text_.empty() || fontSize <= 0) return {};
    const int size = std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
    const Rect r = node()->rect();
    SDL_Surface* s = RenderLines(size, wrap && r.width > 0 ? r.width : 0);
    if (!s) return {};
    // The ink's box in surface pixels (rows from the top).
    int left = s->w, right = -1, top = s->h, bottom = -1;
    if (SDL_LockSurface(s) == 0) {
        for (int y = 0; y < s->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                Uint8 cr, cg, cb, ca;
                SDL_GetRGBA(row[x], s->format, &cr, &cg, &cb, &ca);
                if (ca < 64) continue;  // antialiasing fringe
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        SDL_UnlockSurface(s);
    }
    const int sw = s->w, sh = s->h;
    SDL_FreeSurface(s);
    if (right < left) return {};
    float k = fontSize / static_cast<float>(size);
    float w = sw * k, h = sh * k;
    if (shrinkToFit && r.width > 0 && w > r.width) k *= r.width / w, w = sw * k, h = sh * k;
    // The same placement as Draw.
    const int col = Column(align), row = Row(align);
    const float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
    const float y = row == 0 ? r.yMax() - h : row == 1 ? r.center().y - h * 0.5f : r.yMin();
    return {x + left * k, y + (sh - 1 - bottom) * k, (right - left + 1) * k, (bottom - top + 1) * k};
}

bool Text::Rasterise(RenderContext& ctx, int pixelSize, float wrapLocal) {
    rasterText_ = text_;
    rasterSize_ = pixelSize;
    rasterWrap_ = wrapLocal;
    rasterBold_ = bold;
    rasterAlign_ = align;
    ++rasterCount_;
    texture_.Reset();
    SDL_Surface* s = RenderLines(pixelSize, wrapLocal);
    if (!s) return false;
    texture_.Set(ctx.renderer(), ctx.renderer().CreateTexture(s));
    SDL_FreeSurface(s);
    return texture_.Get(ctx.renderer()) != nullptr;
}

void Text::Draw(RenderContext& ctx) {
    if (text_.empty() || fontSize <= 0) return;
    Color c = color * ctx.tint();
    if (c.a <= 0) return;
    Rect r = node()->rect();
    float want = std::min(fontSize * ctx.pixelScale(), 512.0f);
    if (want < 1) return;
    float wrapLocal = wrap && r.width > 0 ? r.width : 0;
    // Within the tolerance while the size moves; once it holds still for a frame the text
    // is rasterised at its exact size, so a settled dialog is as crisp as one drawn once.
    bool settledElsewhere = want == lastWant_ && static_cast<int>(std::lround(want)) != rasterSize_;
    lastWant_ = want;
    bool sameInput = rasterText_ == text_ && rasterWrap_ == wrapLocal && rasterBold_ == bold &&
                     rasterAlign_ == align && CloseEnough(rasterSize_, want) && !settledElsewhere;
    if (!sameInput || (!texture_.Get(ctx.renderer()) && !rasterFailed_)) {
        rasterFailed_ = !Rasterise(ctx, static_cast<int>(std::lround(want)), wrapLocal);
    }
    // A text that cannot be drawn (missing font, bad UTF-8) is not retried every frame.
    if (rasterFailed_) return;
    SDL_Texture* tex = texture_.Get(ctx.renderer());
    float k = fontSize / static_cast<float>(rasterSize_);  // layout units per texture pixel
    float w = texture_.width() * k, h = texture_.height() * k;
    if (shrinkToFit && r.width > 0 && w > r.width) {
        float f = r.width / w;
        w *= f;
        h *= f;
    }
    int col = Column(align), row = Row(align);
    float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
    float y = row == 0 ? r.yMax() - h : row == 1 ? r.center().y - h * 0.5f : r.yMin();
    PictureKey key;
    // The rasterisation, not only its texture: a new texture may take a freed one's address.
    key.Add(tex), key.Add(static_cast<std::uint64_t>(rasterCount_));
    key.Add(x), key.Add(y), key.Add(w), key.Add(h);
    SDL_Color tint = ToSdl(c);
    key.Add(static_cast<std::uint64_t>(tint.r) << 24 | tint.g << 16 | tint.b << 8 | tint.a);
    Rect bounds{x, y, w, h};
    if (ctx.DrawKept(kept_, key, bounds)) return;
    ctx.AddQuad({x, y}, {x + w, y + h}, {0, 0}, {1, 1}, c);
    ctx.Submit(tex);
    ctx.EndKept(kept_);
}

}  // namespace engine
