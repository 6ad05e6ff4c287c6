/*
 * Builds three tabs of paged skin cells, keeps paging, arrows and price bar in step, and runs the
 * paid random draw. CreateAndPop fills the pages through BuildPages before the dialog pops up.
 * Tab() maps an item type to the fields of its tab, so one set of functions serves all three. Page
 * turns come back through OnPageChanged, which stores the new page and refreshes the bar and
 * arrows. A draw sets isRandoming and freezes the controls, plays the page's highlight, shows the
 * reward, and only then hands the skin to StoreMan and unfreezes.
 */
#include "game/screens/VorbelStoreComponent.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "game/core/TTEventDispatcher.h"
#include "game/core/ports/DialogPort.h"
#include "game/data/ConfigMan.h"
#include "game/data/Constant.h"
#include "game/data/PlayerMan.h"
#include "game/progression/GameMan.h"
#include "game/progression/StoreMan.h"
#include "game/screens/VorbelSkinPages.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

using engine::Node;

namespace {

constexpr float kDotSize = 18;
constexpr float kDotSpacing = 30;

// The helpers accept null, so callers can pass template fields that were never bound.
void Show(Node* n, bool on) {
    if (n) n->SetActive(on);
}
void Show(engine::Component* c, bool on) {
    if (c) c->node()->SetActive(on);
}
void SetInteractable(engine::Button* b, bool on) {
    if (b) b->SetInteractable(on);
}

}  // namespace

// InitWith runs before Popup, so the pages and the chosen tab are in place when the dialog
// appears. Returns null when the template cannot be created.
VorbelStoreComponent* VorbelStoreComponent::CreateAndPop(ItemType type) {
    auto* dialog = CreateFromTemplate<VorbelStoreComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(type);
    dialog->Popup();
    return dialog;
}

void VorbelStoreComponent::Start() {
    // The three views share one handler, which is not told which view turned; OnPageChanged finds
    // out by checking each view.
    for (engine::PageView* view : {pageView, eggPageView, wallPageView})
        if (view) view->onPageChanged = [this](int index) { OnPageChanged(index); };
    TTEventDispatcher::Instance().AddEventListener(
        Constant::UpdateDiamonds, TTListenerSelector(this, &VorbelStoreComponent::OnUpdateDiamonds));
    // Tells OnDestroy that there is a registration to remove; a dialog destroyed before Start has
    // none.
    listening_ = true;
}

