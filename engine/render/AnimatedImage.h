#pragma once
// An animated picture (a GIF, decoded with giflib, or a still PNG) drawn into its node's layout rectangle and
// looping through its frames, each shown for its own delay. The frames are decoded once into one strip and
// drawn with nearest-neighbour filtering. It runs on unscaled time, so it keeps moving while the game is
// paused.
#include <string>
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/render/PictureSize.h"
#include "engine/render/RenderTexture.h"

struct SDL_Surface;

namespace engine {

class AnimatedImage : public Graphic {
public:
    // Pictures larger than this (width x height x frames) are refused rather than decoded
    // into a strip that would not fit a texture.
    static constexpr int kMaxStripHeight = 8192;
    static constexpr int kMaxWidth = 2048;

    AnimatedImage() : Graphic(GraphicKind::AnimatedImage) {}
    ~AnimatedImage() override;

    // What Load accepts, told from the headers alone: false, with why, for a picture that
    // is not a whole GIF or PNG or would decode larger than the limits.
    static bool Check(const std::string& bytes, std::string& why);
    static PictureLimits Limits();
    // Decodes an animated GIF (or a PNG, as one frame) from bytes, after Check; on failure
    // keeps nothing, sets why and returns false.
    bool Load(const std::string& bytes, std::string& why);
    void Clear();

    bool loaded() const { return strip_ != nullptr; }
    int frameCount() const { return static_cast<int>(delaysMs_.size()); }
    int currentFrame() const { return frame_; }
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }
    // The colour of a frame's pixel (x, y from the top left), for checks of what was decoded.
    Color PixelOf(int frame, int x, int y) const;

    void Update(float dt) override;
    // Drawing, in the SDL back end.
    void Draw(RenderContext& ctx);

private:
    SDL_Surface* strip_ = nullptr;  // frames stacked top to bottom, RGBA
    std::vector<int> delaysMs_;
    int width_ = 0, height_ = 0;
    int frame_ = 0;
    double elapsedMs_ = 0;
    RenderTexture texture_;
};

}  // namespace engine
