#pragma once
// Thin RAII wrappers over one libpq connection, its prepared statements and
// results. Parameters travel as text, bound by position, never spliced into SQL.
// Every failure throws StoreError with the server's message.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_result;

namespace vorbel::server {

class PgResult {
public:
    explicit PgResult(pg_result* result) : result_(result) {}
    ~PgResult();
    PgResult(PgResult&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    int Rows() const;
    bool IsNull(int row, int column) const;
    int64_t Int(int row, int column) const;
    bool Bool(int row, int column) const;
    std::string Text(int row, int column) const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    int64_t Affected() const;

private:
    pg_result* result_;
};

// A statement parameter: text, or SQL NULL.
using PgParam = std::optional<std::string>;

class PgConnection {
public:
    // `conninfo`: a libpq connection string or postgresql:// URL.
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Schema and transaction control only: never with outside input.
    void Execute(const char* sql);
    void Prepare(const char* name, const char* sql);
    PgResult Run(const char* name, const std::vector<PgParam>& params);
    // An unprepared statement, parameters bound the same way.
    PgResult RunOnce(const char* sql, const std::vector<PgParam>& params);
    // After a failure that broke the connection: connects again and prepares
    // every statement anew. False when the server is still out of reach.
    bool Repair();

private:
    PgResult Check(pg_result* result, const char* what);
    pg_conn* conn_ = nullptr;
    std::vector<std::pair<std::string, std::string>> prepared_;
};

// Commits on Commit(), rolls back otherwise.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection& db) : db_(db) { db_.Execute("BEGIN"); }
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;
    void Commit() {
        db_.Execute("COMMIT");
        done_ = true;
    }

private:
    PgConnection& db_;
    bool done_ = false;
};

PgParam PgInt(int64_t value);
PgParam PgBool(bool value);
PgParam PgText(std::string_view text);
// An array of bigint in PostgreSQL's text form, "{1,2,3}".
PgParam PgIntArray(const std::vector<int64_t>& values);

// True for the --db values that name a PostgreSQL database.
bool IsPostgresUrl(std::string_view db);
// The URL without user name and password, for logs.
std::string RedactedPostgresUrl(std::string_view url);

}  // namespace vorbel::server
