/*
 * Judges a recorded shot by running the replay program as a confined child process. Replay waits
 * for a free slot, forks, feeds the content to the child's input while collecting its output under
 * a deadline, then reaps the child and turns exit status and answer into a verdict. Refused is the
 * outcome for an upload whose replay gives no win, Unavailable the one for a replay that could not
 * be started or confined.
 */
#include "server/ShotReplay.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

namespace vorbel::server {
namespace {

using Clock = std::chrono::steady_clock;

// An answer is one short JSON line; more than this is not our program talking.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

// Exit statuses of a child that never became the replay program.
constexpr int kCannotStart = 127;
constexpr int kCannotConfine = 126;

ReplayVerdict Verdict(ReplayVerdict::Kind kind, std::string detail) {
    return {kind, std::move(detail)};
}

struct Pipe {
    int fd[2] = {-1, -1};
    // Close-on-exec keeps a program started by another thread from holding an end open, which
    // would delay the end of file the other side waits for.
    bool Open() { return pipe2(fd, O_CLOEXEC) == 0; }
    void Close(int end) {
        if (fd[end] >= 0) close(fd[end]);
        // -1 marks a closed end; it makes a second Close harmless and is what Replay's loop tests.
        fd[end] = -1;
    }
    ~Pipe() {
        Close(0);
        Close(1);
    }
};

// The child sees no secrets of the server: only what the engine needs to run headless.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    if (const char* assets = std::getenv("VORBEL_ASSETS"))
        env.push_back(std::string("VORBEL_ASSETS=") + assets);
    return env;
}

// The pointers lead into `texts`, which must outlive them and stay unchanged. execve finds the end
// of the list by the null pointer.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// A child that exits before reading its input must not stop the server with SIGPIPE:
// the signal is held back for this thread and dropped, the write just fails.
ssize_t WriteWithoutSigpipe(int fd, const char* data, size_t size) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EPIPE) {
        const timespec now{0, 0};
        // Takes the pending SIGPIPE without waiting; left pending, it would be delivered as soon
        // as the old mask is restored.
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return n;
}

int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, because poll would take that as no time limit. Less than a whole millisecond
    // counts as 0, which Replay treats as time over.
    return static_cast<int>(std::max<int64_t>(0, left));
}

}  // namespace

std::string SiblingReplayProgram() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return "vorbel-replay";
    std::string self(path.data(), static_cast<size_t>(n));
    const size_t slash = self.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
    const std::string beside = folder + "vorbel-replay";
    const std::string installed = folder + "../libexec/vorbel/vorbel-replay";
    // For a server in /opt/v/bin this is /opt/v/bin/vorbel-replay, or the one under
    // /opt/v/libexec/vorbel when only that can be executed. With neither, the first path is
    // returned and the start fails later.
    return access(beside.c_str(), X_OK) != 0 && access(installed.c_str(), X_OK) == 0 ? installed : beside;
}

ReplayVerdict VerdictFromAnswer(std::string_view answer) {
    // Only the first line counts; without a line break the whole answer is taken.
    const auto line = answer.substr(0, answer.find('\n'));
    const nlohmann::json root = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object() || !root.contains("result") || !root["result"].is_string())
        return Verdict(ReplayVerdict::Kind::Refused, "the replay gave no result");
    const std::string result = root["result"].get<std::string>();
    if (result == "win") return Verdict(ReplayVerdict::Kind::Won, "won");
    if (result == "lose") return Verdict(ReplayVerdict::Kind::Refused, "the recorded shot loses");
    if (result == "timeout")
        return Verdict(ReplayVerdict::Kind::Refused, "the recorded shot does not end in time");
    // Any other result is refused with the program's own error text, or with the result word when
    // there is none.
    std::string why =
        root.contains("error") && root["error"].is_string() ? root["error"].get<std::string>() : result;
    return Verdict(ReplayVerdict::Kind::Refused, why);
}

ProcessReplayer::ProcessReplayer(ReplaySettings settings)
    : settings_(std::move(settings)),
      confinement_(settings_.hiddenFiles),
      slots_(std::clamp(settings_.maxParallel, 1, 64)) {}

