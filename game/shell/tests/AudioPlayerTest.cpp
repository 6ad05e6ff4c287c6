/*
 * Drives the AudioPlayer singleton through short clips of known length and checks its lists of
 * voices after the engine has run for a set time. Effects and music are started by key, appear in
 * the player's effects and musics, and leave them when they end or are stopped. The three switches
 * live in the key-value store, so the tests read and write them there as well as through the
 * player. An ended or stopped effect is dropped while frames run, so the checks depend on how long
 * the engine ran before them.
 */
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "game/shell/AudioPlayer.h"

using namespace vorbel;

class AudioPlayerTest : public ShellTest {
protected:
    AudioPlayer& AP() { return AudioPlayer::Instance(); }
    engine::KeyValueStore& Store() { return engine::KeyValueStore::Default(); }
    // Must equal the length SetUp gives button.wav, because the waits below are worked out from
    // it.
    static constexpr float kButton = 0.25f;  // length of the test clip
};

// A switch counts as on when its key is missing or holds exactly 1; other numbers, even 2 or -7,
// read as off.
TEST_F(AudioPlayerTest, SwitchesAreOnOnlyWhenAbsentOrOne) {
    struct Case {
        int stored;  // -1: absent
        bool on;
    } cases[] = {{-1, true}, {1, true}, {0, false}, {2, false}, {-7, false}};
    for (const auto& c : cases) {
        for (const char* key : {"effect_on", "music_on", "vibrate_on"}) {
            // Here -1 is only the table's mark for a missing key, so that row deletes it, while -7
            // is really stored.
            if (c.stored < -1 || c.stored >= 0)
                Store().SetInt(key, c.stored);
            else
                Store().DeleteKey(key);
        }
        EXPECT_EQ(AP().IsEffectOn(), c.on) << c.stored;
        EXPECT_EQ(AP().IsMusicOn(), c.on) << c.stored;
        EXPECT_EQ(AP().IsVibrateOn(), c.on) << c.stored;
    }
    AP().SetMusicOn(false);
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Store().GetInt("music_on", -1), 0);
    AP().SetMusicOn(true);
    EXPECT_EQ(Store().GetInt("music_on", -1), 1);
}

TEST_F(AudioPlayerTest, EffectSwitchedOffMakesNoVoice) {
    AP().SetEffectOn(false);
    AP().PlayEffectByKey("button");
    EXPECT_TRUE(AP().effects.empty());
    EXPECT_FALSE(AP().IsPlayingEffect("button"));
}

// The first voice starts at 0 s and the second at 0.1 s. At 0.35 s the first is 0.1 s past its
// end, while the second has just used up its 0.25 s and is still expected in the list; 0.2 s later
// both are gone.
TEST_F(AudioPlayerTest, OverlappingEffectsAreTrackedUntilTheyEndThenReleased) {
    AP().PlayEffectByKey("button");
    engine::Engine::Get().RunSeconds(0.1f);
    AP().PlayEffectByKey("button");
    ASSERT_EQ(AP().effects.size(), 2u);
    EXPECT_EQ(AP().effects[0]->node()->GetComponent<AudioData>()->name, "Sounds/button");
    EXPECT_TRUE(AP().IsPlayingEffect("button"));
    engine::Engine::Get().RunSeconds(kButton);
    EXPECT_EQ(AP().effects.size(), 1u) << "the older one ended first";
    engine::Engine::Get().RunSeconds(0.2f);
    EXPECT_TRUE(AP().effects.empty());
    EXPECT_FALSE(AP().IsPlayingEffect("button"));
    EXPECT_FALSE(engine::Engine::Get().scenes().FindNode("Sounds/button")) << "finished voices are destroyed";
}

TEST_F(AudioPlayerTest, StoppingOneStopsTheOldestAndAllStopsEvery) {
    for (int i = 0; i < 3; ++i) AP().PlayEffectByKey("button");
    // Held by reference, so the check does not depend on the voice's place in the list.
    engine::Ref<engine::AudioSource> oldest = AP().effects[0];
    AP().StopEffectByKey("button", false);
    EXPECT_FALSE(oldest->isPlaying());
    // No frame has run since the stop, so the stopped voice still takes index 0 and the other two
    // keep theirs.
    EXPECT_TRUE(AP().effects[1]->isPlaying());
    EXPECT_TRUE(AP().effects[2]->isPlaying());
    AP().StopEffectByKey("button", true);
    // Stopping alone does not empty the list; the frame does.
    engine::Engine::Get().RunFrames(1);
    EXPECT_TRUE(AP().effects.empty());
}

TEST_F(AudioPlayerTest, ClearAllForgetsVoicesThatPlayOnAndAreReleasedAtTheirEnd) {
    AP().PlayEffectByKey("button");
    engine::Ref<engine::AudioSource> voice = AP().effects[0];
    AP().ClearAll();
    EXPECT_TRUE(AP().effects.empty());
    EXPECT_TRUE(voice->isPlaying());
    engine::Engine::Get().RunSeconds(kButton + 0.05f);
    // The reference turns false once its voice is destroyed, which shows that a voice the player
    // no longer lists is still freed.
    EXPECT_FALSE(voice) << "released once it ended";
}

TEST_F(AudioPlayerTest, MusicIsQuietLoopedPausableAndGatedBySwitch) {
    AP().PlayMusicByKey("theme", true);
    ASSERT_EQ(AP().musics.size(), 1u);
    engine::AudioSource* music = AP().musics[0].get();
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
    EXPECT_EQ(music->node()->parent(), AP().node());
    // The theme clip lasts 1 s, so without looping it would be silent long before 3 s.
    engine::Engine::Get().RunSeconds(3);
    EXPECT_TRUE(AP().IsMusicPlaying()) << "looped past its length";
    AP().PauseMusics();
    EXPECT_FALSE(AP().IsMusicPlaying());
    AP().ResumeMusics();
    EXPECT_TRUE(AP().IsMusicPlaying());
    AP().SetMusicOn(false);
    EXPECT_FALSE(AP().IsMusicPlaying()) << "the switch gates the answer";
    AP().PlayMusicByKey("theme", true);
    // Starting the theme again with the switch off adds no second entry.
    EXPECT_EQ(AP().musics.size(), 1u);
    AP().SetMusicOn(true);
    AP().StopMusic("theme");
    EXPECT_TRUE(AP().musics.empty());
}

TEST_F(AudioPlayerTest, VibrationAsksTheHostOnlyWhenSwitchedOn) {
    AP().VibrateShort();
    AP().VibrateLong();
    AP().Vibrate("tick");
    AP().SetVibrateOn(false);
    AP().VibrateShort();
    // Three requests came before the switch went off; the fourth call must not reach the host.
    ASSERT_EQ(host->calls().size(), 3u);
    EXPECT_EQ(host->calls()[0].op, "vibrateShort");
    EXPECT_EQ(host->calls()[1].op, "vibrateLong");
    EXPECT_EQ(DescribeHostCall(host->calls()[2].op, host->calls()[2].args), "vibrate(\"tick\")");
}
