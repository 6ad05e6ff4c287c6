// The parameter, try-result and naming dialogs from their templates.
#include <memory>

#include "EditorTestSupport.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/data/PlayerMan.h"
#include "game/editor/DynamicEditorComponent.h"
#include "game/editor/GravityEditorComponent.h"
#include "game/editor/InputNameComponent.h"
#include "game/editor/LevelUpload.h"
#include "game/editor/VorbelTrySuccessComponent.h"
#include "game/shell/DialogManager.h"

namespace vorbel {
namespace {

using Param = std::shared_ptr<const ElementParam>;

// Opens the editor scene before each test and records what the motion dialog hands back: answers
// counts the calls and got keeps the latest record. A test can thus tell a dialog that closed
// silently from one that answered with a null record.
class EditorDialogsTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ASSERT_TRUE(Open());
    }
    DynamicEditorComponent* OpenMotion(Param p) {
        return DynamicEditorComponent::CreateAndPop(std::move(p), [this](Param chosen) {
            ++answers;
            got = std::move(chosen);
        });
    }
    int answers = 0;
    Param got;
};

TEST_F(EditorDialogsTest, MotionDialogOfAFreshPieceChoosesLeftAndTheTemplateValues) {
    auto* d = OpenMotion(nullptr);
    ASSERT_TRUE(d);
    Frames(1);
    EXPECT_TRUE(d->toggleLeft->isOn());
    for (auto* t : {d->toggleRight, d->toggleUp, d->toggleDown}) EXPECT_FALSE(t->isOn());
    // Read before the tap on Ok: the template's own slider values are what a piece without
    // parameters should return, and d may be gone once the dialog closes.
    const float distance = d->sliderMoveDistance->value(), speed = d->sliderMoveSpeed->value();
    TapDialog("Panel/Ok");
    ASSERT_EQ(answers, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (ElementParam{0, Direction::Left, distance, speed}));
    EXPECT_FALSE(DialogManager::Instance().HasDialog());
}

TEST_F(EditorDialogsTest, MotionDialogHandsOverANewRecordAndCloseChangesNothing) {
    const Param old = std::make_shared<const ElementParam>(ElementParam{12.345f, Direction::Down, 40, 7});
    auto* d = OpenMotion(old);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->toggleDown->isOn());
    EXPECT_EQ(d->lblRotationSpeed->text(), "12.35");  // shown rounded
    EXPECT_EQ(d->lblMoveDistance->text(), "40");
    TapDialog("Panel/Directions/Up");
    TapDialog("Panel/Ok");
    ASSERT_TRUE(got);
    // A different pointer shows that the edit went into a new record; other holders of the shared
    // old one keep their values.
    EXPECT_NE(got.get(), old.get());
    EXPECT_EQ(*old, (ElementParam{12.345f, Direction::Down, 40, 7}));  // never changed in place
    EXPECT_EQ(got->moveDirection, Direction::Up);
    EXPECT_EQ(got->rotationSpeed, 12.345f);  // stored unrounded

    OpenMotion(old);
    TapDialog("Panel/Close");
    // Still 1 from the earlier Ok: Close must dismiss the dialog without calling back.
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(DialogManager::Instance().HasDialog());
}

TEST_F(EditorDialogsTest, MotionDialogLabelsFollowTheSliders) {
    auto* d = OpenMotion(nullptr);
    engine::Node* s = d->sliderMoveDistance->node();
    Tap(ScreenOf(s));  // the middle of the slider
    EXPECT_EQ(d->lblMoveDistance->text(),
              DynamicEditorComponent::FormatValue(d->sliderMoveDistance->value()));
    // The tap lands at the node's centre, and the tolerance of 2 absorbs the coarseness of turning
    // a screen position into a slider value.
    EXPECT_NEAR(d->sliderMoveDistance->value(), 150, 2);
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0, "0"}, {2.5f, "2.5"}, {0.125f, "0.12"}, {0.375f, "0.38"}, {300, "300"}};
    // At most two decimals are shown and trailing zeros are dropped. 0.125 and 0.375 are exact in
    // binary, so they are true ties and go to the even digit: 0.12 and 0.38.
    for (const Case& c : cases) EXPECT_EQ(DynamicEditorComponent::FormatValue(c.value), c.text);
}

