/*
 * Splits the built-in levels into pages laid side by side and keeps arrows, dots and page contents
 * in step with the paged view. Start builds empty pages and calls OnPageChanged itself for the
 * first one; later calls come through the view's callback. Arrow taps go through Turn, which
 * blocks both arrows until OnPageChanged or Update releases them. These paths share
 * currentPageIndex and turning_.
 */
#include "game/screens/VorbelLevelScene.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "game/core/ports/ChallengePort.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/screens/VorbelLevelPageComponent.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/Utils.h"

namespace vorbel {

using engine::Node;

namespace {

constexpr float kNotchInset = 40;
constexpr float kDotSize = 18;
constexpr float kDotSpacing = 30;
constexpr float kDotsMaxWidth = 340;  // the dots stay between the arrows

void SetInteractable(engine::Button* button, bool on) {
    if (button) button->SetInteractable(on);
}

}  // namespace

VorbelLevelPageComponent* VorbelLevelScene::page(int index) const {
    // Null for an index out of range lets OnPageChanged ask for both neighbours without checking
    // for the first or last page.
    if (index < 0 || index >= pageCount()) return nullptr;
    Node* n = levelPageViews[static_cast<size_t>(index)];
    return n ? n->GetComponent<VorbelLevelPageComponent>() : nullptr;
}

void VorbelLevelScene::Start() {
    if (Utils::IsNotchScreen()) {
        if (ndLeftTopUI)
            ndLeftTopUI->SetLocalPosition(ndLeftTopUI->localPosition() + engine::Vec3{kNotchInset, 0, 0});
        if (ndRightTopUI)
            ndRightTopUI->SetLocalPosition(ndRightTopUI->localPosition() - engine::Vec3{kNotchInset, 0, 0});
    }
    Challenge().ChooseNormalLevel();
    if (!pageView || !levelPageContent) {
        engine::Log::Error("VorbelLevelScene: the scene has no paged view or page content");
        return;
    }
    pageView->onPageChanged = [this](int index) { OnPageChanged(index); };
    BuildPages();
    if (levelPageViews.empty()) {
        engine::Log::Error("VorbelLevelScene: no level to show");
        SetInteractable(leftButton, false);
        SetInteractable(rightButton, false);
        return;
    }
    BuildPageDots();
    // The page of the player's current level; a player past the last level sees the last page.
    // ceil(level / 6) - 1, in 64 bits: a damaged profile may hold any number.
    const int64_t level = PlayerMan::Instance().GetLevel();
    const int64_t page = level >= 1 ? (level - 1) / PageSkinCount : 0;
    // Limited before the cast to int, so a huge value cannot wrap. With 3 pages of 6, level 7
    // gives page 1, and level 40 gives 6, cut to 2. pageCount() is at least 1 here, because an
    // empty list returned above.
    const int k = static_cast<int>(std::min<int64_t>(page, pageCount() - 1));
    pageView->OnStart();
    // Called directly so that the page and its neighbours are filled before the jump, whether or
    // not the view reports this first page as a change. A repeated call for the same page is
    // harmless, since Load builds only once.
    OnPageChanged(k);
    // At once: sliding over the pages before it would show them empty.
    pageView->pageTo(k, 0);
}

void VorbelLevelScene::BuildPages() {
    // Both the page count below and the page lookup in Start divide by this value.
    if (PageSkinCount < 1) PageSkinCount = 1;
    const std::vector<LevelConfig>& levels = ConfigMan::Instance().GetFullLevelConfigs("a");
    const int n = static_cast<int>(levels.size());
    // Rounds up, so a partly filled last page counts: 20 levels give 25 / 6 = 4 pages, the last
    // with 2 levels.
    const int p = (n + PageSkinCount - 1) / PageSkinCount;
    // Without a positive page width the view's own width is used. The same value spaces the pages
    // and the columns inside them.
    const float width = pageView->pageWidth > 0 ? pageView->pageWidth : pageView->node()->Size().x;
    const float height = pageView->node()->Size().y;
    const engine::Template* prefab = p > 0 ? engine::TemplateLibrary::Get().Load(PAGE_PREFAB) : nullptr;
    // Leaves levelPageViews empty, which Start reports and answers by turning both arrows off.
    if (p > 0 && !prefab) return;
    for (int i = 0; i < p; ++i) {
        Node* pageNode = prefab->Instantiate(levelPageContent);
        auto* pageCompo = pageNode ? pageNode->GetComponent<VorbelLevelPageComponent>() : nullptr;
        if (!pageCompo) {
            engine::Log::Error(std::string("VorbelLevelScene: ") + PAGE_PREFAB +
                               " has no VorbelLevelPageComponent");
            if (pageNode) Node::DestroyImmediate(pageNode);
            return;
        }
        auto first = levels.begin() + i * PageSkinCount;
        auto last = levels.begin() + std::min(n, (i + 1) * PageSkinCount);
        pageCompo->InitWith(std::vector<LevelConfig>(first, last), width);
        pageNode->SetName("Page" + std::to_string(i + 1));
        pageNode->SetSize({width, height});
        // Centres the row of pages on the content node: three pages 720 wide lie at -720, 0 and
        // 720.
        pageNode->SetLocalPosition(
            {width * (static_cast<float>(i) - static_cast<float>(p - 1) * 0.5f), 0, 0});
        pageNode->SetLocalScale(1.0f);
        levelPageViews.push_back(pageNode);
    }
}

void VorbelLevelScene::BuildPageDots() {
    if (!ndPageDots) return;
    const int p = pageCount();
    // Up to 12 dots keep the step of 30, as 11 gaps take 330; 21 dots shrink it to 340 / 20 = 17.
    // A single dot takes 0, which avoids dividing by zero.
    const float spacing = p > 1 ? std::min(kDotSpacing, kDotsMaxWidth / static_cast<float>(p - 1)) : 0;
    for (int i = 0; i < p; ++i) {
        Node* dot = Node::Create("Dot" + std::to_string(i + 1), ndPageDots);
        dot->SetSize({kDotSize, kDotSize});
        dot->SetLocalPosition({spacing * (static_cast<float>(i) - static_cast<float>(p - 1) * 0.5f), 0, 0});
        auto* image = dot->AddComponent<engine::Image>();
        image->raycastTarget = false;
        image->SetAtlasName("UI");
        image->SetSpriteName("page_dot_off");
        pageDots_.push_back(dot);
    }
}

void VorbelLevelScene::OnPageChanged(int index) {
    if (index < 0 || index >= pageCount()) return;
    currentPageIndex = index;
    currentPageView = levelPageViews[static_cast<size_t>(index)];
    turning_ = false;
    RefreshArrows();
    // The neighbours are filled too, so a drag to either side uncovers finished cells rather than
    // an empty page.
    for (int i = index - 1; i <= index + 1; ++i)
        if (VorbelLevelPageComponent* p = page(i)) p->Load();
    for (size_t i = 0; i < pageDots_.size(); ++i)
        if (auto* image = pageDots_[i]->GetComponent<engine::Image>())
            image->SetSpriteName(static_cast<int>(i) == index ? "page_dot_on" : "page_dot_off");
}

void VorbelLevelScene::RefreshArrows() {
    // On a single page both conditions fail and both arrows stay off.
    SetInteractable(leftButton, currentPageIndex != 0);
    SetInteractable(rightButton, currentPageIndex != pageCount() - 1);
}

// Both arrows go off because currentPageIndex changes only in OnPageChanged: a second tap during
// the slide would count from the old page. turning_ is set before pageTo, so a page change
// reported from inside that call still clears it.
void VorbelLevelScene::Turn(int delta) {
    AudioPlayer::Instance().PlayEffectByKey("button");
    SetInteractable(leftButton, false);
    SetInteractable(rightButton, false);
    turning_ = true;
    if (pageView) pageView->pageTo(currentPageIndex + delta);
}

void VorbelLevelScene::LeftClicked() {
    Turn(-1);
}

void VorbelLevelScene::RightClicked() {
    Turn(+1);
}

void VorbelLevelScene::BackClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    engine::Engine::Get().scenes().LoadScene("Vorbel_GameScene");
}

void VorbelLevelScene::Update(float) {
    // A turn that ends on the page it started from (a finger caught the page and put it
    // back) reports no change; the arrows must not stay off.
    if (turning_ && pageView && !pageView->moving()) {
        turning_ = false;
        RefreshArrows();
    }
}

void VorbelLevelScene::OnDestroy() {
    // The callback captures this, so it must not stay in the view once this component is gone.
    if (pageView) pageView->onPageChanged = nullptr;
    AudioPlayer::Instance().ClearAll();
    DialogManager::Instance().CloseAll();
}

}  // namespace vorbel
