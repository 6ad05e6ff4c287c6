/*
 * Runs the level editor on two forms of the same level: live nodes listed in `elements`, and level
 * content kept in `storageData`. Placing, copying and removing change the nodes and then record a
 * content snapshot in `history`. Undo, redo, trying and resuming go the other way: they set or
 * reuse `storageData`, and RebuildLevel destroys the nodes and builds new ones from it. Node
 * pointers therefore do not survive those steps, which is why selections are stored as list
 * indices. `isTryingLevel` blocks placing, copying and stepping from the moment a try is prepared
 * until ContinueEditing has restored the editable level.
 */
#include "game/editor/VorbelEditorScene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenPoint.h"
#include "engine/ui/ScrollList.h"
#include "game/core/ports/AdsPort.h"
#include "game/core/ports/ChallengePort.h"
#include "game/data/ConfigMan.h"
#include "game/editor/EditorComponent.h"
#include "game/editor/ElementItemComponent.h"
#include "game/editor/VorbelTryFailComponent.h"
#include "game/editor/VorbelTrySuccessComponent.h"
#include "game/gameplay/ElementComponent.h"
#include "game/gameplay/GameComponent.h"
#include "game/gameplay/GameHelper.h"
#include "game/gameplay/VorbelLevelComponent.h"
#include "game/level/LevelContentJson.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NoticeComponent.h"
#include "game/shell/Utils.h"

