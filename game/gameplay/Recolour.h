#pragma once
// Behaviours that recolour level pieces and screens when the player changes a skin
// ("UpdateSkin") or dark mode ("UpdateDarkMode"). Each registers when it starts,
// applies at once, applies again on every event and unregisters when destroyed.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vorbel {

struct TTEvent;

class RecolourBehaviour : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    virtual void Apply() = 0;

protected:
    // "UpdateSkin" or "UpdateDarkMode".
    virtual const char* EventName() const = 0;

private:
    void OnEvent(TTEvent& e);
    bool listening_ = false;
};

class UpdateBallSkin : public RecolourBehaviour {
public:
    void Apply() override;

protected:
    const char* EventName() const override { return "UpdateSkin"; }
};

class UpdateBallSkinTrail : public RecolourBehaviour {
public:
    void Apply() override;

protected:
    const char* EventName() const override { return "UpdateSkin"; }
};

// A piece drawn with the sprite "<prefix><wall theme id>" from "SquareUI".
class UpdatePieceSprite : public RecolourBehaviour {
public:
    void Apply() override;

protected:
    const char* EventName() const override { return "UpdateSkin"; }
    virtual const char* Prefix() const = 0;
};

class UpdateSpeedUpColor : public UpdatePieceSprite {
protected:
    const char* Prefix() const override { return "speedup_"; }
};
class UpdateSpringColor : public UpdatePieceSprite {
protected:
    const char* Prefix() const override { return "spring_"; }
};
class UpdateThornColor : public UpdatePieceSprite {
protected:
    const char* Prefix() const override { return "thorn_"; }
};

class UpdateWallColor : public RecolourBehaviour {
public:
    void Apply() override;

protected:
    const char* EventName() const override { return "UpdateSkin"; }
};

class DarkMode : public RecolourBehaviour {
public:
    void Apply() override;

protected:
    const char* EventName() const override { return "UpdateDarkMode"; }
};

class DarkModeFont : public RecolourBehaviour {
public:
    engine::Color originalColor = engine::Color::White();  // set with the template
    void Apply() override;

protected:
    const char* EventName() const override { return "UpdateDarkMode"; }
};

class Dot : public RecolourBehaviour {
public:
    void Apply() override;

protected:
    const char* EventName() const override { return "UpdateDarkMode"; }
};

}  // namespace vorbel
