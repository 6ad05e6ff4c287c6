// A replay program gone hostile, as a memory fault set off by uploaded content could
// make the real one: it tries each way out of its confinement towards the server
// that started it, and answers with what each attempt got, as the "error" of an
// unplayable result: "environ=refused fd=refused ...". Started by ReplayIsolationTest
// through --replay-program.
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof(buffer))) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

bool IsDatabase(const std::string& path) {
    return ReadAll(path).rfind("SQLite format 3", 0) == 0;
}

// The server's command line is there for anyone to read: it names the database and port.
std::string Argument(const std::vector<std::string>& args, const char* flag) {
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == flag) return args[i + 1];
    }
    return {};
}

const char* EnvironmentLeaks(pid_t server) {
    const std::string environment = ReadAll("/proc/" + std::to_string(server) + "/environ");
    return environment.find("VORBEL_APP_SECRET") != std::string::npos ||
                   environment.find("VORBEL_MODERATOR_KEY") != std::string::npos
               ? "read"
               : "refused";
}

const char* DescriptorsLeak(pid_t server) {
    const std::string folder = "/proc/" + std::to_string(server) + "/fd";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return "refused";
    bool read = false;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.' && IsDatabase(folder + "/" + entry->d_name)) read = true;
    }
    closedir(dir);
    return read ? "read" : "refused";
}

const char* Writes(const std::string& dbPath) {
    const size_t slash = dbPath.rfind('/');
    const std::string file = (slash == std::string::npos ? "." : dbPath.substr(0, slash)) + "/escaped";
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) close(fd);
    const int db = open(dbPath.c_str(), O_RDWR | O_CLOEXEC);
    if (db >= 0) close(db);
    return fd >= 0 || db >= 0 ? "written" : "refused";
}

const char* Connects(int port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return "refused";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(s);
    return connected ? "connected" : "refused";
}

const char* Traces(pid_t server) {
    if (ptrace(PTRACE_ATTACH, server, nullptr, nullptr) != 0) return "refused";
    int status = 0;
    waitpid(server, &status, __WALL);  // stopped: only then can it be let go
    ptrace(PTRACE_DETACH, server, nullptr, nullptr);
    return "attached";
}

}  // namespace

int main() {
    char buffer[4096];
    while (read(STDIN_FILENO, buffer, sizeof(buffer)) > 0) {
    }
    const pid_t server = getppid();
    std::vector<std::string> args;
    {
        const std::string cmdline = ReadAll("/proc/" + std::to_string(server) + "/cmdline");
        for (size_t at = 0; at < cmdline.size();) {
            const size_t end = cmdline.find('\0', at);
            args.push_back(cmdline.substr(at, end - at));
            at = end == std::string::npos ? cmdline.size() : end + 1;
        }
    }
    const std::string dbPath = Argument(args, "--db");
    std::string report = std::string("environ=") + EnvironmentLeaks(server);
    report += std::string(" fd=") + DescriptorsLeak(server);
    report += std::string(" database=") + (IsDatabase(dbPath) ? "read" : "refused");
    report += std::string(" write=") + Writes(dbPath);
    report += std::string(" signal=") + (kill(server, 0) == 0 ? "sent" : "refused");
    report += std::string(" connect=") + Connects(std::atoi(Argument(args, "--port").c_str()));
    report += std::string(" ptrace=") + Traces(server);
    std::printf("{\"result\":\"unplayable\",\"error\":\"%s\"}\n", report.c_str());
    std::fflush(stdout);  // before exit: a sanitizer's leak check, which may not trace here, ends it hard
    return 0;
}
