#include "engine/render/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Renderer* RenderContext::sdl() const {
    return renderer_.sdl();
}

float RenderContext::pixelScale() const {
    return std::sqrt(std::fabs(transform_.a * transform_.d - transform_.b * transform_.c));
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
    return static_cast<int>(vertices_.size()) - 1;
}

void RenderContext::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void RenderContext::AddQuad(Vec2 lo, Vec2 hi, Vec2 uvTL, Vec2 uvBR, Color color) {
    int tl = AddVertex({lo.x, hi.y}, color, uvTL);
    int tr = AddVertex({hi.x, hi.y}, color, {uvBR.x, uvTL.y});
    int br = AddVertex({hi.x, lo.y}, color, uvBR);
    int bl = AddVertex({lo.x, lo.y}, color, {uvTL.x, uvBR.y});
    AddTriangle(tl, tr, br);
    AddTriangle(tl, br, bl);
}

void RenderContext::Submit(SDL_Texture* texture, bool opaque) {
    if (indices_.empty()) return;
    bool unblended =
        texture && opaque &&
        std::all_of(vertices_.begin(), vertices_.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
    // The blend mode is taken when the draw is queued: it can be put back at once.
    if (unblended) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_.sdl(), texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    if (unblended) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    vertices_.clear();
    indices_.clear();
}

bool RenderContext::FillQuad(Vec2 lo, Vec2 hi, SDL_Color color) {
    if (transform_.b != 0 || transform_.c != 0) return false;
    Vec2 a = transform_.Apply(lo), b = transform_.Apply(hi);
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    if (!(x1 > x0) || !(y1 > y0)) return true;  // nothing to cover (or not a number)
    renderer_.FillRect({x0, y0, x1 - x0, y1 - y0}, color);
    return true;
}

}  // namespace engine