namespace vorbel {

using engine::Node;
using engine::Vec2;

// Set in Start before its early return, and cleared in OnDestroy only by the instance it still
// points to.
VorbelEditorScene* VorbelEditorScene::Instance = nullptr;

namespace {

constexpr const char* kStartPlayer = "Prefabs/LevelItems/StartPlayer";
// Joined with ElementConfig::prefab to give the template path of a piece.
constexpr const char* kElementPrefix = "Prefabs/LevelItems/";
constexpr float kNotchInset = 40;
// Seconds between rebuilding the playable level and starting the try on it.
constexpr float kTryDelay = 0.1f;
// Start position for a new level; a level opened from content brings its own.
constexpr Vec2 kStartPlayerPos{-200, 0};
// The snap switch, kept beside the sound switches (1 = on, absent = off).
constexpr const char* kSnapKey = "editor_snap";
// Snap guide lines: their thickness and colour.
constexpr float kGuideWidth = 2;
constexpr engine::Color kGuideColor{0.29f, 0.42f, 0.94f, 0.8f};

// Accepts null because many of the scene's nodes are optional, so callers can switch them without
// a check.
void SetActive(Node* n, bool on) {
    if (n) n->SetActive(on);
}

// An edited piece stays exactly where the editor puts it: its bodies are not simulated,
// so that no physics step writes a rounded pose back (undo compares poses exactly).
void HoldStill(Node* n) {
    if (!n) return;
    std::vector<engine::Rigidbody2D*> bodies;
    n->GetComponentsInChildren(bodies, true);
    for (engine::Rigidbody2D* rb : bodies) {
        rb->SetBodyType(engine::BodyType::Kinematic);
        rb->SetSimulated(false);
    }
}

void LoadScene(const std::string& name) {
    engine::Engine::Get().scenes().LoadScene(name);
}

// Does nothing for a null node or for one without a Button.
void SetInteractable(Node* n, bool on) {
    if (auto* b = n ? n->GetComponent<engine::Button>() : nullptr) b->SetInteractable(on);
}

}  // namespace

// Null when the handles template could not be loaded, so callers test the result before using it.
EditorComponent* VorbelEditorScene::editor() const {
    return ndEditor ? ndEditor->GetComponent<EditorComponent>() : nullptr;
}

// Sets up the scene in a fixed order: level area and start player, palette, handles, global hooks,
// then the level to edit if there is one. Without a level area or game view it stops early, before
// any hook is installed.
void VorbelEditorScene::Start() {
    if (Utils::IsNotchScreen()) {
        if (ndLeftTopUI)
            ndLeftTopUI->SetLocalPosition(ndLeftTopUI->localPosition() + engine::Vec3{kNotchInset, 0, 0});
        if (ndRightTopUI)
            ndRightTopUI->SetLocalPosition(ndRightTopUI->localPosition() - engine::Vec3{kNotchInset, 0, 0});
        if (ndTitle)
            for (const auto& line : ndTitle->children())
                line->SetSize({line->Size().x - 2 * kNotchInset, line->Size().y});
    }
    Instance = this;
    if (!ndLevel || !ndGameView) {
        engine::Log::Error("VorbelEditorScene: the scene has no level area");
        return;
    }
    auto& lib = engine::TemplateLibrary::Get();
    player = engine::Ref<Node>(MakeStartPlayer(kStartPlayerPos, {1, 1}));
    elementConfigs = ConfigMan::Instance().elementConfigs;
    totalAppCount = static_cast<int>(elementConfigs.size());
    // The binder is set before the item count, so items that the count brings up can already be
    // filled.
    if (mLoopListView) {
        mLoopListView->onItemUpdate = [this](Node* item, int index) { BindPaletteItem(item, index); };
        mLoopListView->SetItemCount(totalAppCount);
    }
    // With this fallback the handles become a child of the level area, which is why RebuildLevel
    // skips `ndEditor` when it clears that area.
    if (!ndHandleLayer) ndHandleLayer = ndLevel;
    if (const engine::Template* t = lib.Load(kEditorItem)) ndEditor = t->Instantiate(ndHandleLayer);
    if (ndEditor) {
        ndEditor->SetLocalPosition({0, 0, 0});
        ndEditor->SetLocalScale(1.0f);
        if (EditorComponent* e = editor()) {
            e->InitLevelRect(ndLevel->rect());
            e->HideContent();
        }
    } else {
        engine::Log::Error(std::string("VorbelEditorScene: no handles template ") + kEditorItem);
    }
    SetActive(ndTrail, false);
    SetActive(ndPlayer, false);
    SetActive(ndSuccessEffect, false);
    SetActive(ndRefresh, false);
    SetActive(ndBack, true);
    if (Utils::IsPad() && ndPlayer) ndPlayer->SetLocalScale(0.75f);
    // These callbacks read the fields when called, not now. They capture `this`, so OnDestroy has
    // to reset them.
    GameHelper::EditorHost() = {[this] { return ndPlayer; }, [this] { return ndTrail; },
                                [this] { return ndSuccessEffect; }};
    RefreshCount();
    snapOn = engine::KeyValueStore::Default().GetInt(kSnapKey, 0) == 1;
    ShowSnap();
    // The hook is global and captures `this`; OnDestroy clears it so that no key press reaches a
    // destroyed scene.
    engine::EventSystem::editCommandHook() = [this](engine::EditCommand c) {
        if (c == engine::EditCommand::Undo)
            Undo();
        else
            Redo();
    };

    // ContinueEditing doubles as the loader here: it builds whatever `storageData` holds in editor
    // mode and shows the editing buttons.
    if (std::optional<ServerLevelConfig> server = Challenge().EditServerConfig()) {
        storageData = ParseLevelContent(server->content);
        if (storageData) ContinueEditing();
        // Content that parses can still be refused: `elements` is empty if the build failed or if
        // the content held only the start player.
        if (!storageData || elements.empty() || !player) {
            storageData.reset();
            LeaveForLobby("This level cannot be opened for editing.");
        }
    }
    // Taken after a server level has been built, so that the history begins with the opened level
    // and not with the bare scene.
    history.Reset(BuildElementDatas());
    RefreshHistoryButtons();
}

// Builds the start player under the level area and holds it still. Returns null when its template
// is missing. The node does not go into `elements`; the caller keeps it in `player`.
Node* VorbelEditorScene::MakeStartPlayer(Vec2 pos, Vec2 scale) {
    const engine::Template* t = engine::TemplateLibrary::Get().Load(kStartPlayer);
    Node* start = t ? t->Instantiate(ndLevel) : nullptr;
    if (!start) return nullptr;
    start->SetLocalPosition({pos.x, pos.y, 0});
    start->SetLocalScale({scale.x, scale.y, 1});
    HoldStill(start);
    return start;
}

// Undoes what Start hung on objects that outlive this component, and drops the server level so
// that the next editor does not open it again.
void VorbelEditorScene::OnDestroy() {
    Ads().RemoveBannerAd("bottom");
    AudioPlayer::Instance().ClearAll();
    DialogManager::Instance().CloseAll();
    Utils::DoGC(false);
    Challenge().ClearEditServerConfig();
    if (mLoopListView) mLoopListView->onItemUpdate = nullptr;
    // Leaving the editor forgets its history.
    history.Reset({});
    // If another editor scene has taken over `Instance`, the hooks are its own by now and must
    // stay.
    if (Instance == this) {
        engine::EventSystem::editCommandHook() = nullptr;
        Instance = nullptr;
        GameHelper::EditorHost() = {};
    }
}

// Explains the reason in a dialog and changes scene once it is confirmed. The callback captures
// nothing, so it does not depend on this component still being there.
void VorbelEditorScene::LeaveForLobby(const std::string& why) {
    NoticeComponent::CreateAndPopYes(why, [] {
        const auto& scenes = engine::Engine::Get().scenes();
        // Until the lobby is part of the game, the play scene is where a player goes back to.
        LoadScene(scenes.Has(kLobbyScene) ? kLobbyScene : "Vorbel_GameScene");
    });
}

// Fills one palette row. An index outside the catalogue or an entry without a prefab hides the
// row, so the row has to be switched on again when it is later bound to a valid entry.
void VorbelEditorScene::BindPaletteItem(Node* item, int index) {
    if (!item) return;
    if (index < 0 || index >= totalAppCount || elementConfigs[static_cast<size_t>(index)].prefab.empty()) {
        item->SetActive(false);
        return;
    }
    item->SetActive(true);
    if (auto* entry = item->GetComponent<ElementItemComponent>())
        entry->Init(elementConfigs[static_cast<size_t>(index)]);
}

// Returns a bare piece under the level area, or null after logging. The caller still has to set
// its pose, add the ElementComponent that carries its config, and append it to `elements`;
// BuildElementDatas reads pieces only through those two.
Node* VorbelEditorScene::NewElement(const ElementConfig& config) {
    const engine::Template* t =
        config.prefab.empty() ? nullptr : engine::TemplateLibrary::Get().Load(kElementPrefix + config.prefab);
    Node* n = t ? t->Instantiate(ndLevel) : nullptr;
    if (!n) {
        engine::Log::Error("VorbelEditorScene: no template for element id " + std::to_string(config.id));
        return nullptr;
    }
    ElementComponent::StopImageTouches(n);
    HoldStill(n);
    return n;
}

void VorbelEditorScene::PlaceElement(const ElementConfig& config) {
    if (isTryingLevel || !ndLevel) return;
    Vec2 pos{0, 0};
    if (config.id == 1) {
        // Balloons placed one after another should not hide each other exactly.
        auto& random = engine::Random::Global();
        pos.x = static_cast<float>(random.Range(-10, 10));
        pos.y = static_cast<float>(random.Range(-10, 10));
    }
    // Read before AddToEditor moves the selection to the new piece, so that undo can bring back
    // the earlier one.
    const int selectedBefore = SelectedIndex();
    Node* n = NewElement(config);
    if (!n) return;
    n->SetLocalPosition({pos.x, pos.y, 0});
    const Vec2 scale = config.GetStartScale();
    n->SetLocalScale({scale.x, scale.y, 1});
    auto* marker = n->AddComponent<ElementComponent>();
    marker->config = config;
    marker->gravity = true;
    AddToEditor(n);
    elements.push_back(n);
    RefreshCount();
    // The new piece is last in the list: with six pieces already placed it gets index 6. Recording
    // comes after the append because the snapshot is built from `elements`.
    RecordChange(selectedBefore, static_cast<int>(elements.size()) - 1);
}

// Copies pose, config, parameters and gravity flag to a new piece at `newPos`. Undoing the copy
// selects the original again. A target without an ElementComponent, such as the start player built
// here, is not copied.
void VorbelEditorScene::CopyElement(Node* target, Vec2 newPos) {
    if (isTryingLevel || !target) return;
    auto* source = target->GetComponent<ElementComponent>();
    if (!source) return;
    const int selectedBefore = IndexOf(target);
    Node* n = NewElement(source->config);
    if (!n) return;
    n->SetLocalPosition({newPos.x, newPos.y, 0});
    n->SetLocalScale(target->localScale());
    n->SetLocalRotation(target->localRotation());
    auto* marker = n->AddComponent<ElementComponent>();
    marker->config = source->config;
    marker->param = source->param;
    marker->gravity = source->gravity;
    AddToEditor(n);
    elements.push_back(n);
    RefreshCount();
    RecordChange(selectedBefore, static_cast<int>(elements.size()) - 1);
}

// Removes a listed piece and selects the last one left. Example: removing index 2 of five pieces
// records 2 for undo and 3 for redo, the last index of the remaining four. Nodes not in the list
// are ignored.
void VorbelEditorScene::RemoveElement(Node* target) {
    auto it = std::find(elements.begin(), elements.end(), target);
    if (it == elements.end()) return;
    // The index must be taken before the erase, which invalidates the iterator.
    const int removed = static_cast<int>(it - elements.begin());
    elements.erase(it);
    Node::Destroy(target);
    if (elements.empty()) {
        if (EditorComponent* e = editor()) {
            e->HideContent();
            // Clears the target so that the handles do not keep referring to the destroyed piece.
            e->target = {};
        }
    } else {
        AddToEditor(elements.back());
    }
    RefreshCount();
    RecordChange(removed, SelectedIndex());
}

// Selects a piece by moving the handles onto it. The local pose is copied as it is, which works
// only because the handle layer shares the level area's geometry.
void VorbelEditorScene::AddToEditor(Node* target) {
    EditorComponent* e = editor();
    if (!e || !target) return;
    ndEditor->SetLocalPosition(target->localPosition());
    ndEditor->SetLocalRotation(target->localRotation());
    e->InitTarget(target);
    // Keeps the handles after their siblings, which matters when they share the level area with
    // the pieces.
    ndEditor->SetAsLastSibling();
    e->ShowContent();
}

// Searches from the back of the list, so where pieces overlap the one placed last wins.
Node* VorbelEditorScene::GetClosestElement(Vec2 screenPoint) const {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (*it && engine::RectangleContainsScreenPoint(*it, screenPoint)) return *it;
    return nullptr;
}

Node* VorbelEditorScene::GetPlayer(Vec2 screenPoint) const {
    Node* p = player.get();
    return p && engine::RectangleContainsScreenPoint(p, screenPoint) ? p : nullptr;
}

// Turns the scene into level content, with lengths and scales rounded to hundredths. The history
// compares these entries, so a move too small to change the rounded value does not count as a
// change.
std::vector<ElementData> VorbelEditorScene::BuildElementDatas() const {
    std::vector<ElementData> out;
    out.reserve(elements.size() + 1);
    ElementData start;
    if (Node* p = player.get()) {
        start.pos = {RoundToHundredths(p->localPosition().x), RoundToHundredths(p->localPosition().y)};
        start.scale = {RoundToHundredths(p->localScale().x), RoundToHundredths(p->localScale().y)};
    }
    // Added even when there is no start player, with default values, because entry 0 is reserved
    // for it: piece 0 is entry 1.
    out.push_back(start);
    for (Node* n : elements) {
        auto* comp = n->GetComponent<ElementComponent>();
        if (!comp) continue;
        ElementData e;
        e.id = comp->config.id;
        e.pos = {RoundToHundredths(n->localPosition().x), RoundToHundredths(n->localPosition().y)};
        // Brings the angle into the range from 0 up to but not including 360: -90 becomes 270 and
        // 725 becomes 5. Unlike the lengths it is not rounded.
        float r = std::fmod(n->localRotation(), 360.0f);
        if (r < 0) r += 360.0f;
        // A tiny negative angle such as -0.000001 plus 360 rounds to exactly 360 as a float, so it
        // is folded to 0.
        if (r >= 360.0f) r = 0;
        e.rotation = r;
        e.scale = {RoundToHundredths(n->localScale().x), RoundToHundredths(n->localScale().y)};
        const Vec2 size = n->Size();
        e.size = ContentPair{RoundToHundredths(size.x), RoundToHundredths(size.y)};
        e.gravity = comp->gravity;
        if (comp->param) {
            e.moveDirection = comp->param->moveDirection;
            e.moveDistance = RoundToHundredths(comp->param->moveDistance);
            e.moveSpeed = RoundToHundredths(comp->param->moveSpeed);
            e.rotationSpeed = RoundToHundredths(comp->param->rotationSpeed);
        }
        out.push_back(e);
    }
    return out;
}

void VorbelEditorScene::BackClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    NoticeComponent::CreateAndPopYesNo(
        "The level is being created, do you want to exit?", "Stay", "Quit", nullptr, [] {
            const auto& scenes = engine::Engine::Get().scenes();
            LoadScene(scenes.Has(kLobbyScene) ? kLobbyScene : "Vorbel_GameScene");
        });
}

