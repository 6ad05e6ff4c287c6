#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Node.h"

namespace engine {

Rect Image::DrawRect() const {
    Rect r = node()->rect();
    if (r.width <= 0 && r.height <= 0 && sprite_) {
        // A node without a layout size shows the sprite at its native size around the pivot.
        Vec2 p = node()->pivot();
        Vec2 s = sprite_->size();
        r = {-p.x * s.x, -p.y * s.y, s.x, s.y};
    }
    if (preserveAspect && sprite_ && imageType != ImageType::Sliced && r.width > 0 && r.height > 0) {
        float spriteAspect = static_cast<float>(sprite_->w) / static_cast<float>(sprite_->h);
        float rectAspect = r.width / r.height;
        if (spriteAspect > rectAspect) {
            float h = r.width / spriteAspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        } else {
            float w = r.height * spriteAspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        }
    }
    return r;
}

void Image::Draw(RenderContext& ctx) {
    Resolve();
    Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    Color c = color * ctx.tint();
    if (c.a <= 0) return;
    if (imageType == ImageType::Sliced && sprite_ && !sprite_->border.empty())
        DrawSliced(ctx, r, c);
    else if (imageType == ImageType::Filled)
        DrawFilled(ctx, r, c);
    else
        DrawSimple(ctx, r, c);
}

namespace {

// Texture coordinates of a sprite's corners: top-left and bottom-right.
struct SpriteUv {
    Vec2 tl{0, 0}, br{1, 1};
};

SpriteUv UvOf(const Sprite* s) {
    if (!s || !s->atlas || s->atlas->width() <= 0 || s->atlas->height() <= 0) return {};
    float aw = static_cast<float>(s->atlas->width()), ah = static_cast<float>(s->atlas->height());
    return {{s->x / aw, s->y / ah}, {(s->x + s->w) / aw, (s->y + s->h) / ah}};
}

// A turned (not sheared) sprite on the software renderer: its rotating copy filters, where
// its triangles would not. True when drawn.
bool DrawTurnedCopy(RenderContext& ctx, const Sprite& s, Rect r, Color c) {
    const Affine& m = ctx.transform();
    if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f) return false;  // upright: triangles are fine
    Vec2 ex{m.a, m.b}, ey{m.c, m.d};
    float lx = ex.Length(), ly = ey.Length();
    if (lx <= 0 || ly <= 0 || std::fabs(Vec2::Dot(ex, ey)) > 1e-3f * lx * ly) return false;
    SDL_Texture* tex = ctx.AtlasTexture(s.atlas);
    if (!tex) return false;
    Vec2 centre = m.Apply(r.center());
    SDL_FRect dst{centre.x - r.width * lx * 0.5f, centre.y - r.height * ly * 0.5f, r.width * lx,
                  r.height * ly};
    SDL_Rect src{s.x, s.y, s.w, s.h};
    double angle = std::atan2(m.b, m.a) * kRad2Deg;
    // Local y runs up the picture; a mirrored transform flips it.
    SDL_RendererFlip flip = m.a * m.d - m.b * m.c > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    SDL_Color k = ToSdl(c);
    SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(tex, k.a);
    if (ctx.recording()) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopyExF(ctx.sdl(), tex, &src, &dst, angle, nullptr, flip);
    if (ctx.recording()) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

// The colour a flat texel has once tinted by the vertex colour, as the texture path
// would modulate it.
SDL_Color Tinted(const FlatColor& texel, SDL_Color tint) {
    auto mul = [](Uint8 x, Uint8 y) { return static_cast<Uint8>(x * y / 255); };
    return {mul(texel.r, tint.r), mul(texel.g, tint.g), mul(texel.b, tint.b), mul(texel.a, tint.a)};
}

}  // namespace

void Image::DrawSimple(RenderContext& ctx, Rect r, Color c) {
    // A plain colour, or a sprite of one colour, is a fill: far cheaper than a stretched
    // texture on the software renderer.
    if (!sprite_ || sprite_->WholeColor().flat) {
        SDL_Color k = sprite_ ? Tinted(sprite_->WholeColor(), ToSdl(c)) : ToSdl(c);
        if (ctx.FillQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, k)) return;
    }
    // An opaque sprite drawn upright and untinted is copied without blending, which no
    // kept picture beats.
    bool plainCopy =
        sprite_ && sprite_->Opaque() && c.a >= 1 && ctx.transform().b == 0 && ctx.transform().c == 0;
    if (sprite_ && !plainCopy && ctx.DrawKept(kept_, KeyOf(r, c), r)) return;
    if (!sprite_ || !ctx.renderer().software() || !DrawTurnedCopy(ctx, *sprite_, r, c)) {
        SpriteUv uv = UvOf(sprite_);
        ctx.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, uv.tl, uv.br, c);
        ctx.Submit(sprite_ ? ctx.AtlasTexture(sprite_->atlas) : nullptr, sprite_ && sprite_->Opaque());
    }
    ctx.EndKept(kept_);
}

