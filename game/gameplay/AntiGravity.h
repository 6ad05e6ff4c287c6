#pragma once
// An "Anti" zone: its strength for the ball, and the dots that drift up inside it.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Template;
}

namespace vorbel {

// Speed and turning height of one drifting dot.
class DotsParam : public engine::Component {
public:
    float speed = 0;
    float maxY = 0;
};

class AntiGravity : public engine::Component {
public:
    float gravityScale = 1;
    float maxWidth = 0;
    float maxHeight = 0;
    float MoveSpeed = 200;
    std::vector<engine::Ref<engine::Node>> dots;
    // Each dot's parameters, parallel to `dots`, so the per-frame drift needs no lookups.
    std::vector<DotsParam*> dotParams;
    const engine::Template* dotPrefab = nullptr;
    bool stopped = false;

    void ClearDots();
    void UpdateDots();
    void Stop() { stopped = true; }

    void Start() override;
    void Update(float dt) override;

    // The number of dots a zone of that size gets.
    static int DotCount(float width, float height);

private:
    void DrawParam(DotsParam& p);
};

}  // namespace vorbel
