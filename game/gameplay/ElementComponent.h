#pragma once
// The marker on every element node in the editor: the catalogue entry it was made from
// and its motion parameters. The record is replaced, never changed in place, when the
// parameters are edited, so copies made earlier keep what they had.
#include <memory>

#include "engine/scene/Component.h"
#include "game/data/ConfigRecords.h"
#include "game/level/LevelContent.h"

namespace engine {
class Node;
}

namespace vorbel {

class ElementComponent : public engine::Component {
public:
    ElementConfig config;
    // None until the parameters are first edited (or the element came from content).
    std::shared_ptr<const ElementParam> param;
    bool gravity = true;

    // Switches off touch hit-testing of every image of the element, so touches reach
    // the editor's handles instead.
    static void StopImageTouches(engine::Node* element);
};

}  // namespace vorbel
