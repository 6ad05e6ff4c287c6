#pragma once
// One entry of the editor's palette: the element's icon and name; a tap places a new
// piece of it.
#include "engine/scene/Component.h"
#include "game/data/ConfigRecords.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vorbel {

class ElementItemComponent : public engine::Component {
public:
    engine::Image* image = nullptr;
    ElementConfig config;
    // The entry's name under the icon (optional).
    engine::Text* lblName = nullptr;

    void Init(const ElementConfig& entry);
    void ElementClicked();

    // The text key of an entry's name.
    static std::string NameKey(const ElementConfig& entry);
};

}  // namespace vorbel