void VorbelStoreComponent::OnDestroy() {
    StopPulses();
    // The handlers capture this, so they must not outlive the dialog.
    for (engine::PageView* view : {pageView, eggPageView, wallPageView})
        if (view) view->onPageChanged = nullptr;
    if (listening_ && TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance().RemoveEventListener(
            Constant::UpdateDiamonds, TTListenerSelector(this, &VorbelStoreComponent::OnUpdateDiamonds));
    listening_ = false;
}

// The result points at the dialog's own members, so writing through it changes the tab's state.
// The default case serves the Bird tab and also NONE, the value before a tab has been chosen.
VorbelStoreComponent::TabView VorbelStoreComponent::Tab(ItemType type) {
    switch (type) {
        case ItemType::EGG_SKIN:
            return {eggPageView, &eggSkinPageViews, &currentEggPageIndex, &currentEggSkinPageView,
                    &eggIndicators};
        case ItemType::WALL_SKIN:
            return {wallPageView, &wallSkinPageViews, &currentWallPageIndex, &currentWallSkinPageView,
                    &wallIndicators};
        default:
            return {pageView, &skinPageViews, &currentPageIndex, &currentSkinPageView, &indicators};
    }
}

// Pages must exist before SetCurrentTab, because the bar and arrows it refreshes read the current
// page and the page count.
void VorbelStoreComponent::InitWith(ItemType type) {
    ConfigMan& cm = ConfigMan::Instance();
    BuildPages(ItemType::SKIN, cm.GetSkinConfigs(ItemType::SKIN));
    BuildPages(ItemType::EGG_SKIN, cm.GetSkinConfigs(ItemType::EGG_SKIN));
    PlayerMan& pm = PlayerMan::Instance();
    Show(balloonSkinReminder, !pm.IsBalloonClickedSkin());
    Show(eggSkinReminder, !pm.IsEggClickedSkin());
    BuildPages(ItemType::WALL_SKIN, cm.GetSkinConfigs(ItemType::WALL_SKIN));
    if (lbFreeDiamonds) lbFreeDiamonds->SetText("+" + std::to_string(Constant::WatchAdsDiamonds));
    SetCurrentTab(type);
    // SetCurrentTab returns early when the type is already current, so the bar is refreshed here
    // in either case.
    RefreshBottom();
}

// Appends to the tab's page and dot lists without clearing them, so it is meant to run once per
// tab.
void VorbelStoreComponent::BuildPages(ItemType type, const std::vector<SkinConfig>& skins) {
    TabView tab = Tab(type);
    const bool wall = type == ItemType::WALL_SKIN;
    Node* content =
        wall ? wallSkinPageContent : (type == ItemType::EGG_SKIN ? eggSkinPageContent : skinPageContent);
    const engine::Template* prefab =
        engine::TemplateLibrary::Get().Load(wall ? kWallPageTemplate : kPageTemplate);
    if (!content || !prefab || !tab.view) {
        engine::Log::Error("VorbelStoreComponent: a tab has no pages, page template or paged view");
        return;
    }
    const int n = static_cast<int>(skins.size());
    // The lower bound of 1 keeps the divisions below from dividing by zero. With 10 per page, 23
    // skins give (23 + 9) / 10 = 3 pages and no skins give 0; 10 wall skins give 10 / 5 = 2.
    const int per = wall ? kWallPageSkins : std::max(1, PageSkinCount);
    // Wall pages hold full rows of five; fewer than five make one page of them all.
    const int pages = wall ? std::max(1, n / per) : (n + per - 1) / per;
    for (int i = 0; i < pages; ++i) {
        Node* page = prefab->Instantiate(content);
        if (!page) return;
        page->SetName("Page" + std::to_string(i + 1));
        const int first = i * per;
        const int last = std::min(n, first + per);
        // The last page takes what is left: for 23 skins at 10 per page, i = 2 copies indices 20
        // to 22. With no wall skins the single page gets an empty slice.
        std::vector<SkinConfig> slice(skins.begin() + first, skins.begin() + std::max(first, last));
        if (wall) {
            if (auto* p = page->GetComponent<VorbelBalloonSkinPageComponent>()) p->InitWith(std::move(slice));
        } else if (auto* p = page->GetComponent<VorbelSkinPageComponent>()) {
            p->InitWith(std::move(slice), type);
        }
        // Centres the row of pages on the content's origin: three pages sit at x = -720, 0 and
        // 720, two at -360 and 360.
        page->SetLocalPosition(
            {(static_cast<float>(i) - static_cast<float>(pages - 1) / 2) * kPageWidth, 0, 0});
        page->SetLocalScale(1.0f);
        tab.pages->push_back(page);
    }
    *tab.index = 0;
    *tab.current = tab.pages->empty() ? nullptr : tab.pages->front();
    Node* dots = wall ? wallDots : (type == ItemType::EGG_SKIN ? eggDots : skinDots);
    BuildDots(dots, pages, *tab.dots);
    ShowDots(*tab.dots, 0);
    // The view's page width must equal the step used to place the pages, or a turn would come to
    // rest between two of them.
    tab.view->pageWidth = kPageWidth;
    tab.view->OnStart();
    tab.view->pageTo(0, 0);
}

void VorbelStoreComponent::BuildDots(Node* parent, int count, std::vector<Node*>& out) {
    // A single page needs no dots; the list then stays empty and ShowDots has nothing to do.
    if (!parent || count <= 1) return;
    for (int i = 0; i < count; ++i) {
        Node* dot = Node::Create("Dot" + std::to_string(i + 1), parent);
        dot->SetSize({kDotSize, kDotSize});
        // Centred like the pages: three dots sit at x = -30, 0 and 30.
        dot->SetLocalPosition(
            {kDotSpacing * (static_cast<float>(i) - static_cast<float>(count - 1) / 2), 0, 0});
        auto* image = dot->AddComponent<engine::Image>();
        // The dots are only indicators and must not catch touches.
        image->raycastTarget = false;
        image->SetAtlasName("UI");
        image->SetSpriteName("page_dot_off");
        out.push_back(dot);
    }
}

void VorbelStoreComponent::ShowDots(const std::vector<Node*>& dots, int index) {
    for (size_t i = 0; i < dots.size(); ++i)
        if (auto* image = dots[i]->GetComponent<engine::Image>())
            image->SetSpriteName(static_cast<int>(i) == index ? "page_dot_on" : "page_dot_off");
}

void VorbelStoreComponent::SetCurrentTab(ItemType type) {
    if (type == currentType) return;
    currentType = type;
    // Hides everything first, then shows one button of each On/Off pair and one view. For the Egg
    // tab that leaves btnBirdOff, btnEggOn, btnWallOff and eggView.
    for (engine::Button* b : {btnBirdOn, btnBirdOff, btnEggOn, btnEggOff, btnWallOn, btnWallOff})
        Show(b, false);
    for (Node* v : {birdView, eggView, wallView}) Show(v, false);
    const bool bird = type == ItemType::SKIN, egg = type == ItemType::EGG_SKIN,
               wall = type == ItemType::WALL_SKIN;
    Show(bird ? btnBirdOn : btnBirdOff, true);
    Show(egg ? btnEggOn : btnEggOff, true);
    Show(wall ? btnWallOn : btnWallOff, true);
    Show(bird ? birdView : (egg ? eggView : wallView), true);
    RefreshBottom();
    RefreshArrows();
}

int32_t VorbelStoreComponent::GetRandomUnlockDiamonds() const {
    return GameMan::Instance().GetRandomUnlockDiamonds(currentType);
}

// Null on the Wall tab, before a tab is chosen, and when the tab has no pages. RefreshBottom then
// does not report the page as all unlocked, and a draw does not start.
VorbelSkinPageComponent* VorbelStoreComponent::CurrentSkinPage() {
    if (currentType != ItemType::SKIN && currentType != ItemType::EGG_SKIN) return nullptr;
    Node* page = *Tab(currentType).current;
    return page ? page->GetComponent<VorbelSkinPageComponent>() : nullptr;
}

// An endless 0.8 second loop around scale 1. The sequence is owned by the node, which is how
// StopPulses finds and ends it.
void VorbelStoreComponent::Pulse(Node* n) {
    if (!n) return;
    pulsing_ = n;
    engine::Tweens::NewSequence(n)
        .Append(engine::Tweens::Scale(n, {1.05f, 1.05f, 1}, 0.2f))
        .Append(engine::Tweens::Scale(n, {1, 1, 1}, 0.2f))
        .Append(engine::Tweens::Scale(n, {0.95f, 0.95f, 1}, 0.2f))
        .Append(engine::Tweens::Scale(n, {1, 1, 1}, 0.2f))
        .SetLoops(-1);
}

// Killing a pulse can leave its node anywhere between 0.95 and 1.05, so callers set the scale of a
// node that stops pulsing back to 1.
void VorbelStoreComponent::StopPulses() {
    for (Node* n : {ndFreeDiamonds, ndRandomUnlock})
        if (n) engine::Tweens::KillOwnedBy(n);
    pulsing_ = nullptr;
}

void VorbelStoreComponent::RefreshBottom() {
    // A diamond update can arrive during a draw; going on would make the frozen draw button usable
    // again.
    if (isRandoming) return;
    const int32_t price = GetRandomUnlockDiamonds();
    if (lbGetSkinDiamonds) lbGetSkinDiamonds->SetText(std::to_string(price));
    SetInteractable(btnRandomUnlock, true);
    VorbelSkinPageComponent* page = CurrentSkinPage();
    // Looks at the current page only, so turning to another page can change the answer.
    const bool allUnlocked = page && page->Drawable().empty();
    StopPulses();
    // The pulse points to the useful action: with a price of 500 and 300 diamonds the free
    // diamonds pulse, with exactly 500 the draw does. When diamonds are merely short the draw
    // button stays enabled, and its click handler returns without drawing.
    if (PlayerMan::Instance().GetDiamonds() < price || allUnlocked) {
        Pulse(ndFreeDiamonds);
        if (ndRandomUnlock) ndRandomUnlock->SetLocalScale(1.0f);
        Show(ndRandomUnlockAllUnlocked, allUnlocked);
        Show(ndRandomUnlockNormal, !allUnlocked);
        // In the all-unlocked state the draw control cannot start a draw.
        if (allUnlocked) SetInteractable(btnRandomUnlock, false);
    } else {
        Pulse(ndRandomUnlock);
        if (ndFreeDiamonds) ndFreeDiamonds->SetLocalScale(1.0f);
        Show(ndFreeDiamonds, true);
        Show(ndRandomUnlockNormal, true);
        Show(ndRandomUnlockAllUnlocked, false);
    }
    // The Wall tab has no random draw, so the whole bar is hidden there.
    Show(ndBottom, currentType == ItemType::SKIN || currentType == ItemType::EGG_SKIN);
}

// With three pages, index 0 shows the right arrow, index 1 both, index 2 the left one.
void VorbelStoreComponent::RefreshArrows() {
    TabView tab = Tab(currentType);
    const int pages = static_cast<int>(tab.pages->size());
    Show(leftButton, pages > 1 && *tab.index > 0);
    Show(rightButton, pages > 1 && *tab.index < pages - 1);
    // During a draw the arrows belong to Freeze and must stay off.
    if (!isRandoming) {
        SetInteractable(leftButton, true);
        SetInteractable(rightButton, true);
    }
}

void VorbelStoreComponent::OnPageChanged(int) {
    for (ItemType type : {ItemType::SKIN, ItemType::EGG_SKIN, ItemType::WALL_SKIN}) {
        TabView tab = Tab(type);
        if (!tab.view) continue;
        const int index = tab.view->currentPage();
        // Skips views that did not turn, and positions outside the page list, which would break
        // the lookup below.
        if (index < 0 || index >= static_cast<int>(tab.pages->size()) || index == *tab.index) continue;
        *tab.index = index;
        *tab.current = (*tab.pages)[static_cast<size_t>(index)];
        ShowDots(*tab.dots, index);
    }
    // The turn has ended with a change, so Update has nothing left to repair.
    turning_ = false;
    RefreshBottom();
    RefreshArrows();
}

// The stored index changes only in OnPageChanged, so a second press before that would aim at the
// same page again. The arrows are therefore off until OnPageChanged or Update turns them on.
void VorbelStoreComponent::Turn(int delta) {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (isRandoming) return;
    TabView tab = Tab(currentType);
    if (!tab.view) return;
    SetInteractable(leftButton, false);
    SetInteractable(rightButton, false);
    turning_ = true;
    tab.view->pageTo(*tab.index + delta);
}

void VorbelStoreComponent::Update(float) {
    // A turn that settles on the page it started from reports no change; the arrows must
    // not stay off.
    if (!turning_) return;
    TabView tab = Tab(currentType);
    if (tab.view && tab.view->moving()) return;
    turning_ = false;
    RefreshArrows();
}

void VorbelStoreComponent::LeftClicked() {
    Turn(-1);
}

void VorbelStoreComponent::RightClicked() {
    Turn(+1);
}

void VorbelStoreComponent::BirdTabClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (isRandoming) return;
    SetCurrentTab(ItemType::SKIN);
}