void VorbelEditorScene::TryClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (isTryingLevel) return;
    // The limits count pieces only. The start player is not in `elements`, so 6 to 50 pieces give
    // 7 to 51 content entries.
    if (elements.size() < kMinElements) {
        NoticeComponent::CreateAndPopYes("A minimum of 6 elements is required to play!", nullptr);
        return;
    }
    if (elements.size() > kMaxElements) {
        NoticeComponent::CreateAndPopYes("There are too many elements, please delete some!", nullptr);
        return;
    }
    // This snapshot is what the try, each retry and the return to editing are built from, so
    // pieces moved during play do not change the edited level. It starts without a hint line,
    // which drops one left by an earlier win.
    storageData = StorageData{BuildElementDatas(), std::nullopt};
    // Nothing may be placed between the rebuild and the start of the try.
    isTryingLevel = true;
    SetActive(ndEditor, false);
    RebuildLevel(LevelGeneratorType::Playable);
    StartTryLater();
}

void VorbelEditorScene::RefreshClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // `gameComp` is null before a try starts and after each rebuild; a click then only makes the
    // sound.
    if (gameComp) gameComp->SwitchLose(true);
}

// Clears the level area and everything tied to the old nodes, then builds `storageData` again.
// Editor mode holds the pieces still and selects the last one; playable mode leaves the bodies as
// the generator made them. With no content the area stays empty.
void VorbelEditorScene::RebuildLevel(LevelGeneratorType type) {
    if (!ndLevel) return;
    // Runs backwards because destroying a child at once shifts the indices of those after it.
    for (size_t i = ndLevel->childCount(); i-- > 0;) {
        Node* child = ndLevel->GetChild(i);
        if (child != ndEditor) Node::DestroyImmediate(child);
    }
    // The pointers in the list refer to nodes that were just destroyed.
    elements.clear();
    player = {};
    // This component sits on the level area itself, so destroying the children does not remove it.
    if (auto* level = ndLevel->GetComponent<VorbelLevelComponent>()) ndLevel->RemoveComponent(level);
    // What the last try left behind: its component and start mark, then its hint and aim dots.
    GameComponent::RemoveFrom(ndGameView);
    gameComp = nullptr;
    for (Node* layer : {ndDotView, ndAimview})
        if (layer)
            for (size_t i = layer->childCount(); i-- > 0;) Node::DestroyImmediate(layer->GetChild(i));
    if (EditorComponent* e = editor()) {
        e->HideContent();
        e->target = {};
    }
    if (!storageData) return;
    if (storageData->elements.size() < kMinLevelElements) {
        // No piece yet: only the start player, which the generator does not build alone.
        if (!storageData->elements.empty()) {
            const ElementData& s = storageData->elements[kStartPlayerIndex];
            player = engine::Ref<Node>(MakeStartPlayer({s.pos[0], s.pos[1]}, {s.scale[0], s.scale[1]}));
        }
        RefreshCount();
        return;
    }
    Node* start = nullptr;
    auto built = LevelGenerater::Instance().GetLevel(&storageData->elements, ndLevel, type, start);
    player = engine::Ref<Node>(start);
    // After a failed build `elements` stays empty, which Start uses to detect content it cannot
    // open.
    if (!built) return;
    elements = *built;
    if (type == LevelGeneratorType::Editor) {
        HoldStill(start);
        for (Node* n : elements) HoldStill(n);
    }
    if (type == LevelGeneratorType::Editor && !elements.empty()) AddToEditor(elements.back());
    RefreshCount();
}

