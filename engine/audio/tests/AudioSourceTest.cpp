/*
 * Checks how long voices play on the null back end while the engine is stepped with fixed frames.
 * Each test gets its own temporary asset root holding a half-second tone, a fresh engine and an
 * empty scene. The Voice helper makes a node with a source that is already playing, and the tests
 * then run engine time and ask isPlaying.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/Node.h"

using namespace engine;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = audiotest::MakeTempDir();
        audiotest::WriteToneWav(root + "/Vorbel/Sounds/half.wav", 0.5f);
        // Asset roots are shared by the whole process, so TearDown has to put them back.
        savedRoots = Paths::AssetRoots();
        Paths::SetAssetRoots({root});
        // Also drops cached clips, so paths are looked up again under the new root.
        AudioSystem::Get().UseNullBackend();
        Engine::Get().Reset();
        Engine::Get().scenes().Register("Empty", [](Scene&) {});
        Engine::Get().scenes().LoadSceneNow("Empty");
    }
    void TearDown() override {
        // The nodes and their sources go first, while the back end and clips they use are still
        // there.
        Engine::Get().Reset();
        AudioSystem::Get().UseNullBackend();
        Paths::SetAssetRoots(savedRoots);
        std::filesystem::remove_all(root);
    }
    AudioSource* Voice(const std::string& clip, bool loop = false, float pitch = 1) {
        auto* v = Node::Create("Voice")->AddComponent<AudioSource>();
        // Clip, loop and pitch are set before Play so that they apply to the voice it starts.
        v->clip = AudioSystem::Get().LoadClip(clip);
        v->loop = loop;
        v->pitch = pitch;
        v->Play();
        return v;
    }
    std::string root;
    std::vector<std::string> savedRoots;
};

TEST_F(AudioSourceTest, HeadlessVoicePlaysForItsClipLengthInFrames) {
    AudioSource* once = Voice("Vorbel/Sounds/half");
    AudioSource* fast = Voice("Vorbel/Sounds/half", false, 2.0f);
    AudioSource* looped = Voice("Vorbel/Sounds/half", true);
    ASSERT_TRUE(once->clip);
    EXPECT_NEAR(once->clip->seconds, 0.5f, 1e-3);
    // Runs 18 frames of 1/60 second. The voice at pitch 2 lasts 0.25 seconds and is over; the
    // normal one has about 0.2 left, which the next 0.25 seconds use up.
    Engine::Get().RunSeconds(0.3f);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FALSE(fast->isPlaying()) << "pitch 2 halves the length";
    Engine::Get().RunSeconds(0.25f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioSourceTest, PausedVoiceWaitsAndIsNotPlayingMeanwhile) {
    AudioSource* v = Voice("Vorbel/Sounds/half");
    Engine::Get().RunSeconds(0.25f);
    v->Pause();
    EXPECT_FALSE(v->isPlaying());
    // Far longer than the clip: if paused time counted, nothing would be left to resume. About
    // 0.25 seconds remain, and the final 0.3 finish them.
    Engine::Get().RunSeconds(2.0f);
    v->UnPause();
    EXPECT_TRUE(v->isPlaying());
    Engine::Get().RunSeconds(0.3f);
    EXPECT_FALSE(v->isPlaying());
}

TEST_F(AudioSourceTest, TimeScaleZeroDoesNotHoldSoundsBack) {
    AudioSource* v = Voice("Vorbel/Sounds/half");
    // Scaled frame time is now 0, so the voice can only end if it advances by unscaled time.
    Engine::Get().time().timeScale = 0;
    Engine::Get().RunSeconds(0.6f);
    EXPECT_FALSE(v->isPlaying());
}

TEST_F(AudioSourceTest, MissingOrDamagedClipIsLoggedOnceAndNeverPlays) {
    { std::ofstream(root + "/Vorbel/Sounds/bad.wav") << "RIFF nonsense"; }
    LogCapture log;
    AudioSource* missing = Voice("Vorbel/Sounds/none");
    // The second request for the same missing path must come from the cache, without another log
    // line.
    Voice("Vorbel/Sounds/none");
    // This file exists but cannot be decoded, so it takes the other failure path, "cannot read".
    AudioSource* bad = Voice("Vorbel/Sounds/bad");
    EXPECT_FALSE(missing->isPlaying());
    EXPECT_FALSE(bad->isPlaying());
    size_t first = log.Text().find("no sound asset Vorbel/Sounds/none.wav");
    ASSERT_NE(first, std::string::npos);
    // Searching from just past the first match proves that the line occurs once.
    EXPECT_EQ(log.Text().find("no sound asset Vorbel/Sounds/none.wav", first + 1), std::string::npos);
    EXPECT_TRUE(log.Contains("cannot read"));
}
