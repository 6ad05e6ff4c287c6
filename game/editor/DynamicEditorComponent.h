#pragma once
// The motion dialog of a selected piece: the direction it first travels, how fast it
// spins, how far and how fast it moves, each with a live label. OK hands over a new
// record; the piece's previous record is never changed.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/level/LevelContent.h"
#include "game/shell/Dialog.h"

namespace engine {
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace vorbel {

class DynamicEditorComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/Editor/DynamicEditView";
    using CloseCallback = std::function<void(std::shared_ptr<const ElementParam>)>;

    static DynamicEditorComponent* CreateAndPop(std::shared_ptr<const ElementParam> param,
                                                CloseCallback callback);
    void Init(const ElementParam* p, CloseCallback callback);

    void OnRotationSpeedChanged();
    void OnMoveDistanceChanged();
    void OnMoveSpeedChanged();
    void OkClicked();
    void CloseClicked();

    // A slider value as its label shows it: rounded to 2 decimals, no trailing zeros.
    static std::string FormatValue(float value);

    engine::Toggle* toggleUp = nullptr;
    engine::Toggle* toggleDown = nullptr;
    engine::Toggle* toggleLeft = nullptr;
    engine::Toggle* toggleRight = nullptr;
    engine::Slider* sliderRotationSpeed = nullptr;
    engine::Slider* sliderMoveDistance = nullptr;
    engine::Slider* sliderMoveSpeed = nullptr;
    engine::Text* lblRotationSpeed = nullptr;
    engine::Text* lblMoveDistance = nullptr;
    engine::Text* lblMoveSpeed = nullptr;
    CloseCallback closeCallback;
    std::shared_ptr<ElementParam> param = std::make_shared<ElementParam>();
    // Left, Right, Up, Down: a toggle's index is its Direction value.
    std::array<engine::Toggle*, 4> toggles{};
};

}  // namespace vorbel