void VorbelStoreComponent::EggTabClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (isRandoming) return;
    // Records the visit so that InitWith leaves the reminder hidden when the store is next opened.
    PlayerMan::Instance().SetEggClickedSkin();
    Show(eggSkinReminder, false);
    SetCurrentTab(ItemType::EGG_SKIN);
}

void VorbelStoreComponent::WallTabClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (isRandoming) return;
    // The Wall tab's reminder uses the balloon flag. Only a tap sets it; opening the store
    // directly on this tab goes through InitWith and does not.
    PlayerMan::Instance().SetBalloonClickedSkin();
    Show(balloonSkinReminder, false);
    SetCurrentTab(ItemType::WALL_SKIN);
}

// Works on the current tab's view, so freezing and unfreezing must happen on the same tab; the
// isRandoming checks in the tab handlers ensure that. Unfreezing enables the draw button too, so
// RefreshBottom has to follow and turn it off if the page is complete.
void VorbelStoreComponent::Freeze(bool frozen) {
    TabView tab = Tab(currentType);
    if (tab.view) tab.view->SetEnabled(!frozen);
    for (engine::Button* b : {btnRandomUnlock, btnBirdOn, btnBirdOff, btnEggOn, btnEggOff, btnWallOn,
                              btnWallOff, btnBack, leftButton, rightButton})
        SetInteractable(b, !frozen);
}

