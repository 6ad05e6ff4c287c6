#pragma once
// An in-level item button (hint, memory, magnet, shield) with its stock: a count badge
// while the player has some ("99+" from 100), an add badge when the stock is empty. A tap
// uses one from stock, marks the item on for this level and applies it in the play scene;
// an item already on for the level is not applied twice.
#include <string>

#include "engine/scene/Component.h"
#include "game/core/ItemType.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace vorbel {

struct TTEvent;

class ItemCount : public engine::Component {
public:
    // Template fields, in order.
    ItemType type = ItemType::NONE;
    engine::Node* ndAdd = nullptr;
    engine::Node* ndCount = nullptr;
    engine::Text* lblCount = nullptr;

    void Refresh();
    void OnUseItemClicked();

    // The badge text for a stock of n (n > 0).
    static std::string CountText(int n);

    void Start() override;
    void OnDestroy() override;

private:
    void OnUpdateItem(TTEvent&);
    bool listening_ = false;
};

}  // namespace vorbel
