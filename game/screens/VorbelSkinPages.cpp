/*
 * Fills the skins store's pages with cells and keeps each cell in step with what the player owns
 * and wears. A page's InitWith makes its cells from a template and hands each a skin or nothing;
 * the cell then draws itself from PlayerMan. Taps only change the current skin there, and the
 * cells redraw when "UpdateSkin" reaches them through SkinRedrawListener. On Bird and Egg pages
 * ShowRandomSkinAnim also runs a timed highlight over locked cells, which ends by handing the
 * prize to the caller's action.
 */
#include "game/screens/VorbelSkinPages.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/core/TTEventDispatcher.h"
#include "game/data/Constant.h"
#include "game/data/PlayerMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/Utils.h"

namespace vorbel {

namespace {

// Seconds one highlight stays lit during a draw. It equals the currentDelayTime that Flicker adds
// per step, so totalAnimTime follows the real time; changing one alone would make the draw longer
// or shorter than kDrawSeconds.
constexpr float kFlickerShow = 0.1f;
// A skin not owned yet, on every tab, is drawn as a silhouette (the picture in one dark,
// half-clear tone) with the lock on it.
constexpr engine::Color kSilhouette{0.16f, 0.17f, 0.3f, 0.5f};

void SetSkinImage(engine::Image* image, const SkinConfig& skin) {
    if (!image) return;
    Utils::SetSpriteFrame(image, "SkinsUI", skin.image);
    // The native size comes from the sprite, so it is applied only when the image has one.
    if (image->sprite()) image->SetNativeSize();
}

void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}
void Show(engine::Component* c, bool on) {
    if (c) c->node()->SetActive(on);
}

}  // namespace

// ------------------------------------------------------------------ redraw on "UpdateSkin"

void SkinRedrawListener::Start() {
    // OnDestroy must pass the same event and selector to take this entry out again; otherwise the
    // dispatcher would go on calling a destroyed cell.
    TTEventDispatcher::Instance().AddEventListener(
        Constant::UpdateSkin, TTListenerSelector(this, &SkinRedrawListener::OnUpdateSkin));
    listening_ = true;
}

void SkinRedrawListener::OnDestroy() {
    // A cell destroyed before Start has nothing to remove, and at shutdown the dispatcher may
    // already be gone, which HasInstance checks without asking for the instance.
    if (listening_ && TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance().RemoveEventListener(
            Constant::UpdateSkin, TTListenerSelector(this, &SkinRedrawListener::OnUpdateSkin));
    listening_ = false;
}

// ------------------------------------------------------------------ Bird and Egg cells

void VorbelSkinItemComponent::InitWith(std::optional<SkinConfig> config, ItemType type, int index) {
    skinConfig = std::move(config);
    itemType = type;
    itemIndex = index;
    // Drawn at once, so the cell looks right without waiting for an "UpdateSkin" event.
    Redraw();
}

bool VorbelSkinItemComponent::Owned() const {
    // Counting an empty cell as owned keeps it out of the locked list that ShowRandomSkinAnim
    // builds, so the highlight never lands on a hidden cell.
    return !skinConfig || PlayerMan::Instance().HasSkin(skinConfig->id, itemType);
}

void VorbelSkinItemComponent::Redraw() {
    if (!skinConfig) {
        // A place past the end of the page's skins hides its whole cell.
        node()->SetActive(false);
        return;
    }
    node()->SetActive(true);
    PlayerMan& pm = PlayerMan::Instance();
    SetSkinImage(spSkin, *skinConfig);
    if (Owned()) {
        // Undoes the silhouette tint, which is still on the image if the skin was locked at the
        // last redraw.
        if (spSkin) spSkin->SetColor(engine::Color::White());
        Show(spSkin, true);
        Show(spLock, false);
        ShowSelect(pm.GetCurrentSkinId(itemType) == skinConfig->id);
        return;
    }
    // One locked look on every tab: the picture as a silhouette with the lock on it.
    ShowSelect(false);
    if (spSkin) spSkin->SetColor(kSilhouette);
    Show(spSkin, true);
    Show(spLock, true);
}

void VorbelSkinItemComponent::ShowSelect(bool on) {
    Show(spSelect, on);
}

void VorbelSkinItemComponent::SkinClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // Owned is true for an empty cell, so the skin has to be tested separately before its id is
    // read.
    if (!skinConfig || !Owned()) return;
    PlayerMan::Instance().SetCurrentSkinId(skinConfig->id, itemType, true);
}

// ------------------------------------------------------------------ Bird and Egg pages

void VorbelSkinPageComponent::InitWith(std::vector<SkinConfig> configs, ItemType type) {
    skinConfigs = std::move(configs);
    type_ = type;
    if (!cellTemplate || !cellContainer) {
        engine::Log::Error("VorbelSkinPageComponent: no cell template or container");
        return;
    }
    for (int r = 0; r < ROW_COUNT; ++r)
        for (int c = 0; c < COL_COUNT; ++c) {
            // Index in reading order: row 1, column 2 gives 1 * 5 + 2 = 7, and that cell is named
            // "Skin8".
            const size_t k = static_cast<size_t>(r * COL_COUNT + c);
            engine::Node* cell = cellTemplate->Instantiate(cellContainer);
            auto* item = cell ? cell->GetComponent<VorbelSkinItemComponent>() : nullptr;
            if (!item) continue;
            cell->SetName("Skin" + std::to_string(k + 1));
            // Centres the grid on the container: the five columns sit at x = -260, -130, 0, 130
            // and 260, the two rows at y = 75 and -75.
            cell->SetLocalPosition({static_cast<float>(c) * kCellWidth - 2 * kCellWidth,
                                    (0.5f - static_cast<float>(r)) * kCellHeight, 0});
            cell->SetLocalScale(1.0f);
            item->InitWith(k < skinConfigs.size() ? std::optional<SkinConfig>(skinConfigs[k]) : std::nullopt,
                           type, static_cast<int>(k));
            cells.push_back(item);
        }
}

