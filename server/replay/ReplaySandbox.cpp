#include "server/replay/ReplaySandbox.h"

#include <sched.h>
#include <seccomp.h>

#include <cerrno>
#include <initializer_list>

namespace vorbel::server {

bool GiveUpNewPrograms() {
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    if (!ctx) return false;
    bool ok = true;
    for (int call : {SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(fork), SCMP_SYS(vfork)})
        ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), call, 0) == 0;
    // A clone without CLONE_THREAD makes a process; clone3 hides its flags in memory.
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1,
                                SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)) == 0;
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    ok = ok && seccomp_load(ctx) == 0;  // sets no-new-privileges first
    seccomp_release(ctx);
    return ok;
}

}  // namespace vorbel::server