ReplayVerdict ProcessReplayer::Replay(std::string_view content) {
    slots_.acquire();
    // Gives the slot back on each return path below.
    struct Release {
        std::counting_semaphore<64>& s;
        ~Release() { s.release(); }
    } release{slots_};

    Pipe in, out;
    if (!in.Open() || !out.Open()) return Verdict(ReplayVerdict::Kind::Unavailable, "no pipe for the replay");
    std::vector<std::string> args = {settings_.program, "--frames", std::to_string(settings_.maxFrames)};
    std::vector<std::string> env = ChildEnvironment();
    // Built before the fork, since the child may not allocate memory.
    auto argv = Pointers(args);
    auto envp = Pointers(env);
    if (!confinement_.ready())
        return Verdict(ReplayVerdict::Kind::Unavailable, "the replay cannot be confined");
    const pid_t pid = fork();
    if (pid < 0) return Verdict(ReplayVerdict::Kind::Unavailable, "the replay program cannot be started");
    if (pid == 0) {
        // The child of a threaded process: system calls only, up to exec. The server's
        // blocked and ignored signals are not the replay's.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // The copies made by dup2 lack the close-on-exec flag, so these three survive execve.
        if (dup2(in.fd[0], STDIN_FILENO) < 0 || dup2(out.fd[1], STDOUT_FILENO) < 0 ||
            dup2(null, STDERR_FILENO) < 0)
            _exit(kCannotStart);
        // Client sockets and the database stay with the server.
        close_range(STDERR_FILENO + 1, ~0U, 0);
        if (!confinement_.EnterInChild()) _exit(kCannotConfine);
        execve(settings_.program.c_str(), argv.data(), envp.data());
        _exit(kCannotStart);
    }
    // The parent must drop the child's ends: while it held the output's write end itself, read
    // would never report the end.
    in.Close(0);
    out.Close(1);
    // A full pipe must not block the loop that watches the clock.
    fcntl(in.fd[1], F_SETFL, fcntl(in.fd[1], F_GETFL) | O_NONBLOCK);

    const auto deadline = Clock::now() + std::chrono::seconds(settings_.wallSeconds);
    std::string answer;
    size_t written = 0;
    bool timedOut = false, tooLong = false;
    // Input and output share one loop, because a child blocked on a full output pipe would stop
    // reading its input, and neither side would move on.
    while (out.fd[0] >= 0) {
        pollfd fds[2] = {{out.fd[0], POLLIN, 0}, {in.fd[1], POLLOUT, 0}};
        const nfds_t count = in.fd[1] >= 0 ? 2 : 1;
        const int left = RemainingMs(deadline);
        if (left == 0) {
            timedOut = true;
            break;
        }
        const int ready = poll(fds, count, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n =
                (fds[1].revents & POLLOUT)
                    ? WriteWithoutSigpipe(in.fd[1], content.data() + written, content.size() - written)
                    : -1;
            if (n > 0) written += static_cast<size_t>(n);
            // Closing tells the child that the content is complete. Empty content ends here too,
            // as the write returns 0; if the child stopped reading, the rest is dropped but its
            // answer is still read.
            if (n <= 0 || written == content.size()) in.Close(1);  // end of input
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[4096];
            const ssize_t n = read(out.fd[0], buffer, sizeof(buffer));
            if (n <= 0) {
                out.Close(0);
            } else if (answer.size() + static_cast<size_t>(n) > kMaxAnswerBytes) {
                tooLong = true;
                break;
            } else {
                answer.append(buffer, static_cast<size_t>(n));
            }
        }
    }
    if (timedOut || tooLong) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // These two come before the signal test, as the child was killed here and would otherwise be
    // reported as broken down.
    if (timedOut) return Verdict(ReplayVerdict::Kind::Refused, "the replay ran out of time");
    if (tooLong) return Verdict(ReplayVerdict::Kind::Refused, "the replay gave no result");
    if (WIFSIGNALED(status)) return Verdict(ReplayVerdict::Kind::Refused, "the replay broke down");
    // Status 126 means failed confinement only when nothing was answered. Statuses other than 126
    // and 127 are not looked at; the answer decides.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotConfine && answer.empty())
        return Verdict(ReplayVerdict::Kind::Unavailable, "the replay cannot be confined");
    if (!WIFEXITED(status) || WEXITSTATUS(status) == kCannotStart)
        return Verdict(ReplayVerdict::Kind::Unavailable, "the replay program cannot be started");
    return VerdictFromAnswer(answer);
}

}  // namespace vorbel::server
