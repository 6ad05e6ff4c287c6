#pragma once
// A label in DejaVu Sans: colour, alignment in its node's rectangle, wrapping at the
// rectangle's width, size in layout units. With a localisation key the text comes from
// the language table. The rasterised text is kept as a texture and redrawn only when the
// text, its layout or its drawn size (beyond a tolerance) changes.
#include <string>

#include "engine/render/Graphic.h"
#include "engine/render/KeptPicture.h"
#include "engine/render/RenderTexture.h"

struct SDL_Surface;

namespace engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// "TopLeft", "Top", "Center", "BottomRight", ... (also "UpperLeft", "MiddleCenter", "LowerRight").
bool ParseTextAlign(const std::string& name, TextAlign& out);

class Text : public Graphic {
public:
    // Labels let touches through to what is under them.
    Text() : Graphic(GraphicKind::Text) { raycastTarget = false; }

    float fontSize = 32;
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    bool bold = false;
    // Scales the text down when it is wider than the rectangle (long translations on buttons).
    bool shrinkToFit = false;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& key() const { return key_; }
    // Sets the key and takes its text from the language table now.
    void SetKey(std::string key);
    // Stores the key for Awake to look up (template loading, before the table may be ready).
    void SetKeyDeferred(std::string key) { key_ = std::move(key); }

    // Size of the laid-out text in layout units (wrapped at the rectangle's width when wrap
    // is on); zero when the font is missing.
    Vec2 PreferredSize() const;
    // Where the text's pixels fall in the node's space at its layout size: the laid-out
    // text placed by the alignment (scaled by shrinkToFit), trimmed to the pixels that are
    // drawn. Empty when nothing is drawn. Layout checks compare it with the rectangle.
    Rect InkRect() const;

    void Awake() override;
    // Drawing, in the SDL back end.
    void Draw(RenderContext& ctx);

    // Times the text was rasterised (tests of the cache).
    int rasterCount() const { return rasterCount_; }

private:
    bool Rasterise(RenderContext& ctx, int pixelSize, float wrapLocal);
    // The text laid out in white at that pixel size, wrapped at wrapLocal layout units (0:
    // only at line breaks); null when the font is missing or the text cannot be drawn.
    SDL_Surface* RenderLines(int pixelSize, float wrapLocal) const;

    std::string text_;
    std::string key_;
    RenderTexture texture_;
    KeptPicture kept_;  // the tinted text at its drawn size (software renderer)
    // What the texture shows.
    std::string rasterText_;
    int rasterSize_ = 0;
    float lastWant_ = 0;  // drawn size asked for by the previous frame
    float rasterWrap_ = -1;
    bool rasterBold_ = false;
    TextAlign rasterAlign_ = TextAlign::Center;
    int rasterCount_ = 0;
    bool rasterFailed_ = false;
};

}  // namespace engine
