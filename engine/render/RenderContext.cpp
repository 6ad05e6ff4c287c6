#include "engine/render/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

SDL_Color ToSdl(Color c) {
    // Clamping comes before the cast, which could not hold values outside 0 to 255. Rounding is to
    // the nearest: 0.5 gives 127.5 and so 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Renderer* RenderContext::sdl() const {
    return renderer_.sdl();
}

float RenderContext::pixelScale() const {
    const Affine m = resting_ && transform_.b == 0 && transform_.c == 0 ? restFix_ * transform_ : transform_;
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

SDL_Texture* RenderContext::AtlasTexture(const SpriteAtlas* atlas) const {
    return renderer_.AtlasTexture(atlas);
}

int RenderContext::AddVertex(Vec2 local, Color color, Vec2 uv) {
    return AddVertexOutput(transform_.Apply(local), color, uv);
}

int RenderContext::AddVertexOutput(Vec2 p, Color color, Vec2 uv) {
    SDL_Vertex v;
    v.position = {p.x, p.y};
    v.color = ToSdl(color);
    v.tex_coord = {uv.x, uv.y};
    vertices_.push_back(v);
    // The index is good for AddTriangle until the mesh is next emptied.
    return static_cast<int>(vertices_.size()) - 1;
}

void RenderContext::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void RenderContext::AddQuad(Vec2 lo, Vec2 hi, Vec2 uvTL, Vec2 uvBR, Color color) {
    // Local y points up, so the top corners take hi.y together with the top texture row.
    int tl = AddVertex({lo.x, hi.y}, color, uvTL);
    int tr = AddVertex({hi.x, hi.y}, color, {uvBR.x, uvTL.y});
    int br = AddVertex({hi.x, lo.y}, color, uvBR);
    int bl = AddVertex({lo.x, lo.y}, color, {uvTL.x, uvBR.y});
    AddTriangle(tl, tr, br);
    AddTriangle(tl, br, bl);
}

void RenderContext::Submit(SDL_Texture* texture, bool opaque) {
    if (indices_.empty()) return;
    // An opaque texture is not enough: one vertex with alpha below 255, as in a fading subtree,
    // still needs blending.
    bool unblended =
        texture && opaque &&
        std::all_of(vertices_.begin(), vertices_.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
    // Into a kept picture the texels go as they are: the picture is blended when copied.
    if (recording_ && texture) unblended = true;
    // The blend mode is taken when the draw is queued: it can be put back at once.
    if (unblended) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_.sdl(), texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    if (unblended) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    vertices_.clear();
    indices_.clear();
}

namespace {

// A rest transform worked out anew each frame differs in its last bits: rounded, so that
// the picture kept at rest is found again.
float Steady(float v, float step) {
    return std::round(v / step) * step;
}

}  // namespace

void RenderContext::Stretch(KeptPicture& pic, SDL_Texture* kept) {
    const Affine& m = transform_;
    const float kx = m.a / pic.scaleX, ky = m.d / pic.scaleY;
    // The picture's top-left corner, where the graphic's transform puts it now.
    const float x = m.tx + (pic.x - pic.originX) * kx, y = m.ty + (pic.y - pic.originY) * ky;
    renderer_.CopyPictureScaled(kept, x, y, kx, ky, pic);
    pic.stretched = true;
}

bool RenderContext::DrawKept(KeptPicture& pic, PictureKey key, Rect bounds, Rect hole) {
    pic.recording = pic.stretched = false;
    if (!renderer_.software() || recording_) return false;
    const Affine& m = transform_;
    const bool upright = m.b == 0 && m.c == 0;
    // Under a node growing or shrinking towards its rest scale, the picture is kept at rest
    // and drawn stretched to where the graphic is now.
    const bool atRest = resting_ && upright;
    Affine place = m;
    if (atRest) {
        place = restFix_ * m;
        place.a = Steady(place.a, 1.0f / 65536), place.d = Steady(place.d, 1.0f / 65536);
        place.tx = Steady(place.tx, 1.0f / 256), place.ty = Steady(place.ty, 1.0f / 256);
    }
    Vec2 p[4] = {place.Apply({bounds.xMin(), bounds.yMin()}), place.Apply({bounds.xMax(), bounds.yMin()}),
                 place.Apply({bounds.xMin(), bounds.yMax()}), place.Apply({bounds.xMax(), bounds.yMax()})};
    float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // Off the canvas by far, or not a number: drawn as usual.
    if (!(x0 > -4096 && y0 > -4096 && x1 < 8192 && y1 < 8192)) return false;
    // A margin for the rasteriser's rounding and a turned copy's spread.
    constexpr int kMargin = 2;
    int bx = static_cast<int>(std::floor(x0)) - kMargin, by = static_cast<int>(std::floor(y0)) - kMargin;
    int bw = static_cast<int>(std::ceil(x1)) + kMargin - bx,
        bh = static_cast<int>(std::ceil(y1)) + kMargin - by;
    const PictureKey content = key;
    // Moved by whole pixels, the picture is the same.
    key.Add(place.a), key.Add(place.b), key.Add(place.c), key.Add(place.d);
    key.Add(place.tx - std::floor(place.tx)), key.Add(place.ty - std::floor(place.ty));
    key.Add(static_cast<float>(bw)), key.Add(static_cast<float>(bh));
    // Its texture, or on a software canvas its pixels alone.
    SDL_Texture* kept = pic.texture.Get(renderer_);
    const bool have = pic.ready && (kept || !pic.pixels.empty());
    const bool held = key == pic.key;
    const bool unseen = !pic.ready && pic.key == PictureKey{};
    // Showing the same but grown or shrunk since the frame before (a button's pop): drawn
    // stretched from the picture while the scale moves, kept anew once it holds.
    const bool scaling = !atRest && !held && upright && content == pic.content &&
                         (m.a != pic.lastScaleX || m.d != pic.lastScaleY);
    pic.key = key;
    pic.content = content;
    pic.lastScaleX = upright ? m.a : 0, pic.lastScaleY = upright ? m.d : 0;
    if (have && key == pic.drawn) {
        if (atRest)
            Stretch(pic, kept);
        else
            renderer_.CopyPicture(kept, bx, by, pic);
        return true;
    }
    if (scaling && have) {
        const float kx = m.a / pic.scaleX, ky = m.d / pic.scaleY;
        if (kx > 0.5f && kx < 2 && ky > 0.5f && ky < 2) {
            Stretch(pic, kept);
            return true;
        }
    }
    // A graphic that changes every frame (a flying ball) is not worth keeping; one that
    // pops in is kept at rest from its first frame.
    if (!held && !scaling && !(atRest && unseen)) return false;
    pic.ready = false;
    if (!renderer_.BeginPicture(pic, bw, bh)) return false;
    pic.x = bx, pic.y = by;
    pic.holeW = pic.holeH = 0;
    if (hole.width > 0 && hole.height > 0 && upright) {
        // Whole pixels strictly inside the hole, one pixel in for the edges' rounding.
        Vec2 h0 = place.Apply({hole.xMin(), hole.yMin()}), h1 = place.Apply({hole.xMax(), hole.yMax()});
        int hx0 = static_cast<int>(std::ceil(std::min(h0.x, h1.x))) + 1;
        int hy0 = static_cast<int>(std::ceil(std::min(h0.y, h1.y))) + 1;
        int hx1 = static_cast<int>(std::floor(std::max(h0.x, h1.x))) - 1;
        int hy1 = static_cast<int>(std::floor(std::max(h0.y, h1.y))) - 1;
        if (hx1 > hx0 && hy1 > hy0)
            pic.holeX = hx0 - bx, pic.holeY = hy0 - by, pic.holeW = hx1 - hx0, pic.holeH = hy1 - hy0;
    }
    pic.drawn = key;
    pic.scaleX = upright ? place.a : 0, pic.scaleY = upright ? place.d : 0;
    pic.originX = place.tx, pic.originY = place.ty;
    placed_ = transform_;
    transform_ = place;
    transform_.tx -= static_cast<float>(bx);
    transform_.ty -= static_cast<float>(by);
    recording_ = pic.recording = true;
    return false;
}

void RenderContext::EndKept(KeptPicture& pic) {
    if (!pic.recording) return;
    pic.recording = recording_ = false;
    transform_ = placed_;
    renderer_.EndPicture(pic);
    pic.ready = true;
    SDL_Texture* kept = pic.texture.Get(renderer_);
    if (!kept && pic.pixels.empty()) return;
    // Kept at rest, it is drawn stretched to where it is now.
    const Affine& m = transform_;
    const bool elsewhere =
        m.a != pic.scaleX || m.d != pic.scaleY || m.tx != pic.originX || m.ty != pic.originY;
    if (elsewhere && pic.scaleX != 0 && pic.scaleY != 0 && m.b == 0 && m.c == 0)
        Stretch(pic, kept);
    else
        renderer_.CopyPicture(kept, pic.x, pic.y, pic);
}

bool RenderContext::FillQuad(Vec2 lo, Vec2 hi, SDL_Color color, bool wholePixels) {
    if (transform_.b != 0 || transform_.c != 0) return false;
    Vec2 a = transform_.Apply(lo), b = transform_.Apply(hi);
    if (wholePixels) {
        a = {std::round(a.x), std::round(a.y)};
        b = {std::round(b.x), std::round(b.y)};
    }
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    if (!(x1 > x0) || !(y1 > y0)) return true;  // nothing to cover (or not a number)
    renderer_.FillRect({x0, y0, x1 - x0, y1 - y0}, color);
    return true;
}

}  // namespace engine
