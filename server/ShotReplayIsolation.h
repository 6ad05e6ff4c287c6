#pragma once
// What keeps the server's secrets and files out of a replay child's reach, whatever
// program --replay-program names and whatever hostile content makes of it:
// - the server is not dumpable, so no other process of its user (a replay child
//   among them) may read its /proc/PID/environ, fd, mem or maps, and the secrets it
//   read from its environment are wiped from it;
// - the child cannot gain privileges (no new privileges, no capabilities), makes
//   no socket, signals and traces no process, and writes, creates or removes no
//   file (a seccomp filter, inherited by whatever it runs);
// - where unprivileged user namespaces exist, it also has a network of its own with
//   nothing in it, sees every mount read-only, and finds the database files empty.
#include <linux/filter.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace vorbel::server {

// Makes this process non-dumpable and wipes `secretVariables` from its environment,
// their values' bytes included: the kernel shows the environment's first memory,
// whatever `environ` points at later. Call once, early, before threads start.
void SealServerProcess(std::initializer_list<const char*> secretVariables);

class ReplayConfinement {
public:
    // `hiddenFiles`: files the child must not read (the database and its journals).
    explicit ReplayConfinement(std::vector<std::string> hiddenFiles);

    // False when the filter could not be built: then no replay may run.
    bool ready() const { return !filter_.empty(); }

    // In the forked child, between fork and exec: system calls only, no allocation.
    // False when the child must not go on (it then exits at once).
    bool EnterInChild() const noexcept;

private:
    void EnterNamespaces() const noexcept;

    std::vector<sock_filter> filter_;
    std::vector<std::string> hiddenFiles_;
    std::string uidMap_, gidMap_;  // written in the child: made before the fork
};

}  // namespace vorbel::server
