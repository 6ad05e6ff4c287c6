#pragma once
// What a graphic gets while it draws: the transform from its node's space to output
// pixels, the tint of its subtree, textures and a mesh submitter.
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/KeptPicture.h"

namespace engine {

class Node;
class Renderer;
class SpriteAtlas;
struct Sprite;

class RenderContext {
public:
    explicit RenderContext(Renderer& renderer) : renderer_(renderer) {}

    SDL_Renderer* sdl() const;
    Renderer& renderer() const { return renderer_; }
    const Node* node() const { return node_; }
    // The node's local space (layout units) to output pixels.
    const Affine& transform() const { return transform_; }
    // World units to output pixels (particles and trails live in world space).
    const Affine& worldToOutput() const { return worldToOutput_; }
    // Output pixels per local unit, for rasterising text at its drawn size (at rest, under
    // a node growing or shrinking towards its rest scale).
    float pixelScale() const;
    Color tint() const { return tint_; }
    SDL_Texture* AtlasTexture(const SpriteAtlas* atlas) const;

    // Mesh building: vertices in local space, transformed on the way in.
    void Begin() {
        vertices_.clear();
        indices_.clear();
    }
    int AddVertex(Vec2 local, Color color, Vec2 uv);
    int AddVertexOutput(Vec2 output, Color color, Vec2 uv);
    void AddTriangle(int a, int b, int c);
    // A quad from local corners lo..hi (lo = bottom-left) with texture coordinates uvTopLeft..uvBottomRight.
    void AddQuad(Vec2 lo, Vec2 hi, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color);
    // Draws the mesh built so far. An opaque texture drawn with an opaque vertex colour is
    // copied without blending, which gives the same picture faster.
    void Submit(SDL_Texture* texture, bool opaque = false);
    // A solid rectangle from local corners lo..hi, drawn at once as a fill when the node is
    // not turned; false (nothing drawn) when it is. wholePixels: its edges are rounded to
    // whole output pixels first.
    bool FillQuad(Vec2 lo, Vec2 hi, SDL_Color color, bool wholePixels = false);

    // On the software renderer, a graphic covering `bounds` (local) is drawn from `pic`
    // when `key` and the node's placement, but for whole pixels of movement, match the
    // picture's: true, nothing left to draw. Otherwise the caller draws as usual, then calls
    // EndKept; when the key held since the frame before, that drawing is kept in the
    // picture first. `hole` (local, upright nodes only) is left out of the picture for the
    // caller to fill.
    bool DrawKept(KeptPicture& pic, PictureKey key, Rect bounds, Rect hole = {});
    void EndKept(KeptPicture& pic);
    // Drawing goes into a kept picture: textures are copied without blending.
    bool recording() const { return recording_; }

    // Under a node growing or shrinking towards its rest scale (RestScale): `fix` takes the
    // output pixels of where things are drawn now to where they are at rest.
    void SetRest(bool resting, const Affine& fix) {
        resting_ = resting;
        restFix_ = fix;
    }
    bool resting() const { return resting_; }
    const Affine& restFix() const { return restFix_; }

    // Set by the renderer for each node it visits.
    void SetNode(const Node* node, const Affine& transform, Color tint) {
        node_ = node;
        transform_ = transform;
        tint_ = tint;
    }
    void SetWorldToOutput(const Affine& m) { worldToOutput_ = m; }

private:
    Renderer& renderer_;
    const Node* node_ = nullptr;
    Affine transform_;
    Affine worldToOutput_;
    Color tint_ = Color::White();
    void Stretch(KeptPicture& pic, SDL_Texture* kept);

    Affine placed_;  // the transform while a picture is drawn into
    bool resting_ = false;
    Affine restFix_;
    bool recording_ = false;  // drawing goes into a kept picture
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

SDL_Color ToSdl(Color c);

}  // namespace engine
