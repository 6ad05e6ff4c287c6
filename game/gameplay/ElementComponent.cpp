/*
 * Walks an element's node tree and turns off hit-testing on the images it finds, doing nothing for
 * a null element.
 */
#include "game/gameplay/ElementComponent.h"

#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/Node.h"

namespace vorbel {

void ElementComponent::StopImageTouches(engine::Node* element) {
    if (!element) return;
    std::vector<engine::Image*> images;
    element->GetComponentsInChildren(images, true);
    for (engine::Image* image : images) image->raycastTarget = false;
}

}  // namespace vorbel