// `isTryingLevel` is already true when this is called, so nothing can be placed, copied or undone
// during the wait.
void VorbelEditorScene::StartTryLater() {
    engine::Tweens::DelayedCall(node(), kTryDelay, [this] { StartTry(); });
}

void VorbelEditorScene::StartTry() {
    if (!ndGameView) return;
    isTryingLevel = true;
    gameComp = ndGameView->AddComponent<GameComponent>();
    // The callback may arrive after the editor is gone; it tests this reference before touching
    // `this`.
    engine::Ref<Node> self(node());
    const bool ok =
        gameComp->Init(ndLevel, ndDotView, ndAimview, ndGameView,
                       [this, self](bool success, const std::vector<PointConfig>* dots, float time) {
                           if (self) OnTryEnded(success, dots, time);
                       });
    SetActive(ndEditor, false);
    SetActive(ndTry, false);
    SetActive(ndBack, false);
    for (Node* n : {ndUndo, ndRedo, ndSnap}) SetActive(n, false);
    SetActive(ndRefresh, true);
    // Checked after the buttons were switched for play, because ContinueEditing switches them back
    // and its rebuild removes the component that did not start.
    if (!ok) {
        engine::Log::Error("VorbelEditorScene: the try could not start");
        ContinueEditing();
    }
}

