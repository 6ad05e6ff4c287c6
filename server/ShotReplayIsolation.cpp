#include "server/ShotReplayIsolation.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace vorbel::server {
namespace {

// Refused with EPERM: sockets, signals to and tracing of other processes, and every
// change to the file system or to the child's own confinement.
constexpr int kRefusedCalls[] = {
    SCMP_SYS(socket),
    SCMP_SYS(socketpair),
    SCMP_SYS(connect),
    SCMP_SYS(bind),
    SCMP_SYS(listen),
    SCMP_SYS(accept),
    SCMP_SYS(accept4),
    SCMP_SYS(kill),
    SCMP_SYS(tkill),
    SCMP_SYS(tgkill),
    SCMP_SYS(rt_sigqueueinfo),
    SCMP_SYS(rt_tgsigqueueinfo),
    SCMP_SYS(pidfd_open),
    SCMP_SYS(pidfd_send_signal),
    SCMP_SYS(pidfd_getfd),
    SCMP_SYS(ptrace),
    SCMP_SYS(process_vm_readv),
    SCMP_SYS(process_vm_writev),
    SCMP_SYS(process_madvise),
    SCMP_SYS(kcmp),
    SCMP_SYS(creat),
    SCMP_SYS(mkdir),
    SCMP_SYS(mkdirat),
    SCMP_SYS(mknod),
    SCMP_SYS(mknodat),
    SCMP_SYS(unlink),
    SCMP_SYS(unlinkat),
    SCMP_SYS(rmdir),
    SCMP_SYS(rename),
    SCMP_SYS(renameat),
    SCMP_SYS(renameat2),
    SCMP_SYS(link),
    SCMP_SYS(linkat),
    SCMP_SYS(symlink),
    SCMP_SYS(symlinkat),
    SCMP_SYS(chmod),
    SCMP_SYS(fchmod),
    SCMP_SYS(fchmodat),
    SCMP_SYS(chown),
    SCMP_SYS(fchown),
    SCMP_SYS(lchown),
    SCMP_SYS(fchownat),
    SCMP_SYS(truncate),
    SCMP_SYS(utime),
    SCMP_SYS(utimes),
    SCMP_SYS(utimensat),
    SCMP_SYS(futimesat),
    SCMP_SYS(setxattr),
    SCMP_SYS(lsetxattr),
    SCMP_SYS(fsetxattr),
    SCMP_SYS(removexattr),
    SCMP_SYS(lremovexattr),
    SCMP_SYS(fremovexattr),
    SCMP_SYS(open_by_handle_at),
    SCMP_SYS(name_to_handle_at),
    SCMP_SYS(fanotify_init),
    SCMP_SYS(inotify_init),
    SCMP_SYS(inotify_init1),
    SCMP_SYS(mount),
    SCMP_SYS(umount2),
    SCMP_SYS(pivot_root),
    SCMP_SYS(chroot),
    SCMP_SYS(unshare),
    SCMP_SYS(setns),
    SCMP_SYS(mount_setattr),
    SCMP_SYS(move_mount),
    SCMP_SYS(open_tree),
    SCMP_SYS(fsopen),
    SCMP_SYS(fsmount),
    SCMP_SYS(bpf),
    SCMP_SYS(perf_event_open),
    SCMP_SYS(io_uring_setup),
    SCMP_SYS(userfaultfd),
    SCMP_SYS(keyctl),
    SCMP_SYS(add_key),
    SCMP_SYS(request_key),
    SCMP_SYS(quotactl),
    SCMP_SYS(acct),
    SCMP_SYS(swapon),
    SCMP_SYS(swapoff),
    SCMP_SYS(reboot),
    SCMP_SYS(sethostname),
    SCMP_SYS(setdomainname),
    SCMP_SYS(settimeofday),
    SCMP_SYS(clock_settime),
    SCMP_SYS(init_module),
    SCMP_SYS(finit_module),
    SCMP_SYS(delete_module),
    SCMP_SYS(kexec_load),
    SCMP_SYS(kexec_file_load),
};

// Any of these in an open's flags asks to write or create.
constexpr unsigned kWritingOpenFlags[] = {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND};

// The filter as the kernel takes it; empty when libseccomp fails. Everything not
// named is allowed: the program still has to start (its loader opens libraries)
// and the game reads its assets.
std::vector<sock_filter> BuildFilter() {
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    if (!ctx) return {};
    bool ok = true;
    for (int call : kRefusedCalls) ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), call, 0) == 0;
    // openat2 passes its flags in a structure that a filter cannot read.
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(openat2), 0) == 0;
    for (unsigned flag : kWritingOpenFlags) {
        ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(open), 1,
                                    SCMP_A1(SCMP_CMP_MASKED_EQ, flag, flag)) == 0;
        ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(openat), 1,
                                    SCMP_A2(SCMP_CMP_MASKED_EQ, flag, flag)) == 0;
    }
    std::vector<sock_filter> program;
    const int fd = ok ? memfd_create("replay-filter", MFD_CLOEXEC) : -1;
    if (fd >= 0 && seccomp_export_bpf(ctx, fd) == 0) {
        const off_t size = lseek(fd, 0, SEEK_END);
        if (size > 0 && size % static_cast<off_t>(sizeof(sock_filter)) == 0) {
            program.resize(static_cast<size_t>(size) / sizeof(sock_filter));
            if (pread(fd, program.data(), static_cast<size_t>(size), 0) != size) program.clear();
        }
    }
    if (fd >= 0) close(fd);
    seccomp_release(ctx);
    return program;
}

