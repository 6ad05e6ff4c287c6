/*
 * Drives the dialog stack through popups, closes, scene changes and button clicks, and checks
 * which dialog is on top, where the overlay sits and which callbacks ran. Test dialogs come from
 * the Dialog() helper, and the counters poped and closed are compared with the expected number of
 * events. The manager is a singleton shared by the tests, so most of them end with an empty stack.
 * Notices, the network check and the loading indicator are opened through their own entry points
 * and then observed through the same manager.
 */
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NetworkCheckComponent.h"
#include "game/shell/NoticeComponent.h"
#include "game/shell/Utils.h"

using namespace vorbel;
using engine::Node;

class DialogStackTest : public ShellTest {
protected:
    DialogManager& DM() { return DialogManager::Instance(); }
    Node* Overlay() { return DM().overLay.get(); }
    // The overlay lies directly under the top dialog, and both are the canvas's last children.
    void ExpectOverlayUnder(Node* top) {
        // An ASSERT in a helper leaves only the helper: the calling test goes on after the
        // failure. It stands first because the lines below dereference the overlay.
        ASSERT_TRUE(Overlay());
        EXPECT_EQ(top->GetSiblingIndex(), int(canvas->childCount()) - 1);
        EXPECT_EQ(Overlay()->GetSiblingIndex(), top->GetSiblingIndex() - 1);
        EXPECT_TRUE(DM().IsTopestDialog(top));
    }
};

TEST_F(DialogStackTest, OverlayFollowsTheTopDialogWhicheverIsClosedFirst) {
    // The second round starts on the stack the first one emptied, so it also proves that a new
    // overlay is made after the old one went.
    for (bool upperFirst : {true, false}) {
        Node* lower = Dialog("Lower");
        Node* upper = Dialog("Upper");
        DM().Popup(lower);
        DM().Popup(upper);
        ExpectOverlayUnder(upper);
        EXPECT_EQ(lower->parent(), canvas);
        EXPECT_EQ(lower->anchorMax(), (engine::Vec2{1, 1}));
        if (upperFirst) {
            DM().Close(upper);
            ExpectOverlayUnder(lower);
            DM().Close(lower);
        } else {
            DM().Close(lower);
            ExpectOverlayUnder(upper);
            DM().Close(upper);
        }
        EXPECT_FALSE(Overlay());
        EXPECT_FALSE(DM().HasDialog());
    }
    // Two rounds of two dialogs each: four popups and four closes, whichever order was used.
    EXPECT_EQ(poped, 4);
    EXPECT_EQ(closed, 4);
}

// Only the top dialog is drawn: those under it are faded out whole until they are on top
// again, whether the one over them is closed or goes without Close.
TEST_F(DialogStackTest, OnlyTheTopDialogIsDrawn) {
    // Multiplies the alpha of the enabled tints on the node itself. A node without a tint counts
    // as 1, so a fully drawn dialog passes whether its tint is absent or opaque.
    auto alpha = [](Node* n) {
        float a = 1;
        for (const auto& c : n->components())
            if (auto* tint = dynamic_cast<engine::SubtreeTint*>(c.get()); tint && c->isActiveAndEnabled())
                a *= tint->SubtreeColor().a;
        return a;
    };
    Node* bottom = Dialog("Bottom");
    Node* middle = Dialog("Middle");
    Node* top = Dialog("Top");
    for (Node* n : {bottom, middle, top}) DM().Popup(n, {{"withoutAnim", ""}});
    EXPECT_EQ(alpha(bottom), 0);
    EXPECT_EQ(alpha(middle), 0);
    EXPECT_EQ(alpha(top), 1);
    DM().Close(middle);  // not the top one: nothing shows that did not
    EXPECT_EQ(alpha(bottom), 0);
    EXPECT_EQ(alpha(top), 1);
    Node::Destroy(top);  // gone without Close
    // The bottom dialog is still open, so losing the top node must remove one entry and not empty
    // the stack.
    EXPECT_TRUE(DM().HasDialog());
    EXPECT_EQ(alpha(bottom), 1);
    DM().CloseAll();
}