TEST_F(EditorDialogsTest, GravityDialogShowsAndReturnsTheFlag) {
    for (bool start : {true, false}) {
        SCOPED_TRACE(start);
        int calls = 0;
        // Starts at the old flag, so the final check against !start fails unless the callback
        // really delivers the changed choice.
        bool chosen = start;
        auto* d = GravityEditorComponent::CreateAndPop(start, [&](bool g) {
            ++calls;
            chosen = g;
        });
        ASSERT_TRUE(d);
        EXPECT_EQ(d->toggleOn->isOn(), start);
        EXPECT_EQ(d->toggleOff->isOn(), !start);
        TapDialog(start ? "Panel/Choices/Off" : "Panel/Choices/On");
        TapDialog("Panel/Ok");
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(chosen, !start);
    }
    GravityEditorComponent::CreateAndPop(true, [](bool) { ADD_FAILURE() << "close must not answer"; });
    TapDialog("Panel/Close");
    EXPECT_FALSE(DialogManager::Instance().HasDialog());
}

// Tries both sides of each time limit. The tip is compared just for the refused times, and
// Continue must run its action once and close the dialog in either state.
TEST_F(EditorDialogsTest, TrySuccessOffersTheUploadOnlyForAPlausibleTime) {
    struct Case {
        float time;
        bool upload;
        const char* tip;
    } cases[] = {{2.99f, false, VorbelTrySuccessComponent::kTooShort},
                 {3, true, ""},
                 {200, true, ""},
                 {200.01f, false, VorbelTrySuccessComponent::kTooLong}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        int continued = 0;
        auto* d = VorbelTrySuccessComponent::CreateAndPop("{}", c.time, [&] { ++continued; });
        ASSERT_TRUE(d);
        EXPECT_EQ(d->ndUpload->activeSelf(), c.upload);
        EXPECT_EQ(d->ndNotUpload->activeSelf(), !c.upload);
        if (!c.upload) {
            EXPECT_EQ(d->lblTips->text(), c.tip);
        }
        if (c.upload) {
            // The content goes to the level client; the dialog stays for another press.
            challenges.uploads.clear();
            // The result passed in is "{}", so two presses must leave two identical entries in the
            // recording client.
            for (int i = 0; i < 2; ++i) TapDialog("Panel/Upload/UploadButton");
            EXPECT_EQ(challenges.uploads, (std::vector<std::string>{"{}", "{}"}));
        }
        TapDialog("Panel/Continue");
        EXPECT_EQ(continued, 1);
        EXPECT_FALSE(DialogManager::Instance().HasDialog());
    }
}

// Lengths run from 3 to 14 characters: 14 letters pass and 15 fail. One case hides a banned word
// in mixed case inside a longer name, and another shows that a non-ASCII letter, digits and an
// underscore are accepted.
TEST_F(EditorDialogsTest, NamesAreCheckedBeforeTheyAreStored) {
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {{"ab", false},         {"abc", true},   {"abcdefghijklmn", true}, {"abcdefghijklmno", false},
                 {"myFuCkname", false}, {"Zoë_12", true}};
    for (const Case& c : cases) EXPECT_EQ(InputNameComponent::IsValidName(c.name), c.valid) << c.name;

    int closed = 0;
    auto* d = InputNameComponent::CreateAndPop([&] { ++closed; });
    ASSERT_TRUE(d);
    EXPECT_EQ(d->nameInput->text(), PlayerMan::Instance().GetPlayerName());
    d->nameInput->SetText("no");
    TapDialog("Panel/Ok");
    EXPECT_EQ(NoticeText(), InputNameComponent::kInvalidName);
    // The notice opens on top of the naming dialog, and TapDialog acts on the topmost one, so the
    // notice must be dismissed before a name can be confirmed again. The refused name must not
    // have run the close callback.
    TapDialog("Panel/OneButton/Ok");
    EXPECT_EQ(closed, 0);
    d->nameInput->SetText("Builder");
    TapDialog("Panel/Ok");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(PlayerMan::Instance().GetPlayerName(), "Builder");
    EXPECT_FALSE(DialogManager::Instance().HasDialog());
}

}  // namespace
}  // namespace vorbel
