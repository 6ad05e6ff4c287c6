#pragma once
// Draws the scene graph with an SDL_Renderer: the active scene, then the kept
// (persistent) nodes; every active node in sibling order, parent before children. The
// camera's screen (the layout's 720 x 1280 reference) is letterboxed into the output,
// which is the window or, for screenshots and tests, a software surface.
#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Node;
class Scene;
class SpriteAtlas;

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    // SDL's software renderer samples triangles without filtering; turned sprites go another way.
    bool software() const { return software_; }

    // Colour of the bars outside the letterboxed layout, and of the layout's empty background.
    Color barColor = Color::Bytes(24, 26, 40);
    Color backgroundColor = Color::Bytes(40, 44, 64);

    // Clears the output and draws the active scene and the kept nodes (does not present).
    void RenderFrame();
    // Draws one tree (a node in a loaded scene) with the current viewport.
    void DrawTree(Node* root);

    // Letterbox of the camera's screen inside the output, updated by RenderFrame.
    void UpdateViewport();
    const SDL_Rect& viewport() const { return viewport_; }
    float viewportScale() const { return viewportScale_; }
    // Output pixels (a window's mouse position) to camera screen pixels, and back.
    Vec2 OutputToScreen(Vec2 output) const;
    Vec2 ScreenToOutput(Vec2 screen) const;

    // A solid, alpha-blended rectangle in output pixels, inside the current clip. On a
    // software canvas it is written straight into the picture.
    void FillRect(const SDL_FRect& rect, SDL_Color color);

    SDL_Texture* AtlasTexture(const SpriteAtlas* atlas);
    SDL_Texture* CreateTexture(SDL_Surface* surface);
    // A transparent texture to draw into, blended when copied (kept pictures).
    SDL_Texture* CreateTargetTexture(int width, int height);
    // Drawing goes into a transparent picture of width x height for `pic`, unclipped, until
    // EndPicture. On a software canvas it is drawn in one texture shared by all pictures
    // and read back into `pic`, which keeps only its pixels; elsewhere into its own texture.
    bool BeginPicture(KeptPicture& pic, int width, int height);
    void EndPicture(KeptPicture& pic);
    // Copies a kept picture pixel for pixel with its top-left at output (x, y), inside the
    // current clip, leaving out its hole.
    void CopyPicture(SDL_Texture* picture, int x, int y, const KeptPicture& pic);
    // The same (without a hole) stretched by kx, ky with its top-left at output (x, y),
    // each pixel taken from the picture's nearest one.
    void CopyPictureScaled(SDL_Texture* picture, float x, float y, float kx, float ky,
                           const KeptPicture& pic);
    // Drawing goes onto a software canvas, whose pixels the renderer can write itself.
    bool onCanvas() const { return target_ != nullptr && !inPicture_; }
    // On a software canvas: a kept picture put as it is with its top-left at (x, y),
    // tinted (false, nothing drawn, elsewhere).
    bool BlendTinted(const KeptPicture& pic, int x, int y, SDL_Color tint);
    const std::shared_ptr<RendererTextures>& textures() const { return textures_; }

    // Graphics drawn by the last frame (benchmarks, tests).
    int drawnGraphics() const { return drawn_; }

private:
    struct Clip {
        float x0, y0, x1, y1;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    void DrawNode(Node* node, const Clip& clip, Color tint);
    void ApplyClip(const Clip& clip);
    void ClearClip();

    SDL_Renderer* sdl_;
    SDL_Surface* target_ = nullptr;  // the software canvas's picture, when drawing into one
    SDL_Rect clipRect_{0, 0, 0, 0};
    bool clipped_ = false;
    bool inPicture_ = false;
    std::shared_ptr<RendererTextures> textures_;
    std::unordered_map<uint32_t, SDL_Texture*> atlasTextures_;
    RenderTexture scratch_;  // what kept pictures on a software canvas are drawn in
    RenderContext ctx_;
    SDL_Rect viewport_{0, 0, 720, 1280};
    float viewportScale_ = 1;
    Affine view_;  // world units to output pixels
    Clip rootClip_{0, 0, 720, 1280};
    int drawn_ = 0;
    bool software_ = false;
};

}  // namespace engine