void Image::DrawSliced(RenderContext& ctx, Rect r, Color c) {
    const Sprite& s = *sprite_;
    if (s.WholeColor().flat) {
        DrawSimple(ctx, r, c);
        return;
    }
    SpriteBorder b = s.border;
    // Borders wider than the rectangle shrink together, as corners cannot overlap.
    float fx = b.left + b.right > r.width ? r.width / (b.left + b.right) : 1.0f;
    float fy = b.bottom + b.top > r.height ? r.height / (b.bottom + b.top) : 1.0f;
    float xs[4] = {r.xMin(), r.xMin() + b.left * fx, r.xMax() - b.right * fx, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.bottom * fy, r.yMax() - b.top * fy, r.yMax()};
    // A stretched middle of one colour (a panel's body) is filled instead.
    bool fillMiddle = s.InsideColor().flat && ctx.transform().b == 0 && ctx.transform().c == 0;
    Rect hole = fillMiddle ? Rect{xs[1], ys[1], xs[2] - xs[1], ys[2] - ys[1]} : Rect{};
    if (!ctx.DrawKept(kept_, KeyOf(r, c), r, hole)) {
        DrawSlicedEdges(ctx, c, xs, ys, fillMiddle);
        ctx.EndKept(kept_);
    }
    if (fillMiddle && xs[2] > xs[1] && ys[2] > ys[1]) {
        Vec2 lo{xs[1], ys[1]}, hi{xs[2], ys[2]};
        if (kept_.stretched) {
            // The stretched edges meet the middle only to a pixel: it reaches a pixel under them.
            const Vec2 pixel{1 / std::fabs(ctx.transform().a), 1 / std::fabs(ctx.transform().d)};
            lo = lo - pixel, hi = hi + pixel;
        }
        ctx.FillQuad(lo, hi, Tinted(s.InsideColor(), ToSdl(c)), true);
    }
}

