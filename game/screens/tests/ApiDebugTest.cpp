// The level service's debugging dialog, built from its template, against a scripted
// level service: each button sends what it says and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Paths.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/online/HttpMan.h"
#include "game/online/tests/OnlineTestSupport.h"
#include "game/screens/ApiDebugComponent.h"
#include "game/screens/RegisterScreens.h"
#include "game/shell/DialogManager.h"
#include "game/shell/RegisterShell.h"

namespace vorbel {
namespace {

// Drives the debugging dialog from button to wire: the fixture starts a scripted level service,
// points the HTTP layer at it, and a click is followed by engine frames until the service has
// received the expected number of requests. That number is a running total over the whole test,
// not the requests of one click, so the order of the clicks matters to the counts.
class ApiDebugTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        PrepareHeadlessPlay();
        RegisterShellComponents();
        RegisterScreens();
        engine::Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS, VORBEL_SOURCE_ASSETS});
        ConfigMan::Instance().Reload();
        PlayerMan::Instance().InitData();
        engine::EventSystem::Ensure();
        ASSERT_TRUE(service_.Start());
        const std::string address = service_.Address();
        // Searching from the end finds the colon before the port even if the address begins with a
        // scheme that has a colon of its own.
        const size_t colon = address.rfind(':');
        HttpMan::Instance().SetServiceEndpoint({address.substr(0, colon), address.substr(colon + 1), "s"});
    }
    // Clicks the dialog's button and waits for what it sent to arrive (if anything).
    void Click(ApiDebugComponent* dialog, const char* button, size_t expectReceived) {
        engine::Node* n = dialog->node()->Find(std::string("Panel/") + button);
        ASSERT_TRUE(n) << button;
        n->GetComponent<engine::Button>()->Click();
        engine::net::testing::PumpUntil([&] { return service_.received().size() >= expectReceived; },
                                        [] { engine::Engine::Get().Step(1.0f / 60.0f); });
        // The wait above ends as soon as the total is reached, so these frames give a surplus
        // request time to arrive before the exact comparison.
        E().RunFrames(2, 1.0f / 60.0f);
        EXPECT_EQ(service_.received().size(), expectReceived) << button;
    }

    testing::FakeLevelService service_;
};

TEST_F(ApiDebugTest, EachButtonSendsItsOneRequest) {
    ApiDebugComponent* dialog = ApiDebugComponent::CreateAndPop();
    ASSERT_TRUE(dialog);
    Click(dialog, "Login", 1);
    EXPECT_EQ(service_.last().path, "/session/login");
    EXPECT_NE(service_.last().body.find(R"("facebookToken":"")"), std::string::npos) << service_.last().body;
    Click(dialog, "Upload", 2);
    EXPECT_EQ(service_.last().path, "/level_auth/upload");
    EXPECT_NE(service_.last().body.find(R"("content":"test_content")"), std::string::npos)
        << service_.last().body;
    // The total stays at 2 because Fetch sends nothing, and the dialog must still be open
    // afterwards.
    Click(dialog, "Fetch", 2);
    EXPECT_TRUE(DialogManager::Instance().HasDialog());
    Click(dialog, "Close", 2);
    EXPECT_FALSE(DialogManager::Instance().HasDialog());
}

}  // namespace
}  // namespace vorbel