TEST_F(DialogStackTest, PopupOptionsDecideAnimationAndTint) {
    // The table fixes the precedence of the options: withoutAnim beats darkColor, and darkColor
    // beats blueColor. Any of the three keys also turns the opening animation off.
    struct Case {
        PopupParams param;
        bool animates;
        engine::Color tint;
    } cases[] = {
        {{}, true, DialogManager::layerNormalColor},
        {{{"withoutAnim", "true"}}, false, DialogManager::layerNormalColor},
        {{{"darkColor", ""}}, false, DialogManager::layerDarkColor},
        {{{"blueColor", ""}}, false, DialogManager::layerBlueColor},
        {{{"withoutAnim", ""}, {"darkColor", ""}}, false, DialogManager::layerNormalColor},
        {{{"darkColor", ""}, {"blueColor", ""}}, false, DialogManager::layerDarkColor},
    };
    for (const auto& c : cases) {
        Node* dlg = Dialog("Dlg");
        DM().Popup(dlg, c.param);
        // Read before a frame has run: 0.8 is the scale the animation starts from, and 1.0 means
        // that there is no animation.
        EXPECT_EQ(dlg->localScale().x, c.animates ? 0.8f : 1.0f);
        EXPECT_EQ(Overlay()->GetComponent<engine::Image>()->color, c.tint);
        EXPECT_EQ(Overlay()->GetComponent<engine::Image>()->imageType, engine::ImageType::Sliced);
        engine::Engine::Get().RunFrames(13);  // 0.2 s of animation and one frame more
        EXPECT_FLOAT_EQ(dlg->localScale().x, 1.0f);
        DM().Close(dlg);
        EXPECT_FALSE(Overlay()) << "a fresh overlay, in the normal colour, for the next case";
    }
}

TEST_F(DialogStackTest, ClosingWhatIsNotOpenAndClosingAllOnAnEmptyStackDoNothing) {
    Node* dlg = Dialog("Dlg");
    EXPECT_FALSE(DM().IsTopestDialog(dlg));
    // The dialog was never popped up, so Close must neither count it nor destroy it: the same node
    // is popped up further down.
    DM().Close(dlg);
    DM().CloseAll();
    EXPECT_EQ(closed, 0);
    DM().Popup(dlg);
    DM().Popup(Dialog("Second"));
    DM().CloseAll();
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(Overlay());
    // No frame runs after CloseAll, so the dialogs and the overlay must have left the canvas by
    // the time it returns.
    EXPECT_EQ(canvas->childCount(), 0u);
}

TEST_F(DialogStackTest, ASceneChangeLeavesNoStaleDialogOrOverlay) {
    engine::Ref<Node> dlg = Dialog("Dlg");
    DM().Popup(dlg.get());
    engine::Engine::Get().scenes().LoadSceneNow("Shell");
    // The fixture's canvas pointer belonged to the scene just replaced, so it is looked up again
    // before new dialogs are compared with it.
    canvas = engine::Engine::Get().scenes().FindNode("Canvas");
    EXPECT_FALSE(DM().HasDialog()) << "a dialog that went with its scene is not open";
    Node* next = Dialog("Next");
    DM().Popup(next);
    ExpectOverlayUnder(next);
    EXPECT_EQ(Overlay()->parent(), canvas);
}

namespace {
// What every scene does: close all dialogs when it is destroyed.
class ClosesDialogsWhenDestroyed : public engine::Component {
public:
    void OnDestroy() override { DialogManager::Instance().CloseAll(); }
};
}  // namespace

// CloseAll is entered from the canvas's OnDestroy, while the scene is already destroying the
// dialogs. Exactly two closes show that neither path handles a dialog a second time.
TEST_F(DialogStackTest, ASceneClosingAllDialogsWhileTornDownDestroysEachOnce) {
    canvas->AddComponent<ClosesDialogsWhenDestroyed>();
    DM().Popup(Dialog("Lower"));
    DM().Popup(Dialog("Upper"), {{"withoutAnim", "true"}});
    engine::Engine::Get().scenes().LoadSceneNow("Shell");
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(DM().HasDialog());
    EXPECT_FALSE(Overlay());
}

