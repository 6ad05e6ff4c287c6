/*
 * Runs initdb and pg_ctl as child processes to bring up one throwaway server per process, then
 * creates numbered databases on it. Shared() builds the single instance, whose constructor calls
 * Start(). A step that fails there puts its reason in problem_ and leaves conninfo_ empty, which
 * is what available() looks at, so callers must check it before NewDatabase(). The destructor goes
 * by started_ and folder_, so a start that got only halfway is still cleared up.
 */
#include "server/testing/TemporaryPostgres.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "server/PgDatabase.h"

namespace vorbel::server::testkit {
namespace {

namespace fs = std::filesystem;

// The newest installed PostgreSQL's programs, or those on PATH.
std::string FindBinaries() {
    if (const char* dir = std::getenv("VORBEL_PG_BINDIR")) return dir;
    std::string best;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
        const fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && (best.empty() || bin.string() > best)) best = bin.string();
    }
    if (!best.empty()) return best;
    for (const char* dir : {"/usr/local/bin", "/usr/bin"}) {
        if (fs::exists(fs::path(dir) / "initdb")) return dir;
    }
    return {};
}

// Runs `args` (no shell) in `folder` with output appended to `log`; as root,
// as the user "nobody". Returns the exit status, or -1.
int Run(std::vector<std::string> args, const std::string& folder, const std::string& log) {
    // The -- ends runuser's own options, so flags such as -D reach the program behind it.
    if (::geteuid() == 0) args.insert(args.begin(), {"runuser", "-u", "nobody", "--"});
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Opened before runuser changes user, so nobody writes through the inherited descriptors 1
        // and 2 and needs no rights to the file itself.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    // A program that cannot be run gives 127 and one killed by a signal gives -1; callers test
    // only for 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TemporaryPostgres& TemporaryPostgres::Shared() {
    static TemporaryPostgres server;
    return server;
}

TemporaryPostgres::TemporaryPostgres() {
    if (!Start()) conninfo_.clear();
}

bool TemporaryPostgres::Start() {
    binaries_ = FindBinaries();
    if (binaries_.empty()) {
        problem_ = "no PostgreSQL programs (initdb, pg_ctl) installed";
        return false;
    }
    char pattern[] = "/tmp/vorbel-pg-XXXXXX";
    if (!::mkdtemp(pattern)) {
        problem_ = "cannot make a temporary folder";
        return false;
    }
    folder_ = pattern;
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || ::chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            problem_ = "running as root, and cannot hand the folder to the user nobody";
            return false;
        }
    }
    const std::string log = folder_ + "/server.log";
    const std::string data = folder_ + "/data";
    if (Run({binaries_ + "/initdb", "-D", data, "-U", "vorbel", "-A", "trust", "-E", "UTF8", "--no-sync"},
            folder_, log) != 0) {
        problem_ = "initdb failed (see " + log + ")";
        return false;
    }
    // Only a Unix socket in the private folder; no disk syncs, it is thrown away.
    const std::string options = "-k " + folder_ + " -c listen_addresses= -p 5432 -F";
    // -w holds pg_ctl until the server accepts connections, for at most 60 seconds; otherwise
    // NewDatabase() could connect too early.
    if (Run({binaries_ + "/pg_ctl", "-D", data, "-l", folder_ + "/postgres.log", "-w", "-t", "60", "-o",
             options, "start"},
            folder_, log) != 0) {
        problem_ = "pg_ctl start failed (see " + folder_ + "/postgres.log)";
        return false;
    }
    started_ = true;
    // A host that starts with a slash names a socket folder, and the port is just part of the
    // socket's file name, so a server already on 5432 does not clash.
    conninfo_ = "host=" + folder_ + " port=5432 user=vorbel";
    return true;
}

std::string TemporaryPostgres::NewDatabase() {
    const std::string name = "vorbel_test_" + std::to_string(++databases_);
    PgConnection admin(conninfo_ + " dbname=postgres");
    admin.Execute(("CREATE DATABASE " + name).c_str());
    return conninfo_ + " dbname=" + name;
}

TemporaryPostgres::~TemporaryPostgres() {
    if (started_) {
        // Immediate mode skips the orderly shutdown, as the data is discarded; -w waits for the
        // server to go before its files are removed.
        Run({binaries_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"}, folder_,
            folder_ + "/server.log");
    }
    if (!folder_.empty()) {
        std::error_code error;
        fs::remove_all(folder_, error);
    }
}

}  // namespace vorbel::server::testkit
