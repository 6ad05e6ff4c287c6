#pragma once
// A canvas at the screen's centre with an event system; touches are given in layout
// units (origin at the centre, y up) and turned into screen pixels.
#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiComponents.h"

namespace ui_test {

using engine::Vec2;

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        events_ = &engine::EventSystem::Ensure();
        canvas_ = engine::Node::Create("Canvas");
        canvas_->SetSizeDelta({720, 1280});
        canvas_->SetLocalScale(0.01f);
    }

    static Vec2 Screen(Vec2 layout) { return {360 + layout.x, 640 - layout.y}; }
    engine::Node* Panel(engine::Node* parent, Vec2 pos, Vec2 size, const char* name = "Panel") {
        engine::Node* n = engine::Node::Create(name, parent);
        n->SetSizeDelta(size);
        n->SetLocalPosition({pos.x, pos.y, 0});
        n->AddComponent<engine::Image>();
        return n;
    }
    void Press(Vec2 layout, int finger = 0) {
        E().input().Press(finger, Screen(layout));
        E().Step(1.0f / 60);
    }
    void MoveTo(Vec2 layout, int finger = 0) {
        E().input().Move(finger, Screen(layout));
        E().Step(1.0f / 60);
    }
    void Release(Vec2 layout, int finger = 0) {
        E().input().Release(finger, Screen(layout));
        E().Step(1.0f / 60);
    }
    void Tap(Vec2 layout) {
        Press(layout);
        Release(layout);
    }
    // A drag in even steps, one frame each.
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }

    engine::EventSystem* events_ = nullptr;
    engine::Node* canvas_ = nullptr;
};

}  // namespace ui_test