TEST_F(DialogStackTest, NoticeButtonsRunTheRightCallbackAfterClosing) {
    struct Case {
        bool yesNo;
        const char* button;
        const char* expected;
    } cases[] = {
        {false, "Panel/OneButton/Ok", "ok"},
        {false, "Panel/Close", "ok"},
        {true, "Panel/TwoButtons/Yes", "ok"},
        {true, "Panel/TwoButtons/No", "no"},
    };
    for (const auto& c : cases) {
        std::string ran;
        // Starts as true, so it turns false only if the callback ran and found the stack empty.
        bool openWhenCalled = true;
        auto ok = [&] {
            // Appended, not assigned: a callback run twice would read "okok" and fail the
            // comparison.
            ran += "ok";
            openWhenCalled = DM().HasDialog();
        };
        auto no = [&] { ran += "no"; };
        NoticeComponent* notice = c.yesNo ? NoticeComponent::CreateAndPopYesNo("Sure?", "Yes", "No", ok, no)
                                          : NoticeComponent::CreateAndPopYes("Hello", ok);
        ASSERT_TRUE(notice);
        Node* root = notice->node();
        EXPECT_EQ(root->Find("Panel/Info")->GetComponent<engine::Text>()->text(),
                  c.yesNo ? "Sure?" : "Hello");
        EXPECT_EQ(root->Find("Panel/Close")->activeSelf(), !c.yesNo);
        if (!c.yesNo) {
            EXPECT_EQ(root->Find("Panel/OneButton/Ok/Label")->GetComponent<engine::Text>()->text(), "OK");
        }
        // Clicks the template's own button node, so the wiring from the template to the handler is
        // tested along with the handler.
        root->Find(c.button)->GetComponent<engine::Button>()->Click();
        EXPECT_EQ(ran, c.expected) << c.button;
        EXPECT_FALSE(DM().HasDialog());
        if (ran == "ok") {
            EXPECT_FALSE(openWhenCalled) << "closed before the callback runs";
        }
        EXPECT_TRUE(AudioPlayer::Instance().IsPlayingEffect("button"));
    }
}

TEST_F(DialogStackTest, NoticeButtonTextReplacesTheTemplatesLocalisedText) {
    NoticeComponent* notice = NoticeComponent::CreateAndPopYes("Hi", nullptr, "Retry");
    ASSERT_TRUE(notice);
    // Gives the template's components time to update: a localised text written late would
    // overwrite "Retry" here.
    engine::Engine::Get().RunFrames(2);
    EXPECT_EQ(notice->lblOk->text(), "Retry");
    EXPECT_EQ(notice->lblTitle->text(), "Notice") << "the title keeps the template's text";
}

TEST_F(DialogStackTest, NetworkNoticeClosesItselfOnceTheNetworkIsBack) {
    host->networkReachable = false;
    NetworkCheckComponent* dialog = NetworkCheckComponent::CreateAndPop();
    ASSERT_TRUE(dialog);
    // Thirty frames without network must leave the notice open; after that a single frame with
    // network has to be enough to close it.
    engine::Engine::Get().RunFrames(30);
    EXPECT_TRUE(DM().HasDialog());
    host->networkReachable = true;
    engine::Engine::Get().RunFrames(1);
    EXPECT_FALSE(DM().HasDialog());
    EXPECT_EQ(closed, 1);
}

TEST_F(DialogStackTest, LoadingIsShownOnceStillAndHiddenByUtils) {
    Utils::Instance().ShowLoading();
    // The repeated calls to ShowLoading and HideLoading must have no effect, which the counts of
    // one popup and one close confirm.
    Utils::Instance().ShowLoading();
    EXPECT_EQ(poped, 1);
    ASSERT_TRUE(Utils::Instance().loading);
    EXPECT_EQ(Utils::Instance().loading->localScale().x, 1.0f) << "opened without animation";
    Utils::Instance().HideLoading();
    Utils::Instance().HideLoading();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(DM().HasDialog());
}
