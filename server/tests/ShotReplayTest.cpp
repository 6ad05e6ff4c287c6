// The replay of an upload's recorded shot: the real vorbel-replay on contents from the
// editor, stand-in programs that misbehave, and the service refusing what does not win.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <sstream>

#include "game/level/LevelContentJson.h"
#include "server/ShotReplay.h"
#include "server/tests/ServerFixture.h"

namespace vorbel::server {
namespace {

using Kind = ReplayVerdict::Kind;

std::string ReadFixture(const std::string& name) {
    std::ifstream file(std::string(VORBEL_REPLAY_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A won try of the editor: one balloon straight above the start player.
std::string WonTry() {
    return ReadFixture("won-try.json");
}
// Its balloon falls: let go 60 units to the side, the ball meets it only when released
// a fifth of a second later than at once.
std::string LateRelease() {
    return ReadFixture("late-release.json");
}
// The won try with a balloon that stays put: only the recorded aim wins it.
std::string StillBalloon() {
    return ReadFixture("still-balloon.json");
}
// The same with the release point 60 units to the side: no moment wins.
std::string LostShot() {
    return ReadFixture("lost-shot.json");
}
std::string WithoutHints(const std::string& content) {
    auto data = ParseLevelContent(content);
    data->hints.reset();
    return WriteLevelContent(*data);
}

ReplaySettings RealProgram(int maxFrames = 210 * 60) {
    ReplaySettings s;
    s.program = VORBEL_REPLAY_PROGRAM;
    s.maxFrames = maxFrames;
    return s;
}

// A stand-in replay program: a shell script in the test's temporary folder.
std::string Script(const std::string& name, const std::string& body) {
    const std::string path = ::testing::TempDir() + "vorbel-replay-" + name + ".sh";
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0700);
    return path;
}

// The replay runs confined as the server starts it: were it to make a data folder or
// any file, it could not play at all.
TEST(ShotReplayTest, TheGamesRulesJudgeTheRecordedShot) {
    struct Case {
        const char* name;
        std::string content;
        int maxFrames;
        Kind kind;
        const char* detail;
    };
    const Case cases[] = {
        {"won try", WonTry(), 210 * 60, Kind::Won, "won"},
        {"won when let go later", LateRelease(), 210 * 60, Kind::Won, "won"},
        {"release point moved", LostShot(), 210 * 60, Kind::Refused, "the recorded shot loses"},
        {"no recorded shot", WithoutHints(WonTry()), 210 * 60, Kind::Refused, "the content has no hint line"},
        // The win is reported 2 s after the last balloon; 1 s of frames is not enough.
        {"frame budget spent", StillBalloon(), 60, Kind::Refused, "the recorded shot does not end in time"},
    };
    for (const Case& c : cases) {
        ProcessReplayer replayer(RealProgram(c.maxFrames));
        const ReplayVerdict v = replayer.Replay(c.content);
        EXPECT_EQ(v.kind, c.kind) << c.name << ": " << v.detail;
        EXPECT_EQ(v.detail, c.detail) << c.name;
    }
}

TEST(ShotReplayTest, AProgramThatMisbehavesNeverCountsAsAWin) {
    struct Case {
        const char* name;
        std::string program;
        Kind kind;
        const char* detail;
    };
    const Case cases[] = {
        // A fault the kernel signals: the child may send no signal, not even to itself.
        {"crashes", Script("crash", "exec python3 -c 'import ctypes; ctypes.string_at(0)'"), Kind::Refused,
         "the replay broke down"},
        {"says nonsense", Script("nonsense", "cat >/dev/null; echo win"), Kind::Refused,
         "the replay gave no result"},
        {"leaves before reading", Script("leave", "exit 0"), Kind::Refused, "the replay gave no result"},
        {"talks without end", Script("talk", "exec yes '{\"result\":\"win\"}'"), Kind::Refused,
         "the replay gave no result"},
        {"never answers", Script("hang", "exec sleep 30"), Kind::Refused, "the replay ran out of time"},
        {"is missing", ::testing::TempDir() + "no-such-replay", Kind::Unavailable,
         "the replay program cannot be started"},
    };
    // Larger than a pipe's buffer, so that a program which reads nothing blocks the writer.
    const std::string content = WonTry() + std::string(200 * 1024, ' ');
    for (const Case& c : cases) {
        ReplaySettings s;
        s.program = c.program;
        s.wallSeconds = 1;
        ProcessReplayer replayer(s);
        const ReplayVerdict v = replayer.Replay(content);
        EXPECT_EQ(v.kind, c.kind) << c.name << ": " << v.detail;
        EXPECT_EQ(v.detail, c.detail) << c.name;
    }
}

// The real replay behind the service, with a count of the replays run; `verdict` stands
// in for the replay when set.
class CountingReplayer : public ShotReplayer {
public:
    ReplayVerdict Replay(std::string_view content) override {
        ++replays;
        if (verdict) return *verdict;
        return real.Replay(content);
    }
    ProcessReplayer real{RealProgram()};
    std::optional<ReplayVerdict> verdict;
    std::atomic<int> replays{0};
};

class ReplayedUploadTest : public ServerFixture {
protected:
    ShotReplayer* Replayer() override { return &replayer_; }

    testkit::Reply TryUpload(const testkit::Session& s, const std::string& content) {
        return client_->PostSigned("/level_auth/upload", testkit::UploadBody(s, content, "Author"), s.secret);
    }
    std::vector<int64_t> ReviewIds() { return Ids(Moderate("/level/review_list", testkit::TokenBody(""))); }

    CountingReplayer replayer_;
};

TEST_P(ReplayedUploadTest, OnlyAShotThatWinsIsStored) {
    const testkit::Session s = Login("device-replay");
    const int64_t won = Upload(s, WonTry());
    EXPECT_GT(won, 0);
    EXPECT_EQ(replayer_.replays, 1);
    EXPECT_EQ(Upload(s, WonTry()), won);
    EXPECT_EQ(replayer_.replays, 1) << "an upload sent again is not replayed again";

    const testkit::Reply lost = TryUpload(s, LostShot());
    EXPECT_EQ(lost.errnoValue, 10) << lost.body;
    EXPECT_EQ(lost.json.value("errmsg", ""), "recorded shot does not win: the recorded shot loses");

    // An edit is held to the same rule, and a refused edit leaves the level as it was.
    const testkit::Reply edit =
        client_->PostSigned("/level_auth/edit", testkit::EditBody(s, LostShot(), "Author", won), s.secret);
    EXPECT_EQ(edit.errnoValue, 10) << edit.body;
    EXPECT_EQ(ReviewIds(), std::vector<int64_t>{won});
    const testkit::Reply mine =
        client_->PostSigned("/level_auth/my_list", testkit::TokenBody(s.token), s.secret);
    ASSERT_TRUE(mine.json["data"].is_array());
    EXPECT_EQ(mine.json["data"][0].value("content", ""), WonTry());
}

TEST_P(ReplayedUploadTest, ContentTheReaderRefusesIsNeverReplayed) {
    const testkit::Session s = Login("device-reader");
    for (const std::string& content :
         {std::string("not level content"), std::string(R"({"elements":[{"id":0}],"hints":[]})"),
          std::string(R"({"elements":"many"})")}) {
        const testkit::Reply reply = TryUpload(s, content);
        EXPECT_EQ(reply.errnoValue, 6) << content << ": " << reply.body;
    }
    EXPECT_EQ(replayer_.replays, 0);
    // And the server goes on serving.
    EXPECT_EQ(List(3, 10).errnoValue, 0);
    EXPECT_GT(Upload(s, WonTry()), 0);
}

TEST_P(ReplayedUploadTest, AReplayThatCannotRunIsTheServersFault) {
    replayer_.verdict = ReplayVerdict{Kind::Unavailable, "the replay program cannot be started"};
    const testkit::Session s = Login("device-unavailable");
    EXPECT_EQ(TryUpload(s, WonTry()).errnoValue, 9);
    EXPECT_TRUE(ReviewIds().empty());
}

// The replay does not depend on the store: the embedded one is enough.
INSTANTIATE_TEST_SUITE_P(Sqlite, ReplayedUploadTest, ::testing::Values(StoreKind::Sqlite), StoreName);

}  // namespace
}  // namespace vorbel::server
