/*
 * Checks how LoadServerSettings merges an argument list, an environment lookup and an optional
 * JSON file into one settings value, or refuses with a message. The lookup reads the fixture's own
 * map, so a test sets a variable by filling that map before it loads. JSON text goes to a real
 * file whose path is passed with --config. Tests then compare the loaded fields, or look at the
 * message when no settings come back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "server/ServerSettings.h"

namespace vorbel::server {
namespace {

class ServerSettingsTest : public ::testing::Test {
protected:
    // The lookup answers nullopt for a name that is not in env_, which keeps an unset variable
    // distinct from one set to an empty string. The real process environment is not consulted by
    // it.
    SettingsResult Load(std::vector<std::string> args) {
        return LoadServerSettings(args, [this](const char* name) -> std::optional<std::string> {
            auto it = env_.find(name);
            if (it == env_.end()) return std::nullopt;
            return it->second;
        });
    }

    // Every call within a process writes the same path, so a second call replaces the first text:
    // load a config before writing the next one.
    std::string WriteConfig(const std::string& text) {
        // One file per process: CTest runs the cases of this suite in parallel processes.
        const std::string path =
            ::testing::TempDir() + "vorbel-server-settings-test-" + std::to_string(::getpid()) + ".json";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed out.
        std::ofstream(path) << text;
        return path;
    }

    // Empty at the start of each test, because GoogleTest builds a new fixture object for every
    // one.
    std::map<std::string, std::string> env_;
};

TEST_F(ServerSettingsTest, CommandLineBeatsEnvironmentBeatsConfigFile) {
    const std::string config =
        WriteConfig(R"({"appSecret":"file-secret","moderatorKey":"file-key","port":9000,"db":"file.db"})");
    env_["VORBEL_APP_SECRET"] = "env-secret";
    // Three outcomes in one load: the secret is in file and environment, and the environment wins;
    // the moderator key is only in the file and comes through; port 0 from the command line must
    // beat 9000, so zero may not be taken for "not given".
    auto result = Load({"--config", config, "--port", "0", "--host", "0.0.0.0"});
    ASSERT_TRUE(result.settings) << result.message;
    EXPECT_EQ(result.settings->policy.appSecret, "env-secret");
    EXPECT_EQ(result.settings->policy.moderatorKey, "file-key");
    EXPECT_EQ(result.settings->port, 0);
    EXPECT_EQ(result.settings->host, "0.0.0.0");
    EXPECT_EQ(result.settings->dbPath, "file.db");

    // env_ still holds env-secret here, so cli-secret has to beat both other sources. Without
    // --port the file's 9000 is back, which shows that nothing is carried over from the first
    // load.
    result = Load({"--config", config, "--app-secret", "cli-secret"});
    ASSERT_TRUE(result.settings);
    EXPECT_EQ(result.settings->policy.appSecret, "cli-secret");
    EXPECT_EQ(result.settings->port, 9000);
}

TEST_F(ServerSettingsTest, ConnectionLimitsAndListLifetimeReachTheirFields) {
    const std::string config = WriteConfig(
        R"({"appSecret":"s","moderatorKey":"k","maxConnections":900,"maxConnectionsPerAddress":30,)"
        R"("requestTimeoutMs":2500,"keepAliveMs":700,"listCacheMs":0,"threads":3})");
    // The per-address limit is in both places, 30 in the file and 40 here, and 40 must win while
    // the file's other values stay.
    auto result = Load({"--config", config, "--max-connections-per-address", "40"});
    ASSERT_TRUE(result.settings) << result.message;
    const ServerSettings& s = *result.settings;
    EXPECT_EQ(s.http.maxConnections, 900u);
    EXPECT_EQ(s.http.maxConnectionsPerAddress, 40u);
    EXPECT_EQ(s.http.requestDeadline, std::chrono::milliseconds(2500));
    EXPECT_EQ(s.http.keepAliveIdle, std::chrono::milliseconds(700));
    EXPECT_EQ(s.http.workers, 3);
    EXPECT_EQ(s.policy.listCacheMs, 0);
    // Both secrets are given, so the 5 ms timeout is the only thing left to refuse.
    EXPECT_FALSE(Load({"--app-secret", "s", "--moderator-key", "k", "--request-timeout-ms", "5"}).settings)
        << "a deadline too short to read any request";
}

TEST_F(ServerSettingsTest, OperationsSettingsReachTheirFields) {
    const std::string config = WriteConfig(
        R"({"appSecret":"s","moderatorKey":"k","drainMs":250,"logFormat":"json","trustedProxy":"10.0.0.1",)"
        R"("replays":3,"replayQueue":7,"replaysPerPlayer":1})");
    auto result = Load({"--config", config, "--trusted-proxy", "127.0.0.1,::1", "--log-file", "/tmp/x.log"});
    ASSERT_TRUE(result.settings) << result.message;
    const ServerSettings& s = *result.settings;
    EXPECT_EQ(s.drainMs, 250);
    EXPECT_EQ(s.logFormat, "json");
    EXPECT_EQ(s.logFile, "/tmp/x.log");
    // Proxies add up instead of replacing each other: the file's address comes first, then the
    // comma-separated ones from the command line in their order.
    EXPECT_EQ(s.http.trustedProxies, (std::vector<std::string>{"10.0.0.1", "127.0.0.1", "::1"}));
    // The one key "replays" must reach two fields, the replay settings and the HTTP limits, so
    // that both hold 3.
    EXPECT_EQ(s.replay.maxParallel, 3);
    EXPECT_EQ(s.http.replays.threads, 3);
    EXPECT_EQ(s.http.replays.waiting, 7u);
    EXPECT_EQ(s.http.replays.perPlayer, 1u);

    const SettingsResult bad = Load({"--app-secret", "s", "--moderator-key", "k", "--log-format", "xml"});
    EXPECT_FALSE(bad.settings);
    EXPECT_EQ(bad.message, "--log-format: expected text or json");
    // Works without any secret. The text comes back as a message with help set, and rfind from
    // position 0 tests that it begins with the program's name.
    const SettingsResult version = Load({"--version"});
    EXPECT_TRUE(version.help);
    EXPECT_EQ(version.message.rfind("vorbel-server ", 0), 0u) << version.message;
}

TEST_F(ServerSettingsTest, RejectsMissingSecretsAndBadValues) {
    const std::string joinedForm = "--app-secret=unused";  // only "--flag value" is accepted
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string configText;  // written and passed with --config when not empty
        const char* error;
    };
    const std::vector<std::string> secrets = {"--app-secret", "a", "--moderator-key", "k"};
    // Takes its list by value and returns it with valid secrets appended, so a case built with it
    // can fail only for its extra arguments.
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), secrets.begin(), secrets.end());
        return extra;
    };
    // Errors are matched as substrings, so an entry may hold just the telling part. "80x" shows
    // that a number with trailing characters is refused rather than read as 80, and the threads
    // case that a bad value from the file is reported under its command line name.
    const Case cases[] = {
        {"no app secret", {"--moderator-key", "k"}, "", "no application secret"},
        {"no moderator key", {"--app-secret", "a"}, "", "no moderator key"},
        {"empty secret", {"--app-secret", "", "--moderator-key", "k"}, "", "no application secret"},
        {"port out of range", with({"--port", "70000"}), "", "--port: expected an integer from 0 to 65535"},
        {"port not a number", with({"--port", "80x"}), "", "--port: expected an integer"},
        {"unknown option", with({joinedForm}), "", "unknown option --app-secret=unused"},
        {"missing value", {"--app-secret", "a", "--moderator-key"}, "", "--moderator-key: missing value"},
        {"config not JSON", secrets, "port: 80", "is not a JSON object"},
        {"config wrong type", secrets, R"({"port":"80"})", "\"port\" must be an integer"},
        {"config unknown key", secrets, R"({"moderatorkey":"k"})", "unknown key \"moderatorkey\""},
        {"config out of range", secrets, R"({"threads":-1})", "--threads: expected"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        if (!c.configText.empty()) {
            args.push_back("--config");
            args.push_back(WriteConfig(c.configText));
        }
        const SettingsResult result = Load(args);
        EXPECT_FALSE(result.settings) << c.name;
        EXPECT_NE(result.message.find(c.error), std::string::npos) << c.name << ": " << result.message;
    }
    EXPECT_FALSE(Load({"--config", "/nonexistent/vorbel.json"}).settings);
}

}  // namespace
}  // namespace vorbel::server
