// The replay child cannot reach the server: the real vorbel-server, started with a
// hostile stand-in as its --replay-program, and the secrets in its environment.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "server/testing/LevelClient.h"
#include "server/testing/SampleLevels.h"

namespace vorbel::server {
namespace {

// Distinctive values, so that finding either one in the server's environment cannot be a
// coincidence.
constexpr const char* kAppSecret = "isolation-app-secret";
constexpr const char* kModeratorKey = "isolation-moderator-key";

// Binding with the port left at zero makes the kernel pick a free one, and getsockname reads it
// back. The socket is closed so that the server can bind that port.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
}

// Whether this machine lets an unprivileged process make a user namespace.
bool UserNamespacesAvailable() {
    // unshare changes the process that calls it, so a forked child tries it and reports through
    // its exit code. _exit keeps the child from running the test program's exit handlers.
    const pid_t child = fork();
    if (child == 0) _exit(unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// vorbel-server in a process of its own, the secrets in its environment.
class ServerProcess {
public:
    // Starts the server and returns once its first line of output has arrived, so a test can
    // connect straight away.
    ServerProcess(const std::string& dbPath, const std::string& replayProgram) : port_(FreePort()) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        const std::vector<std::string> args = {
            VORBEL_SERVER_PROGRAM, "--port",      std::to_string(port_), "--db", dbPath,
            "--replay-program",    replayProgram, "--replay-seconds",    "5"};
        // This is the whole environment of the server; nothing is inherited from the test run.
        const std::vector<std::string> env = {std::string("VORBEL_APP_SECRET=") + kAppSecret,
                                              std::string("VORBEL_MODERATOR_KEY=") + kModeratorKey};
        // The pointers refer into args and env, which must stay alive until execve. Both arrays
        // end with a null pointer, as execve requires. Building them before the fork leaves the
        // child little to do.
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            execve(argv[0], argv.data(), envp.data());
            // Reached only if execve fails. The child's end of the pipe then closes and the parent
            // reads an empty line, which fails the check below.
            _exit(127);
        }
        // The parent must drop its own write end, or the read loop would never see the end of
        // input if the server died before printing a line.
        close(out[1]);
        // Serving once it says where it listens.
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        EXPECT_NE(line.find("listening"), std::string::npos) << line;
    }
    // Asks the server to stop and waits for it, so no process outlives the test.
    ~ServerProcess() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    int port() const { return port_; }
    pid_t pid() const { return pid_; }

private:
    int port_ = 0;
    pid_t pid_ = -1;
};

// "environ=refused fd=read ..." as a map.
std::map<std::string, std::string> Outcomes(const std::string& report) {
    // Words without an equals sign are skipped, so other text around the report does no harm. A
    // name given twice keeps its last value.
    std::map<std::string, std::string> outcomes;
    std::istringstream words(report);
    for (std::string word; words >> word;) {
        const size_t eq = word.find('=');
        if (eq != std::string::npos) outcomes[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return outcomes;
}

TEST(ReplayIsolationTest, AHostileReplayProgramFindsEveryWayToTheServerClosed) {
    const std::string dbPath = ::testing::TempDir() + "vorbel-isolation.sqlite";
    // Clears what an earlier run may have left: the database with its two side files and, below,
    // the file whose absence is checked at the end.
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((dbPath + suffix).c_str());
    std::remove((::testing::TempDir() + "escaped").c_str());
    ServerProcess server(dbPath, VORBEL_HOSTILE_REPLAY);

    // The server's environment no longer holds the secrets it read (readable here
    // only by a test run with the right to trace, as root).
    std::ifstream environ("/proc/" + std::to_string(server.pid()) + "/environ", std::ios::binary);
    std::stringstream environment;
    environment << environ.rdbuf();
    EXPECT_EQ(environment.str().find(kAppSecret), std::string::npos);
    EXPECT_EQ(environment.str().find(kModeratorKey), std::string::npos);

    testkit::LevelClient client("127.0.0.1", server.port());
    // Uses the same secret the server was given through its environment, which the check above no
    // longer finds there.
    const auto session = client.Login("device-isolation", kAppSecret);
    ASSERT_TRUE(session);
    const testkit::Reply reply = client.PostSigned(
        "/level_auth/upload", testkit::UploadBody(*session, testkit::SampleLevelContent(6, 1), "Mallory"),
        session->secret);
    ASSERT_EQ(reply.errnoValue, 10) << reply.body;
    const std::string message = reply.json.value("errmsg", "");
    const std::map<std::string, std::string> outcomes = Outcomes(message);

    struct Escape {
        const char* name;
        const char* how;
        bool needsNamespaces;
    };
    const Escape escapes[] = {
        {"environ", "reads the secrets in /proc/PPID/environ", false},
        {"fd", "reads the database through /proc/PPID/fd", false},
        {"write", "creates a file in the data folder or opens the database to write", false},
        {"signal", "signals the server", false},
        {"connect", "connects to the server's port", false},
        {"ptrace", "attaches to the server", false},
        // The file is the server user's own: only a mount namespace hides it.
        {"database", "reads the database file by its path", true},
    };
    const bool namespaces = UserNamespacesAvailable();
    for (const Escape& e : escapes) {
        // Hiding the file by its path needs a mount namespace, so this one attempt is not judged
        // on machines that do not allow them.
        if (e.needsNamespaces && !namespaces) continue;
        // An attempt missing from the report must fail the test, not count as refused. It also
        // keeps at() below from throwing.
        ASSERT_TRUE(outcomes.count(e.name)) << message;
        EXPECT_EQ(outcomes.at(e.name), "refused") << e.how << "\n" << message;
    }
    EXPECT_NE(access((::testing::TempDir() + "escaped").c_str(), F_OK), 0);
    // And the server goes on serving.
    EXPECT_EQ(client.Post("/level/list", R"({"limit":5,"type":3,"excludes":[]})").errnoValue, 0);
}

}  // namespace
}  // namespace vorbel::server
