#pragma once
// A sprite drawn into its node's layout rectangle, tinted by its colour.
//   Simple - the whole sprite, stretched (or fitted, with preserveAspect);
//   Sliced - 9-patch using the frame's border, corners kept at their native size;
//   Filled - a part of the sprite by fillAmount: horizontal, vertical or radial (progress bars).
// Without a sprite it draws a plain rectangle of its colour.
#include <string>

#include "engine/render/Graphic.h"
#include "engine/render/KeptPicture.h"

namespace engine {

struct Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() : Graphic(GraphicKind::Image) {}

    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Looks the sprite up in the named atlas; false (and no sprite) when it does not exist.
    // With an empty atlas name the sprite is a picture of its own ("Textures/bg").
    bool SetSprite(const std::string& atlas, const std::string& sprite);
    void SetSprite(const Sprite* sprite);
    const Sprite* sprite() const { return sprite_; }
    const std::string& atlasName() const { return atlas_; }
    const std::string& spriteName() const { return spriteName_; }
    void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
    // Resizes the node to the sprite's size in pixels (one pixel per layout unit).
    void SetNativeSize();

    void Awake() override;
    // Drawing, in the SDL back end.
    void Draw(RenderContext& ctx);

    // Template fields "atlas" and "sprite" may come in either order; the lookup waits for both.
    void SetAtlasName(std::string atlas) {
        atlas_ = std::move(atlas);
        resolvedGeneration_ = 0;
    }
    void SetSpriteName(std::string sprite) {
        spriteName_ = std::move(sprite);
        resolvedGeneration_ = 0;
    }

private:
    Rect DrawRect() const;
    void DrawSimple(RenderContext& ctx, Rect r, Color c);
    void DrawSliced(RenderContext& ctx, Rect r, Color c);
    void DrawSlicedEdges(RenderContext& ctx, Color c, const float xs[4], const float ys[4], bool skipMiddle);
    void DrawFilled(RenderContext& ctx, Rect r, Color c);
    void Resolve();
    PictureKey KeyOf(Rect r, Color c) const;

    std::string atlas_ = "UI";
    std::string spriteName_;
    const Sprite* sprite_ = nullptr;
    uint32_t resolvedGeneration_ = 0;  // 0: not looked up yet
    KeptPicture kept_;
};

}  // namespace engine
