#pragma once
// The handles on the selected piece: a frame of resize grips, rotation arrows at its
// corners, and the delete, copy and parameter buttons. It reads the first touch each
// frame and turns it into one gesture: drag a grip, turn an arrow, drag a piece (which
// selects it) or drag the start player. Every gesture keeps the piece wholly inside
// the level area.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/data/ConfigRecords.h"
#include "game/editor/EditorGeometry.h"
#include "game/level/LevelContent.h"

namespace vorbel {

class ElementComponent;

// The axis a resize grip works on; on every grip of the handles template.
class GridDirection : public engine::Component {
public:
    MoveDirection direction = MoveDirection::None;
};

class EditorComponent : public engine::Component {
public:
    engine::Vec2 ContentOffset = editor_geometry::kContentOffset;
    engine::Ref<engine::Node> target;
    engine::Node* content = nullptr;
    engine::Node* ndScale = nullptr;
    engine::Node* ndCenterScale = nullptr;
    // Template groups: the rotation arrows, the frame picture and the three buttons.
    engine::Node* ndArrows = nullptr;
    engine::Node* ndFrame = nullptr;
    engine::Node* ndButtons = nullptr;
    std::vector<engine::Node*> grids;
    std::vector<engine::Node*> arrows;
    bool hasTouch = false;
    engine::Node* closestGrid = nullptr;
    MoveDirection closestGridDirection = MoveDirection::None;
    engine::Vec2 closestGridOffset{};
    engine::Vec2 closestElementOffset{};
    engine::Ref<engine::Node> selectElement;
    engine::Ref<engine::Node> selectPlayer;
    engine::Vec2 selectPlayerOffset{};
    float closestArrowOffset = 0;
    engine::Node* closestArrow = nullptr;
    engine::Vec2 startSize{};
    engine::Vec2 lastSize{};
    EditorType editorType = EditorType::Normal;
    engine::Vec2 targetOriginalSize{};
    engine::Rect ndLevelRect{};
    ElementComponent* elementComp = nullptr;
    std::array<int, 3> xList{1, 0, -1};
    std::array<int, 3> yList{0, 1, -1};

    void ShowContent();
    void HideContent();
    bool contentShown() const;
    void InitLevelRect(const engine::Rect& rect);
    void InitTarget(engine::Node* t);

    void DeleteClicked();
    void CopyClicked();
    void DynamicEditorClicked();

    // Where a copy of the target goes: the first free place around it by the fixed
    // offsets, or on it when the piece fills the area.
    engine::Vec2 CopyPosition() const;
    // The position clamp and the rotation check, for the selected piece or any node
    // of the level area; a balloon also keeps out of the item buttons' area.
    engine::Vec2 ClampToArea(engine::Node* n, engine::Vec2 p) const;
    float CheckRotation(engine::Node* n, float angle) const;
    // The resize grip a press at that screen point takes: the one whose picture is under
    // it, else the one whose touch area holds it; the nearest where several do.
    engine::Node* GripAt(engine::Vec2 screen) const;

    void Awake() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;

private:
    engine::Vec2 area() const { return {ndLevelRect.width, ndLevelRect.height}; }
    void Layout(engine::Vec2 half);
    void PlaceButtons(engine::Vec2 half);
    bool TouchBegan(engine::Vec2 screen);
    void TouchMoved(engine::Vec2 screen);
    void TouchEnded(engine::Vec2 screen);
    void ResizeTo(engine::Vec2 screen);
    void Release();
    float PointerAngle(engine::Vec2 screen) const;
    // Whether a node's bounds are where it may not be: past the area (or on its border,
    // with `touching`), or a balloon over the item buttons.
    bool Misplaced(engine::Node* n, bool touching) const;
    bool Snapping() const;
    // Moves a dragged node to `p` (in its parent's space), snapped while snapping is on.
    void MoveGrabbed(engine::Node* grabbed, engine::Vec2 p);
    void CollectSnapLines(const engine::Node* grabbed);
    void KeepableScale(engine::Node* t);
    void EndGesture();

    std::vector<engine::Vec2> gridSigns_;   // each grip's side, from the template
    std::vector<engine::Vec2> arrowSigns_;  // each arrow's corner; (0, 0) stays put
    int finger_ = -1;
    // The edges and centres of every other node while one is dragged (kept, so that a
    // drag does not allocate).
    std::vector<float> snapXs_, snapYs_;
};

}  // namespace vorbel
