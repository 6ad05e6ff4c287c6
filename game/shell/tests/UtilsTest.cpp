/*
 * Checks the pure formatting and digest functions without an engine, and the parts that need a
 * host, a scene or frames through the shell fixture. Formatting is tested with tables of inputs
 * placed on both sides of each change of format. The animation and coin tests step the engine by a
 * fixed time per frame, so the expected texts and callback counts follow from the number of
 * frames. Both also run on past the end, to show that a callback is not repeated.
 */
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "engine/scene/Template.h"
#include "game/shell/EffectMan.h"
#include "game/shell/NumberAnimation.h"
#include "game/shell/UnitHelper.h"
#include "game/shell/Utils.h"

using namespace vorbel;

// Hours appear only from 3600 s on and may grow past two digits: 360000 s is 100 hours. A negative
// time shows as zero.
TEST(FormatTest, FormatTime) {
    struct Case {
        int64_t sec;
        const char* text;
    } cases[] = {{-5, "00:00"},      {0, "00:00"},        {9, "00:09"},         {59, "00:59"},
                 {60, "01:00"},      {61, "01:01"},       {3599, "59:59"},      {3600, "01:00:00"},
                 {3661, "01:01:01"}, {86399, "23:59:59"}, {360000, "100:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(Utils::GetFormatTime(c.sec), c.text) << c.sec;
}

// The short form uses a unit from 10000 on, keeps five digits and rounds to two decimals: 123456
// is cut to 12345 and shown as 123.45K. The long form uses a unit from 1000000 on, and its rows
// keep only the first four digits, so 12345678 gives 12,340K.
TEST(FormatTest, CommaNumAndExponentialNum) {
    struct Case {
        const char* num;
        bool shortStr;
        const char* text;
    } cases[] = {
        {"0", true, "0"},
        {"999", true, "999"},
        {"9999", true, "9,999"},
        {"10000", true, "10K"},
        {"12345", true, "12.34K"},  // a half rounds to even
        {"12355", true, "12.36K"},  // ... upwards when the kept digit is odd
        {"12346", true, "12.35K"},
        {"123456", true, "123.45K"},  // digits past the fifth are dropped
        {"1234567", true, "1.23M"},
        {"1200000", true, "1.2M"},
        {"999999", false, "999,999"},
        {"1000000", false, "1,000K"},
        {"1234567", false, "1,234K"},
        {"12345678", false, "12,340K"},
        {"1234567890", false, "1,234M"},
        {"1000000000000000", true, "1AA"},
        {"10000000000000000", true, "10AA"},
        {"123456789012345678901234567890", true, "123.45AE"},
        {"-1234", true, "-1,234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::GetCommaNum(c.num, c.shortStr), c.text) << c.num << " " << c.shortStr;
    EXPECT_EQ(Utils::GetCommaNum(int64_t{9999}, true), "9,999");
    EXPECT_EQ(UnitHelper::GetExponentialNum(int64_t{12345}, true), "12.34K");
}

// After the single letters come pairs counted like spreadsheet columns: 5 to 30 are AA to AZ, and
// the 676 pairs end at 5 + 676 - 1 = 680, so 681 starts on three letters.
TEST(FormatTest, UnitNames) {
    struct Case {
        int64_t i;
        const char* name;
    } cases[] = {{0, ""},    {1, "K"},   {4, "T"},    {5, "AA"},   {6, "AB"},
                 {30, "AZ"}, {31, "BA"}, {680, "ZZ"}, {681, "AAA"}};
    for (const auto& c : cases) EXPECT_EQ(UnitHelper::GetUnitName(c.i), c.name) << c.i;
}

TEST(FormatTest, TimeBaseAndDigests) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 1;  // February
    t.tm_mday = 29;
    t.tm_hour = 12;
    t.tm_min = 30;
    t.tm_sec = 15;
    // The date is 19782 days after the epoch and the time is 45015 s, which makes 1709209815 s,
    // followed by the 250 ms.
    EXPECT_EQ(Utils::GetTotalMillionSeconds(t, 250), 1709209815250LL);
    std::tm epoch{};
    epoch.tm_year = 70;
    // Days of the month count from 1; the zeroed value would mean the day before.
    epoch.tm_mday = 1;
    EXPECT_EQ(Utils::GetTotalMillionSeconds(epoch), 0);
    EXPECT_EQ(Utils::MD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Utils::GetSha1Signature("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

class UtilsTest : public ShellTest {};

TEST_F(UtilsTest, DeviceIdIsAskedOnceThenReadFromStorage) {
    host->SetStrAnswer("getDeviceId", "dev-123");
    engine::LogCapture log;
    EXPECT_EQ(Utils::Instance().GetDeviceId(), "dev-123");
    EXPECT_TRUE(log.Contains("device id:dev-123"));
    // A changed answer shows that the second read comes from storage and not from the host.
    host->SetStrAnswer("getDeviceId", "other");
    EXPECT_EQ(Utils::Instance().GetDeviceId(), "dev-123");
    EXPECT_EQ(host->CountOf("getDeviceId"), 1);
    EXPECT_EQ(engine::KeyValueStore::Default().GetString("deviceId"), "dev-123");
}

TEST_F(UtilsTest, HostFactsAreTrueAboveZero) {
    host->SetIntAnswer("isPad", 1);
    // A host may answer below zero, and that must not count as yes.
    host->SetIntAnswer("isNotchScreen", -1);
    EXPECT_TRUE(Utils::IsPad());
    EXPECT_FALSE(Utils::IsNotchScreen());
}

// The quarter turn makes the 100 by 50 node 50 wide and 100 high around (10, 20), so its smallest
// corner is (10 - 25, 20 - 50) = (-15, -30). The parent's own position and scale must not enter
// the result.
TEST_F(UtilsTest, RectBoundsOfARotatedNodeInItsParentsSpace) {
    engine::Node* parent = engine::Node::Create("Parent", canvas);
    parent->SetLocalPosition({100, 0, 0});
    parent->SetLocalScale(2.0f);
    engine::Node* n = engine::Node::Create("N", parent);
    n->SetSizeDelta({100, 50});
    n->SetLocalPosition({10, 20, 0});
    n->SetLocalRotation(90);
    engine::Rect r = Utils::GetRectTransformBounds(n);
    EXPECT_NEAR(r.x, -15, 1e-3);
    EXPECT_NEAR(r.y, -30, 1e-3);
    EXPECT_NEAR(r.width, 50, 1e-3);
    EXPECT_NEAR(r.height, 100, 1e-3);
}

// The count to 80 takes eight frames of 0.1 s, 10 for each frame. After seven frames the callback
// has not run; the eighth shows the exact number and runs it once.
TEST_F(UtilsTest, NumberAnimationCountsUpAndEndsOnItsNumber) {
    engine::Node* n = engine::Node::Create("Count", canvas);
    auto* label = n->AddComponent<engine::Text>();
    auto* anim = n->AddComponent<NumberAnimation>();
    anim->Init("+", " gems");
    int ended = 0;
    anim->PlayNumAnim(0, 80, [&] { ++ended; });
    engine::Engine::Get().RunFrames(1, 0.1f);
    EXPECT_EQ(label->text(), "+10 gems") << "the first frame already counts";
    engine::Engine::Get().RunFrames(6, 0.1f);
    EXPECT_EQ(ended, 0);
    engine::Engine::Get().RunFrames(1, 0.1f);
    EXPECT_EQ(label->text(), "+80 gems");
    EXPECT_EQ(ended, 1);
    engine::Engine::Get().RunFrames(5, 0.1f);
    EXPECT_EQ(ended, 1);
}

class EffectManTest : public ShellTest {
protected:
    // Added once: adding it again would replace (and free) the one EffectMan holds.
    const engine::Template* Coin() {
        static const engine::Template* coin = engine::TemplateLibrary::Get().AddFromText(
            "Test/Coin", R"({"name": "TestCoin", "size": [40, 40]})");
        return coin;
    }
    int CoinsAlive() {
        int n = 0;
        // A node marked for destruction can still be among the children, so it is left out of the
        // count.
        for (auto& c : canvas->children()) n += c->name() == "TestCoin" && !c->destroying();
        return n;
    }
};

TEST_F(EffectManTest, TenCoinsReportFirstThenLastArrivalOnce) {
    std::vector<int> calls;
    EffectMan::Instance().Play(0, Coin(), {-2, -4, 0}, {2, 5, 0}, 10, [&](int i) { calls.push_back(i); });
    int most = 0;
    // Ends at the second callback, or after 120 frames (2 s) so that a missing callback fails the
    // test instead of hanging it.
    for (int frame = 0; frame < 120 && calls.size() < 2; ++frame) {
        // Single steps let the number of coins be sampled on every frame, which is how the peak of
        // 10 is caught.
        engine::Engine::Get().Step(1 / 60.0f);
        most = std::max(most, CoinsAlive());
    }
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    EXPECT_EQ(most, 10);
    // Lets the last coins go and gives a wrong third callback the chance to show up.
    engine::Engine::Get().RunFrames(2);
    EXPECT_EQ(CoinsAlive(), 0);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(EffectMan::Instance().objectPool[0].empty());
}

TEST_F(EffectManTest, WithoutCallbackItLogsAndALeftSceneDropsTheFlight) {
    engine::LogCapture log;
    EffectMan::Instance().Play(0, Coin(), {0, 0, 0}, {1, 1, 0}, 3, nullptr);
    engine::Engine::Get().RunSeconds(2);
    EXPECT_TRUE(log.Contains("onFinish onFinish onFinish == null"));

    int calls = 0;
    EffectMan::Instance().Play(0, Coin(), {0, 0, 0}, {3, 6, 0}, 10, [&](int) { ++calls; });
    // Three frames leave the coins in mid-flight when the scene is replaced.
    engine::Engine::Get().RunFrames(3);
    engine::Engine::Get().scenes().LoadSceneNow("Shell");
    engine::Engine::Get().RunSeconds(2);
    // The coins went with their scene, so neither arrival may be reported, even after 2 s.
    EXPECT_EQ(calls, 0);
}
