#pragma once
// Builds level objects from level content, for play (objects move, spin and fall), for
// the editor (objects carry the editor's marker and stay still) and for list
// thumbnails (objects are only drawn). Stateless.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/NodeSingleton.h"
#include "game/data/ConfigRecords.h"
#include "game/level/LevelContent.h"

namespace vorbel {

enum class LevelGeneratorType : int32_t { Playable = 0, Editor = 1, LevelList = 2 };

class LevelGenerater : public NodeSingleton<LevelGenerater> {
public:
    // Parses content and builds it under a new detached node named "Level". Content that
    // is not a level gives the "Level" node empty, without the level behaviour, and a
    // log line.
    std::unique_ptr<engine::Node> GetLevel(std::string_view content, LevelGeneratorType generatorType);

    // Builds the start player and every placed element under parent; returns the
    // element nodes in content order (never carriers) and the start player through
    // `player`. Hostile entries (unknown id, missing template) reject the whole list.
    std::optional<std::vector<engine::Node*>> GetLevel(const std::vector<ElementData>* elementDatas,
                                                       engine::Node* parent, LevelGeneratorType generatorType,
                                                       engine::Node*& player);

    // The node an element is to be attached to (a moving carrier in play, else parent).
    engine::Node* ApplyParamToElement(engine::Node* element, engine::Node* parent, const ElementData& data,
                                      LevelGeneratorType generatorType);

    // The element catalogue lookup; the default is ConfigMan.GetElementConfig (tests
    // give their own catalogue). Null for an unknown id.
    using CatalogueLookup = std::function<const ElementConfig*(int32_t id)>;
    static void SetCatalogue(CatalogueLookup lookup);

    // Editor mode: attaches the editor's ElementComponent (config, gravity, param) and
    // switches off the image's touch hit-testing. Set by the editor.
    using EditorDecorator =
        std::function<void(engine::Node* element, const ElementConfig& config, const ElementData& data)>;
    static void SetEditorDecorator(EditorDecorator decorate);
};

}  // namespace vorbel