// Ends a try with a dialog. A win stores the dots as the hint line and hands over the content; a
// loss offers a retry. `isTryingLevel` stays true while the dialog is open, until ContinueEditing
// runs.
void VorbelEditorScene::OnTryEnded(bool success, const std::vector<PointConfig>* dots, float time) {
    engine::Ref<Node> self(node());
    auto resume = [this, self] {
        if (self) ContinueEditing();
    };
    if (success && storageData) {
        SetHintLine(*storageData,
                    dots ? std::span<const PointConfig>(*dots) : std::span<const PointConfig>());
        // Written from the snapshot taken before the try, not from the nodes as play left them.
        std::string content = WriteLevelContent(*storageData);
        // The tried level in one line, so that it can be replayed with `vorbel play`.
        engine::Log::Info("editor try won in " + std::to_string(time) + " s; content: " + content);
        VorbelTrySuccessComponent::CreateAndPop(content, time, resume);
        return;
    }
    VorbelTryFailComponent::CreateAndPop(
        [this, self] {
            if (self) Retry();
        },
        resume);
}

// Rebuilds from the same snapshot, so every retry starts from the same level. The try flag is
// still set from the first start.
void VorbelEditorScene::Retry() {
    RebuildLevel(LevelGeneratorType::Playable);
    SetActive(ndTrail, false);
    SetActive(ndPlayer, false);
    SetActive(ndSuccessEffect, false);
    StartTryLater();
}

