/*
 * Keeps the state of three tabs in three parallel sets of fields, and lets shared code reach one
 * set through TabView. InitWith builds the pages and picks the first tab; after that, button
 * handlers and page callbacks change the state and the Refresh methods redraw from it. isRandoming
 * is the lock that the handlers consult while a draw runs.
 */
#pragma once
// The skins store: the Bird (ball), Egg (wall theme) and Wall (balloon) tabs, each a set
// of pages with page dots; a diamond-priced random draw of a locked skin of the current
// page; free diamonds for a rewarded video.
#include <cstdint>
#include <vector>

#include "game/core/ItemType.h"
#include "game/core/TTEvent.h"
#include "game/data/ConfigRecords.h"
#include "game/shell/Dialog.h"

namespace engine {
class Button;
class PageView;
class Text;
class Tween;
}  // namespace engine

namespace vorbel {

class VorbelSkinPageComponent;

class VorbelStoreComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/SkinView";
    static constexpr const char* kPageTemplate = "Prefabs/SkinPageView";
    static constexpr const char* kWallPageTemplate = "Prefabs/SkinPageView2";
    // Serves both as the distance between neighbouring pages and as the paged view's own page
    // width.
    static constexpr float kPageWidth = 720;
    // Equals the columns times rows of VorbelBalloonSkinPageComponent, 5 x 1.
    static constexpr int kWallPageSkins = 5;
    // Seconds between the end of the highlight and the reward dialog.
    static constexpr float kRevealDelay = 0.2f;

    // Matches the 5 x 2 cells of VorbelSkinPageComponent.
    int32_t PageSkinCount = 10;

    static VorbelStoreComponent* CreateAndPop(ItemType type);
    void InitWith(ItemType type);
    void SetCurrentTab(ItemType type);
    void OnPageChanged(int index);
    void RefreshBottom();
    void RefreshArrows();
    int32_t GetRandomUnlockDiamonds() const;

    // --- buttons
    void BirdTabClicked();
    void EggTabClicked();
    void WallTabClicked();
    void LeftClicked();
    void RightClicked();
    void DiamondGetSkinClicked();
    void WatchAdsGetDiamondsClicked();
    void CloseClicked();
    void OnBack() override;

    // Also arrives during a draw, when RefreshBottom ignores it; the draw refreshes the bar itself
    // at its end.
    void OnUpdateDiamonds(TTEvent&) { RefreshBottom(); }
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // Template fields and state, in order.
    engine::Text* lbGetSkinDiamonds = nullptr;
    engine::Text* lbFreeDiamonds = nullptr;
    engine::Button* btnRandomUnlock = nullptr;
    engine::Node* ndRandomUnlock = nullptr;
    engine::Node* ndFreeDiamonds = nullptr;
    // Exactly one of this node and the next is shown, depending on whether the current page still
    // has a skin to draw.
    engine::Node* ndRandomUnlockNormal = nullptr;
    engine::Node* ndRandomUnlockAllUnlocked = nullptr;
    // Bird tab.
    engine::Node* currentSkinPageView = nullptr;
    // Page dots, one per page; empty when the tab has a single page or none.
    std::vector<engine::Node*> indicators;
    std::vector<engine::Node*> skinPageViews;
    engine::Node* skinPageContent = nullptr;
    // Index into skinPageViews. It changes together with currentSkinPageView, in BuildPages and
    // OnPageChanged; the other tabs work alike.
    int32_t currentPageIndex = 0;
    engine::PageView* pageView = nullptr;
    engine::Node* skinDots = nullptr;  // parent of the Bird tab's page dots
    // Egg tab.
    engine::Node* currentEggSkinPageView = nullptr;
    std::vector<engine::Node*> eggIndicators;
    std::vector<engine::Node*> eggSkinPageViews;
    engine::Node* eggSkinPageContent = nullptr;
    int32_t currentEggPageIndex = 0;
    engine::PageView* eggPageView = nullptr;
    engine::Node* eggDots = nullptr;
    // Belongs to the Wall tab and shows until that tab has been tapped once.
    engine::Node* balloonSkinReminder = nullptr;
    engine::Node* eggSkinReminder = nullptr;
    // Wall tab.
    engine::Node* currentWallSkinPageView = nullptr;
    std::vector<engine::Node*> wallIndicators;
    std::vector<engine::Node*> wallSkinPageViews;
    engine::Node* wallSkinPageContent = nullptr;
    int32_t currentWallPageIndex = 0;
    engine::PageView* wallPageView = nullptr;
    engine::Node* wallDots = nullptr;
    // Tab buttons, views, arrows, bottom bar.
    engine::Button* btnBirdOn = nullptr;
    // Each tab has an On and an Off button, and SetCurrentTab shows one of the two.
    engine::Button* btnBirdOff = nullptr;
    engine::Button* btnEggOn = nullptr;
    engine::Button* btnEggOff = nullptr;
    engine::Button* btnWallOn = nullptr;
    engine::Button* btnWallOff = nullptr;
    engine::Button* btnBack = nullptr;
    engine::Node* birdView = nullptr;
    engine::Node* eggView = nullptr;
    engine::Node* wallView = nullptr;
    engine::Button* leftButton = nullptr;
    engine::Button* rightButton = nullptr;
    engine::Node* ndBottom = nullptr;
    // Starts as NONE so that the first SetCurrentTab is not taken for a repeat.
    ItemType currentType = ItemType::NONE;
    // True from the start of a draw until its reward has been handed over; blocks tab changes,
    // arrow turns, closing and a second draw.
    bool isRandoming = false;

private:
    // The current tab's paged view, pages, page index and dots.
    struct TabView {
        // May be null if the template has no such view, so users check it. The other pointers lead
        // to members and are set in every case, though the page behind current can be null.
        engine::PageView* view;
        std::vector<engine::Node*>* pages;
        int32_t* index;
        engine::Node** current;
        std::vector<engine::Node*>* dots;
    };
    TabView Tab(ItemType type);
    void BuildPages(ItemType type, const std::vector<SkinConfig>& skins);
    void BuildDots(engine::Node* parent, int count, std::vector<engine::Node*>& out);
    void ShowDots(const std::vector<engine::Node*>& dots, int index);
    VorbelSkinPageComponent* CurrentSkinPage();
    void Pulse(engine::Node* n);
    void StopPulses();
    void Freeze(bool frozen);
    void Turn(int delta);

    bool listening_ = false;
    // Set by Turn and cleared by OnPageChanged, or by Update when the turn changed nothing.
    bool turning_ = false;
    engine::Node* pulsing_ = nullptr;
};

}  // namespace vorbel
