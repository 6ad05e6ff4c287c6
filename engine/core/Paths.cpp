/*
 * Settles where data, cache and assets live, and holds the file helpers that go with them. Each
 * answer sits in a function-local static that starts empty: the getter fills it on first use from
 * the environment and Settings, and the setter overwrites it. FindAsset then tries a relative name
 * against the roots in order. Settings must be in place before the first getter runs, since a
 * filled answer is not worked out again.
 */
#include "engine/core/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace engine {
namespace {

// A program run from a build tree finds the build's asset folders listed, one a line, in
// "asset-roots.txt" in its own folder or one above it.
std::vector<std::string> BuildTreeAssetRoots() {
    std::error_code ec;
    // The nearest list wins, even over a fuller one higher up. An empty ExecutableDir skips the
    // loop altogether.
    for (std::filesystem::path dir = Paths::ExecutableDir(); !dir.empty(); dir = dir.parent_path()) {
        const std::filesystem::path list = dir / "asset-roots.txt";
        if (std::filesystem::is_regular_file(list, ec)) {
            std::vector<std::string> roots;
            std::ifstream in(list);
            for (std::string line; std::getline(in, line);)
                if (!line.empty()) roots.push_back(line);
            return roots;
        }
        // The file system root is its own parent, so without this the climb would never end.
        if (dir == dir.parent_path()) break;
    }
    return {};
}

std::string& DataDirSlot() {
    static std::string dir;
    return dir;
}

std::string& CacheDirSlot() {
    static std::string dir;
    return dir;
}

std::vector<std::string>& RootsSlot() {
    static std::vector<std::string> roots;
    return roots;
}

// The environment variable's value, or null when it is unnamed, unset or empty.
const char* Env(const std::string& name) {
    if (name.empty()) return nullptr;
    const char* value = std::getenv(name.c_str());
    return value && *value ? value : nullptr;
}

std::string DefaultDataDir() {
    const Settings& s = Settings::Get();
    // This variable names the folder itself, while the XDG and HOME values below get the folder
    // name added.
    if (const char* env = Env(s.dataDirVariable)) return env;
    if (const char* xdg = Env("XDG_DATA_HOME")) return std::string(xdg) + "/" + s.dataFolderName;
    if (const char* home = Env("HOME")) return std::string(home) + "/.local/share/" + s.dataFolderName;
    // With none of these set the folder is relative to the working directory: ".engine-data" for
    // the name "engine".
    return "." + s.dataFolderName + "-data";
}

std::string DefaultCacheDir() {
    const Settings& s = Settings::Get();
    if (const char* xdg = Env("XDG_CACHE_HOME")) return std::string(xdg) + "/" + s.dataFolderName;
    if (const char* home = Env("HOME")) return std::string(home) + "/.cache/" + s.dataFolderName;
    return "." + s.dataFolderName + "-cache";
}

}  // namespace

namespace Paths {

namespace {
// The folder in slot, else the default, made on first use.
const std::string& Folder(std::string& slot, std::string (*fallback)()) {
    // Empty counts as unset, so setting an empty folder brings the default back on the next call.
    if (slot.empty()) {
        slot = fallback();
        MakeDirs(slot);
    }
    return slot;
}
}  // namespace

const std::string& DataDir() {
    return Folder(DataDirSlot(), DefaultDataDir);
}

void SetDataDir(const std::string& dir) {
    DataDirSlot() = dir;
    MakeDirs(dir);
}

const std::string& CacheDir() {
    return Folder(CacheDirSlot(), DefaultCacheDir);
}

void SetCacheDir(const std::string& dir) {
    CacheDirSlot() = dir;
    MakeDirs(dir);
}

// Takes the first source that yields an entry. The caller gets the shared list itself, so a later
// SetAssetRoots changes what it sees.
const std::vector<std::string>& AssetRoots() {
    auto& roots = RootsSlot();
    if (roots.empty()) {
        if (const char* env = Env(Settings::Get().assetsVariable)) {
            std::stringstream ss(env);
            std::string item;
            // Empty items are dropped: "a::b:" gives a and b, and a value of only colons falls
            // through to the next source.
            while (std::getline(ss, item, ':')) {
                if (!item.empty()) roots.push_back(item);
            }
        }
        if (roots.empty()) roots = BuildTreeAssetRoots();
        if (roots.empty()) roots = {"generated-assets", "assets"};
    }
    return roots;
}

void SetAssetRoots(std::vector<std::string> roots) {
    RootsSlot() = std::move(roots);
}

std::string ExecutableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::optional<std::string> FindAsset(const std::string& relative) {
    // Asset names come from data; never let one climb out of its root.
    if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos)
        return std::nullopt;
    for (const auto& root : AssetRoots()) {
        std::string path = root + "/" + relative;
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return std::nullopt;
}

bool MakeDirs(const std::string& dir) {
    std::error_code ec;
    // The call returns false for a folder that already exists, so success is read from ec instead.
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file still yields an empty string, distinct from the missing value of a file that
    // cannot be opened.
    ss << in.rdbuf();
    return ss.str();
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes, int mode) {
    // The temporary file sits beside the target because rename works only within one file system.
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        Log::Error("cannot write " + path);
        return false;
    }
    ::fchmod(fd, mode);  // the umask must not widen or narrow what the caller asked for
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than offered, so the loop goes on from done.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            Log::Error("cannot write " + path);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    bool ok = ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even after a failed fsync.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        Log::Error("cannot write " + path);
    }
    return ok;
}

}  // namespace Paths
}  // namespace engine