// Returns to editing after a try, after a failed start, or when a server level is opened. It
// records no undo step, since the pieces come back as they were when the snapshot was taken.
void VorbelEditorScene::ContinueEditing() {
    SetActive(ndTry, true);
    for (Node* n : {ndUndo, ndRedo, ndSnap}) SetActive(n, true);
    SetActive(ndEditor, true);
    SetActive(ndBack, true);
    SetActive(ndRefresh, false);
    SetActive(ndSuccessEffect, false);
    SetActive(ndTrail, false);
    SetActive(ndPlayer, false);
    RebuildLevel(LevelGeneratorType::Editor);
    // Cleared last, so that no piece is placed while the level is still being rebuilt.
    isTryingLevel = false;
}

void VorbelEditorScene::RefreshCount() {
    if (lblCount) lblCount->SetText(std::to_string(elements.size()) + " / " + std::to_string(kMaxElements));
}

int VorbelEditorScene::IndexOf(const Node* piece) const {
    auto it = std::find(elements.begin(), elements.end(), piece);
    return it == elements.end() || !piece ? -1 : static_cast<int>(it - elements.begin());
}

// Hidden handles count as no selection, even if they still have a target.
int VorbelEditorScene::SelectedIndex() const {
    EditorComponent* e = editor();
    return e && e->contentShown() ? IndexOf(e->target.get()) : -1;
}

