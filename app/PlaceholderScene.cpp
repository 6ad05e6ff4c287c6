/*
 * Registers a scene whose builder makes a canvas with a background image, a title and a note; the
 * nodes exist only once the scene manager calls the builder.
 */
#include "app/PlaceholderScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

namespace vorbel::app {

void RegisterPlaceholderScene() {
    engine::Engine::Get().scenes().Register(kPlaceholderScene, [](engine::Scene& scene) {
        auto canvas = std::make_unique<engine::Node>("Canvas");
        canvas->SetSizeDelta({720, 1280});
        // Brings the 720 x 1280 layout down to 7.2 x 12.8 world units; children keep using layout
        // units.
        canvas->SetLocalScale(0.01f);
        // Ownership moves to the scene here, so the later nodes hang from the returned pointer and
        // not from canvas, which is now empty.
        engine::Node* root = scene.AddRoot(std::move(canvas));
        engine::Node* bg = engine::Node::Create("bg", root);
        bg->SetAnchors({0, 0}, {1, 1});
        auto* image = bg->AddComponent<engine::Image>();
        image->SetSprite("Textures/bg", "bg");
        image->raycastTarget = false;
        engine::Node* title = engine::Node::Create("Title", root);
        title->SetSizeDelta({600, 200});
        title->SetLocalPosition({0, 120, 0});
        auto* text = title->AddComponent<engine::Text>();
        text->SetText("Vorbel");
        text->fontSize = 96;
        text->bold = true;
        text->color = engine::Color::Bytes(79, 98, 210);
        engine::Node* note = engine::Node::Create("Note", root);
        note->SetSizeDelta({600, 100});
        note->SetLocalPosition({0, -20, 0});
        auto* line = note->AddComponent<engine::Text>();
        line->SetText("The play scene is not part of this build yet.");
        line->fontSize = 30;
        line->color = engine::Color::Bytes(90, 90, 110);
    });
}

}  // namespace vorbel::app