// All conditions are checked before Freeze, so an early return leaves the controls as they were.
void VorbelStoreComponent::DiamondGetSkinClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (isRandoming) return;
    const int32_t price = GetRandomUnlockDiamonds();
    if (PlayerMan::Instance().GetDiamonds() < price) return;
    VorbelSkinPageComponent* page = CurrentSkinPage();
    const std::vector<const SkinConfig*> drawable =
        page ? page->Drawable() : std::vector<const SkinConfig*>{};
    if (drawable.empty()) return;
    Freeze(true);
    StopPulses();
    if (ndRandomUnlock) ndRandomUnlock->SetLocalScale(1.0f);
    isRandoming = true;
    // Copied, because Drawable returns pointers and the draw goes on long after this call has
    // returned.
    SkinConfig prize =
        *drawable[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(drawable.size())))];
    prize.itemType = currentType;
    // The callbacks below can fire after the dialog is gone. Each tests this reference before it
    // uses a member.
    engine::Ref<Node> self(node());
    page->ShowRandomSkinAnim(prize, [this, self](const SkinConfig& won) {
        if (!self) return;
        engine::Tweens::DelayedCall(node(), kRevealDelay, [this, self, won] {
            auto done = [this, self, won] {
                if (!self) return;
                // Cleared first, because RefreshArrows and RefreshBottom hold back while it is
                // set. The skin is handed over before RefreshBottom, so the bar is worked out from
                // the state after the draw.
                isRandoming = false;
                Freeze(false);
                RefreshArrows();
                StoreMan::Instance().OnRandomSkinOwned(won, GetRandomUnlockDiamonds(), currentType);
                RefreshBottom();
            };
            // If no reward dialog can be shown, the steps run at once; otherwise the store would
            // stay frozen.
            if (!Dialogs().ShowReward("SkinsUI", won.image, "+1", done)) done();
        });
    });
}

void VorbelStoreComponent::WatchAdsGetDiamondsClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // No result callback is needed: a changed balance reaches the bar through the UpdateDiamonds
    // event.
    StoreMan::Instance().CheckAndShowRewardVideo("skin_store", nullptr);
}

void VorbelStoreComponent::CloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // Closing during a draw would lose the prize, since the skin is handed over only while the
    // dialog still exists. OnBack keeps the same rule.
    if (isRandoming) return;
    Close();
}

void VorbelStoreComponent::OnBack() {
    if (!isRandoming) Close();
}

}  // namespace vorbel
