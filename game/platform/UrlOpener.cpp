/*
 * Checks a URL, finds the desktop opener in PATH and starts it as a child process without waiting
 * for it. Each started process id is remembered until ReapUrlOpeners collects it, so that function
 * has to be called regularly. PercentEncode stands apart, for building URLs out of free text.
 */
#include "game/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace vorbel {

namespace {
// Openers started and not yet collected.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

std::optional<std::string> FindInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string all = path;
    size_t start = 0;
    // For "/a:/b" the entries are "/a" from 0 and "/b" from 3; start then becomes 6, past the size
    // of 5, and the loop ends.
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(start, end - start);
        // An empty or relative entry would run a program from the working directory.
        if (!dir.empty() && dir[0] == '/') {
            std::string candidate = dir + "/" + program;
            struct stat st {};
            // A directory can carry the execute bit too, so the candidate must also be a regular
            // file.
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}
}  // namespace

std::string PercentEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // As unsigned char, a byte above 0x7F keeps its shifted value within 0 to 15; a negative char
    // would index outside kHex.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: a space (0x20) becomes "%20", and a two-byte UTF-8 letter becomes
            // two such groups.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool IsOpenableUrl(const std::string& url) {
    bool known =
        url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
    if (!known) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

OpenResult OpenUrlWithDesktop(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("desktop host: refused to open a URL without a known scheme");
        return OpenResult::Refused;
    }
    auto opener = FindInPath("xdg-open");
    if (!opener || !HasDisplay()) {
        engine::Log::Info("desktop host: no URL opener, would open " + url);
        return OpenResult::NoOpener;
    }
    std::string arg0 = "xdg-open";
    std::string arg1 = url;  // starts with a scheme, so it can never read as an option
    // posix_spawn needs a null-terminated array of writable strings, hence the local copies.
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, opener->c_str(), nullptr, nullptr, argv, environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        engine::Log::Warning("desktop host: could not start " + *opener);
        return OpenResult::NoOpener;
    }
    // Without a later waitpid, a finished opener would stay behind as a zombie.
    Children().push_back(pid);
    engine::Log::Info("desktop host: opened " + url);
    return OpenResult::Opened;
}

void ReapUrlOpeners() {
    auto& children = Children();
    for (size_t i = 0; i < children.size();) {
        int status = 0;
        // WNOHANG returns 0 at once for a process still running, so the frame is not held up.
        pid_t r = ::waitpid(children[i], &status, WNOHANG);
        if (r == children[i] || r < 0) {
            // The last entry fills the gap and i stays put, so the moved entry is examined next. A
            // waitpid error also drops the entry, as there is nothing left to collect.
            children[i] = children.back();
            children.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace vorbel
