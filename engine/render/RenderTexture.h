#pragma once
// Textures made for one renderer (rasterised texts) that may outlive it.
#include <memory>
#include <unordered_set>

struct SDL_Texture;

namespace engine {

class Renderer;

// The textures one renderer made; they go with it. It says how one is destroyed, so a
// graphic without a renderer (headless) links no drawing library.
struct RendererTextures {
    std::unordered_set<SDL_Texture*> live;
    void (*destroy)(SDL_Texture*) = nullptr;
};

// A texture made for one renderer that may outlive it: once the renderer is gone the
// handle is empty rather than dangling.
class RenderTexture {
public:
    RenderTexture() = default;
    ~RenderTexture() { Reset(); }
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    // The texture if it was made by this renderer and still exists.
    SDL_Texture* Get(const Renderer& renderer) const;
    void Set(Renderer& renderer, SDL_Texture* texture);
    void Reset();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    SDL_Texture* texture_ = nullptr;
    std::weak_ptr<RendererTextures> owner_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