void Image::DrawSlicedEdges(RenderContext& ctx, Color c, const float xs[4], const float ys[4],
                            bool skipMiddle) {
    const Sprite& s = *sprite_;
    SpriteBorder b = s.border;
    float aw = static_cast<float>(s.atlas->width()), ah = static_cast<float>(s.atlas->height());
    float us[4] = {s.x / aw, (s.x + b.left) / aw, (s.x + s.w - b.right) / aw, (s.x + s.w) / aw};
    // Local y grows upwards, the picture's rows downwards.
    float vs[4] = {(s.y + s.h) / ah, (s.y + s.h - b.bottom) / ah, (s.y + b.top) / ah, s.y / ah};
    // Upright, the grid lies on whole output pixels (as the middle's fill does): patches
    // that meet inside a pixel leave it uncovered on the software renderer, which copies
    // each patch as a rectangle cut to whole pixels. That is a seam while a dialog scales.
    const Affine& m = ctx.transform();
    const bool upright = m.b == 0 && m.c == 0;
    Vec2 out[4][4];
    int idx[4][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            Vec2 p = m.Apply({xs[i], ys[j]});
            if (upright) p = {std::round(p.x), std::round(p.y)};
            out[j][i] = p;
            idx[j][i] = ctx.AddVertexOutput(p, c, {us[i], vs[j]});
        }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            if (out[j][i + 1].x == out[j][i].x || out[j + 1][i].y == out[j][i].y) continue;  // no pixel
            if (skipMiddle && i == 1 && j == 1) continue;
            ctx.AddTriangle(idx[j + 1][i], idx[j + 1][i + 1], idx[j][i + 1]);
            ctx.AddTriangle(idx[j + 1][i], idx[j][i + 1], idx[j][i]);
        }
    ctx.Submit(ctx.AtlasTexture(s.atlas), s.Opaque());
}

PictureKey Image::KeyOf(Rect r, Color c) const {
    PictureKey key;
    key.Add(sprite_);
    key.Add(static_cast<std::uint64_t>(AtlasLibrary::Get().generation()));
    key.Add(static_cast<std::uint64_t>(imageType));
    key.Add(r.x), key.Add(r.y), key.Add(r.width), key.Add(r.height);
    SDL_Color k = ToSdl(c);
    key.Add(static_cast<std::uint64_t>(k.r) << 24 | k.g << 16 | k.b << 8 | k.a);
    return key;
}

void Image::DrawFilled(RenderContext& ctx, Rect r, Color c) {
    float amount = Clamp01(fillAmount);
    if (!(amount > 0)) return;  // also NaN
    SpriteUv uv = UvOf(sprite_);
    SDL_Texture* tex = sprite_ ? ctx.AtlasTexture(sprite_->atlas) : nullptr;
    // Normalised rectangle point (0..1, y up) to local space and texture space.
    auto local = [&](Vec2 n) { return Vec2{r.x + n.x * r.width, r.y + n.y * r.height}; };
    auto tex01 = [&](Vec2 n) { return Vec2{Lerp(uv.tl.x, uv.br.x, n.x), Lerp(uv.br.y, uv.tl.y, n.y)}; };

    if (fillMethod != FillMethod::Radial360) {
        Vec2 lo{0, 0}, hi{1, 1};
        bool horizontal = fillMethod == FillMethod::Horizontal;
        float& from = horizontal ? lo.x : lo.y;
        float& to = horizontal ? hi.x : hi.y;
        if (fillOrigin == 0)
            to = amount;
        else
            from = 1 - amount;
        ctx.AddQuad(local(lo), local(hi), tex01({lo.x, hi.y}), tex01({hi.x, lo.y}), c);
        ctx.Submit(tex);
        return;
    }

    // Radial: a fan from the centre, swept from the origin's edge midpoint.
    static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};
    float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    float sweep = amount * 360.0f;
    float dir = fillClockwise ? -1.0f : 1.0f;
    auto onEdge = [](float degrees) {
        float rad = degrees * kDeg2Rad;
        Vec2 d{std::cos(rad), std::sin(rad)};
        float k = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{0.5f + d.x * k, 0.5f + d.y * k};
    };
    auto vertex = [&](Vec2 n) { return ctx.AddVertex(local(n), c, tex01(n)); };
    int centre = vertex({0.5f, 0.5f});
    int prev = vertex(onEdge(start));
    // Origins are edge midpoints, so the square's corners come every 90 degrees from 45.
    for (float d = 45.0f; d < sweep; d += 90.0f) {
        int v = vertex(onEdge(start + dir * d));
        ctx.AddTriangle(centre, prev, v);
        prev = v;
    }
    int last = vertex(onEdge(start + dir * sweep));
    ctx.AddTriangle(centre, prev, last);
    ctx.Submit(tex);
}

}  // namespace engine