// Writes `text` to `path`; system calls only.
bool WriteSmallFile(const char* path, const char* text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t n = write(fd, text, strlen(text));
    close(fd);
    return n == static_cast<ssize_t>(strlen(text));
}

// "ID ID 1": the id mapped to itself, and nothing else.
std::string IdentityMap(unsigned id) {
    return std::to_string(id) + " " + std::to_string(id) + " 1\n";
}

}  // namespace

// A user namespace (no capability outside it), with a network, mounts and IPC of
// its own: an empty network, every mount read-only, the hidden files unreadable.
// Best effort: where user namespaces are off, the filter still holds.
void ReplayConfinement::EnterNamespaces() const noexcept {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET | CLONE_NEWIPC) != 0) return;
    // The same user inside, so that the program's files stay its own; it cannot
    // take any other identity.
    WriteSmallFile("/proc/self/setgroups", "deny");
    WriteSmallFile("/proc/self/uid_map", uidMap_.c_str());
    WriteSmallFile("/proc/self/gid_map", gidMap_.c_str());
    mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    for (const std::string& file : hiddenFiles_) {
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            mount("/dev/null", file.c_str(), nullptr, MS_BIND, nullptr);
    }
    mount_attr attr{};
    attr.attr_set = MOUNT_ATTR_RDONLY | MOUNT_ATTR_NOSUID | MOUNT_ATTR_NODEV;
    syscall(SYS_mount_setattr, AT_FDCWD, "/", AT_RECURSIVE, &attr, sizeof(attr));
}

namespace {

// No capability survives exec, even for a server run as root.
bool DropCapabilities() {
    for (int cap = 0; cap <= CAP_LAST_CAP; ++cap) {
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 && errno != EINVAL && errno != EPERM) return false;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2] = {};
    return syscall(SYS_capset, &header, none) == 0;
}

}  // namespace

void SealServerProcess(std::initializer_list<const char*> secretVariables) {
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        engine::Log::Warning(std::string("vorbel-server: cannot make the process non-dumpable: ") +
                             std::strerror(errno));
    for (const char* name : secretVariables) {
        const size_t length = std::strlen(name);
        for (char** entry = environ; entry && *entry; ++entry) {
            if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') {
                volatile char* value = *entry + length + 1;
                while (*value) *value++ = 'x';
            }
        }
        unsetenv(name);
    }
}

ReplayConfinement::ReplayConfinement(std::vector<std::string> hiddenFiles)
    : filter_(BuildFilter()),
      hiddenFiles_(std::move(hiddenFiles)),
      uidMap_(IdentityMap(getuid())),
      gidMap_(IdentityMap(getgid())) {
    if (filter_.empty()) engine::Log::Error("vorbel-server: the replay filter cannot be built");
}

bool ReplayConfinement::EnterInChild() const noexcept {
    if (filter_.empty()) return false;
    // The child goes when the server goes.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0) return false;
    EnterNamespaces();
    if (!DropCapabilities()) return false;
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    sock_fprog program{static_cast<unsigned short>(filter_.size()), const_cast<sock_filter*>(filter_.data())};
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

}  // namespace vorbel::server