// The pointers lead into skinConfigs and hold only while that vector is unchanged. Skins of type
// Reward are left out even when locked; an empty result means this page has nothing to draw.
std::vector<const SkinConfig*> VorbelSkinPageComponent::Drawable() const {
    std::vector<const SkinConfig*> out;
    PlayerMan& pm = PlayerMan::Instance();
    for (const SkinConfig& s : skinConfigs)
        if (s.type != SkinRewardType::Reward && !pm.HasSkin(s.id, type_)) out.push_back(&s);
    return out;
}

void VorbelSkinPageComponent::ShowRandomSkinAnim(const SkinConfig& prize,
                                                 std::function<void(const SkinConfig&)> action) {
    skinConfig = prize;
    endAction = std::move(action);
    for (VorbelSkinItemComponent* cell : cells) cell->ShowSelect(false);
    std::vector<VorbelSkinItemComponent*> locked;
    for (VorbelSkinItemComponent* cell : cells)
        if (!cell->Owned()) locked.push_back(cell);
    // From here on cells holds only those locked when the draw began. Both the random picks and
    // the final search for the prize use this list, so a prize already owned at this point would
    // not be found on the page.
    cells = std::move(locked);
    totalAnimTime = 0;
    currentDelayTime = 0.1f;
    Flicker();
}

// One step of the draw, which calls itself again through a timer. With steps of 0.1 s and a limit
// of 3 s, calls 1 to 30 light a cell and call 31 ends the draw; the 1e-4 absorbs the rounding of
// repeated float additions. With no locked cell the first call goes straight to the end action.
void VorbelSkinPageComponent::Flicker() {
    totalAnimTime += currentDelayTime;
    if (totalAnimTime <= kDrawSeconds + 1e-4f && !cells.empty()) {
        AudioPlayer::Instance().PlayEffectByKey("scatter_1");
        VorbelSkinItemComponent* cell =
            cells[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(cells.size())))];
        cell->ShowSelect(true);
        engine::Ref<engine::Node> cellNode(cell->node());
        // The timer belongs to the page's node, so the chain stops with the page; cellNode covers
        // a cell that goes before its page does.
        engine::Tweens::DelayedCall(node(), kFlickerShow, [this, cell, cellNode] {
            if (cellNode) cell->ShowSelect(false);
            Flicker();
        });
        return;
    }
    for (VorbelSkinItemComponent* cell : cells)
        if (cell->skinConfig && cell->skinConfig->id == skinConfig->id) {
            cell->ShowSelect(true);
            cell->Redraw();
        }
    if (endAction) endAction(*skinConfig);
}

// ------------------------------------------------------------------ Wall cells and pages

void VorbelBalloonSkinItemComponent::InitWith(std::optional<SkinConfig> config, int index) {
    skinConfig = std::move(config);
    itemIndex = index;
    Redraw();
}

// Shows one of three states. A worn look has the selection and ndUsing, an owned but unworn one
// has ndUse, and one not owned has the lock over a silhouette with neither of the two nodes.
void VorbelBalloonSkinItemComponent::Redraw() {
    if (!skinConfig) {
        node()->SetActive(false);
        return;
    }
    node()->SetActive(true);
    PlayerMan& pm = PlayerMan::Instance();
    SetSkinImage(spSkin, *skinConfig);
    const bool owned = pm.HasSkin(skinConfig->id, itemType);
    // Ownership is part of the test, so a look that is not owned never shows as worn, whatever id
    // is current.
    const bool current = owned && pm.GetCurrentSkinId(itemType) == skinConfig->id;
    Show(spSelect, current);
    Show(ndUsing, current);
    Show(ndUse, owned && !current);
    if (spSkin) spSkin->SetColor(owned ? engine::Color::White() : kSilhouette);
    Show(spLock, !owned);
}

void VorbelBalloonSkinItemComponent::UseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // Tests ownership itself rather than relying on ndUse being hidden.
    if (!skinConfig || !PlayerMan::Instance().HasSkin(skinConfig->id, itemType)) return;
    PlayerMan::Instance().SetCurrentSkinId(skinConfig->id, itemType, true);
}

void VorbelBalloonSkinPageComponent::InitWith(std::vector<SkinConfig> configs) {
    skinConfigs = std::move(configs);
    if (!cellTemplate || !cellContainer) {
        engine::Log::Error("VorbelBalloonSkinPageComponent: no cell template or container");
        return;
    }
    for (int c = 0; c < COL_COUNT; ++c) {
        engine::Node* cell = cellTemplate->Instantiate(cellContainer);
        auto* item = cell ? cell->GetComponent<VorbelBalloonSkinItemComponent>() : nullptr;
        if (!item) continue;
        const size_t k = static_cast<size_t>(c);
        cell->SetName("Balloon" + std::to_string(k + 1));
        // Five columns centred on the container, from x = -244 to 244 in steps of 122.
        cell->SetLocalPosition({static_cast<float>(c) * kCellWidth - 2 * kCellWidth, 0, 0});
        cell->SetLocalScale(1.0f);
        item->InitWith(k < skinConfigs.size() ? std::optional<SkinConfig>(skinConfigs[k]) : std::nullopt, c);
    }
}

}  // namespace vorbel
