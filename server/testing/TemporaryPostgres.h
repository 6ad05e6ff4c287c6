#pragma once
// A PostgreSQL server of the test binary's own: initdb and pg_ctl in a temporary
// folder, listening only on a Unix socket in that folder, stopped and removed at
// exit. PostgreSQL will not run as root, so as root it runs as "nobody".
#include <optional>
#include <string>

namespace vorbel::server::testkit {

class TemporaryPostgres {
public:
    // Started on first use; the same server for the rest of the process.
    static TemporaryPostgres& Shared();

    bool available() const { return !conninfo_.empty(); }
    // Why it could not be started (for the skip message).
    const std::string& problem() const { return problem_; }
    // A connection string for a new, empty database.
    std::string NewDatabase();

    ~TemporaryPostgres();
    TemporaryPostgres(const TemporaryPostgres&) = delete;
    TemporaryPostgres& operator=(const TemporaryPostgres&) = delete;

private:
    TemporaryPostgres();
    bool Start();
    std::string folder_;
    std::string binaries_;
    std::string conninfo_;  // without dbname
    std::string problem_;
    bool started_ = false;
    int databases_ = 0;
};

}  // namespace vorbel::server::testkit