// The buttons are refreshed only when the history reports that it took the change.
void VorbelEditorScene::RecordChange(int selectedBefore, int selectedAfter) {
    if (history.Record(selectedBefore, BuildElementDatas(), selectedAfter)) RefreshHistoryButtons();
}

void VorbelEditorScene::RefreshHistoryButtons() {
    SetInteractable(ndUndo, history.CanUndo());
    SetInteractable(ndRedo, history.CanRedo());
}

void VorbelEditorScene::UndoClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Undo();
}

void VorbelEditorScene::RedoClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Redo();
}

bool VorbelEditorScene::CanStep() const {
    // Not while a try runs, a dialog is open or a finger holds a piece.
    const EditorComponent* e = editor();
    return !isTryingLevel && !DialogManager::Instance().HasDialog() && !(e && e->hasTouch);
}

// Steps back one state and returns false when stepping is blocked or there is nothing to undo.
// Restore rebuilds without recording, so the step itself adds no entry to the history.
bool VorbelEditorScene::Undo() {
    if (!CanStep()) return false;
    const EditorState* s = history.Undo();
    if (s) Restore(*s);
    return s != nullptr;
}

bool VorbelEditorScene::Redo() {
    if (!CanStep()) return false;
    const EditorState* s = history.Redo();
    if (s) Restore(*s);
    return s != nullptr;
}

// Rebuilds the level from a history entry and then fixes the selection, because RebuildLevel
// selects the last piece. With four pieces and `selected` 1, the handles go to index 3 first and
// then to 1; with -1 they are hidden.
void VorbelEditorScene::Restore(const EditorState& state) {
    HideGuides();
    storageData = StorageData{state.content, std::nullopt};
    RebuildLevel(LevelGeneratorType::Editor);
    if (EditorComponent* e = editor()) {
        if (state.selected >= 0 && static_cast<size_t>(state.selected) < elements.size()) {
            AddToEditor(elements[static_cast<size_t>(state.selected)]);
        } else {
            e->HideContent();
            e->target = {};
        }
    }
    RefreshCount();
    RefreshHistoryButtons();
}

void VorbelEditorScene::SnapClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    snapOn = !snapOn;
    // Stored at once, so the switch keeps its position the next time the editor opens.
    engine::KeyValueStore::Default().SetInt(kSnapKey, snapOn ? 1 : 0);
    ShowSnap();
}

void VorbelEditorScene::ShowSnap() {
    SetActive(ndSnapOn, snapOn);
}

// Returns guide line `i`, creating lines up to that index on first use and reusing them later.
// Needs `ndGuides`, which ShowGuides checks.
Node* VorbelEditorScene::Guide(size_t i) {
    while (guides_.size() <= i) {
        auto line = std::make_unique<Node>("Guide");
        auto* image = line->AddComponent<engine::Image>();
        image->SetAtlasName("UI");
        image->SetSpriteName("white");
        image->color = kGuideColor;
        // Lets touches pass through the line to the piece or handles beneath it.
        image->raycastTarget = false;
        guides_.push_back(ndGuides->AddChild(std::move(line)));
    }
    return guides_[i];
}

void VorbelEditorScene::ShowGuides(std::span<const float> xs, std::span<const float> ys) {
    if (!ndGuides) return;
    const Vec2 area{ndLevel->rect().width, ndLevel->rect().height};
    size_t used = 0;
    for (float x : xs) {
        Node* g = Guide(used++);
        g->SetLocalPosition({x, 0, 0});
        g->SetSize({kGuideWidth, area.y});
        g->SetActive(true);
    }
    for (float y : ys) {
        Node* g = Guide(used++);
        g->SetLocalPosition({0, y, 0});
        g->SetSize({area.x, kGuideWidth});
        g->SetActive(true);
    }
    for (size_t i = used; i < guides_.size(); ++i) guides_[i]->SetActive(false);
}

void VorbelEditorScene::HideGuides() {
    // With no positions `used` stays 0, so existing lines are hidden and no new ones are created.
    ShowGuides({}, {});
}

}  // namespace vorbel
