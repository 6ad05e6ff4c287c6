#pragma once
// The level editor "Vorbel_EditorScene": a palette of the element catalogue, the level
// area with the start player, and buttons to try the level, to end a try and to leave.
// It owns the list of placed pieces, turns them into level content and back, and runs
// a try of the level with the try-play component.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/ServerLevelConfig.h"
#include "game/data/ConfigRecords.h"
#include "game/editor/EditorHistory.h"
#include "game/gameplay/LevelGenerater.h"
#include "game/level/LevelContent.h"

namespace engine {
class ScrollList;
class Text;
}  // namespace engine

namespace vorbel {

class EditorComponent;
class GameComponent;

class VorbelEditorScene : public engine::Component {
public:
    static constexpr const char* kEditorItem = "Prefabs/Editor/EditorItem";
    static constexpr const char* kLobbyScene = "Vorbel_EditorLevelScene";
    static constexpr size_t kMinElements = 6;
    static constexpr size_t kMaxElements = 50;

    static VorbelEditorScene* Instance;

    engine::Node* ndLevel = nullptr;
    // Where the handles live: a layer over the level area with the same geometry, so
    // that building or playing the level never reaches them (the level area when unset).
    engine::Node* ndHandleLayer = nullptr;
    engine::Node* ndDotView = nullptr;
    engine::Node* ndAimview = nullptr;
    engine::Node* ndGameView = nullptr;
    engine::Node* ndTry = nullptr;
    engine::Node* ndBack = nullptr;
    engine::Node* ndRefresh = nullptr;
    engine::Node* ndTrail = nullptr;
    engine::Node* ndPlayer = nullptr;
    engine::Node* ndSuccessEffect = nullptr;
    engine::Node* ndLeftTopUI = nullptr;
    engine::Node* ndRightTopUI = nullptr;
    // The title between the two top groups, narrowed when they move in (optional).
    engine::Node* ndTitle = nullptr;
    engine::ScrollList* mLoopListView = nullptr;
    // Shows how many pieces are placed (optional).
    engine::Text* lblCount = nullptr;
    // The undo and redo buttons, the snap switch and its "on" look, and the layer over
    // the level area where the snap guide lines are drawn (each optional).
    engine::Node* ndUndo = nullptr;
    engine::Node* ndRedo = nullptr;
    engine::Node* ndSnap = nullptr;
    engine::Node* ndSnapOn = nullptr;
    engine::Node* ndGuides = nullptr;

    int totalAppCount = 0;
    std::vector<ElementConfig> elementConfigs;
    engine::Node* ndEditor = nullptr;
    engine::Ref<engine::Node> player;
    std::vector<engine::Node*> elements;
    bool isTryingLevel = false;
    std::optional<StorageData> storageData;
    GameComponent* gameComp = nullptr;
    // Every change of the level since the editor opened, as level content.
    EditorHistory history;
    bool snapOn = false;

    void PlaceElement(const ElementConfig& config);
    void CopyElement(engine::Node* target, engine::Vec2 newPos);
    void RemoveElement(engine::Node* target);
    void AddToEditor(engine::Node* target);
    engine::Node* GetClosestElement(engine::Vec2 screenPoint) const;
    engine::Node* GetPlayer(engine::Vec2 screenPoint) const;

    void BackClicked();
    void TryClicked();
    void RefreshClicked();
    void UndoClicked();
    void RedoClicked();
    void SnapClicked();

    // Undo and redo without the button sound (the keys); nothing while a try runs, a
    // dialog is open or a piece is held.
    bool Undo();
    bool Redo();
    // Records the change just made to the pieces or the start player as one undo step,
    // selecting piece `selectedBefore` when it is undone and `selectedAfter` when it is
    // redone (indices into `elements`, -1 for none). Nothing when nothing changed.
    void RecordChange(int selectedBefore, int selectedAfter);
    // The index of the selected piece in `elements`, or -1.
    int SelectedIndex() const;
    int IndexOf(const engine::Node* piece) const;
    // The snap guide lines: vertical lines at `xs`, horizontal ones at `ys` (level units).
    void ShowGuides(std::span<const float> xs, std::span<const float> ys);
    void HideGuides();

    // The content entries of the scene: the start player, then each piece in list order.
    std::vector<ElementData> BuildElementDatas() const;
    EditorComponent* editor() const;

    void Start() override;
    void OnDestroy() override;

private:
    void BindPaletteItem(engine::Node* item, int index);
    engine::Node* NewElement(const ElementConfig& config);
    void RebuildLevel(LevelGeneratorType type);
    void StartTry();
    void StartTryLater();
    void OnTryEnded(bool success, const std::vector<PointConfig>* dots, float time);
    void Retry();
    void ContinueEditing();
    void RefreshCount();
    void RefreshHistoryButtons();
    bool CanStep() const;
    void ShowSnap();
    void Restore(const EditorState& state);
    engine::Node* MakeStartPlayer(engine::Vec2 pos, engine::Vec2 scale);
    engine::Node* Guide(size_t i);
    std::vector<engine::Node*> guides_;
    void LeaveForLobby(const std::string& why);
};

}  // namespace vorbel
