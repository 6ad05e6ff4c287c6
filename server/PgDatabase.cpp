/*
 * Wraps libpq connections, results, transactions and parameters, reaching the library through
 * PgClient's table. Each statement's result passes through Check, which turns it into an owning
 * PgResult or a StoreError. Prepare remembers its statements so that Repair can restore them after
 * a reconnect. Values travel as text both ways: the Pg helpers write what the server parses, and
 * PgResult's readers parse what it returns.
 */
#include "server/PgDatabase.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "server/LevelStore.h"
#include "server/PgClientLibrary.h"

namespace vorbel::server {

PgResult::~PgResult() {
    if (result_) PgClient().PQclear(result_);  // a result exists only once the library is loaded
}

int PgResult::Rows() const {
    return PgClient().PQntuples(result_);
}

bool PgResult::IsNull(int row, int column) const {
    return PgClient().PQgetisnull(result_, row, column) != 0;
}

// SQL NULL reads as an empty string in libpq, so this gives 0, Bool false and Text an empty
// string; only IsNull tells them apart.
int64_t PgResult::Int(int row, int column) const {
    return std::strtoll(PgClient().PQgetvalue(result_, row, column), nullptr, 10);
}

bool PgResult::Bool(int row, int column) const {
    return PgClient().PQgetvalue(result_, row, column)[0] == 't';
}

std::string PgResult::Text(int row, int column) const {
    return std::string(PgClient().PQgetvalue(result_, row, column),
                       static_cast<size_t>(PgClient().PQgetlength(result_, row, column)));
}

// libpq gives an empty string for commands that affect no rows by nature, which parses as 0.
int64_t PgResult::Affected() const {
    return std::strtoll(PgClient().PQcmdTuples(result_), nullptr, 10);
}

PgConnection::PgConnection(const std::string& conninfo) : conn_(PgClient().PQconnectdb(conninfo.c_str())) {
    if (!conn_ || PgClient().PQstatus(conn_) != CONNECTION_OK) {
        std::string message = conn_ ? PgClient().PQerrorMessage(conn_) : "out of memory";
        // The message is copied first because it belongs to the connection. A constructor that
        // throws gets no destructor call, so the failed connection is freed here.
        PgClient().PQfinish(conn_);
        conn_ = nullptr;
        while (!message.empty() && message.back() == '\n') message.pop_back();
        throw StoreError("cannot connect to PostgreSQL: " + message);
    }
    // Notices (e.g. "relation already exists, skipping") are not the log's business.
    PgClient().PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() {
    if (conn_) PgClient().PQfinish(conn_);
}

// Takes over the result: success hands it to PgResult, failure clears it after copying its
// message. A null result has a fatal status, and its message comes from the connection.
PgResult PgConnection::Check(pg_result* result, const char* what) {
    const ExecStatusType status = PgClient().PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return PgResult(result);
    std::string message = result ? PgClient().PQresultErrorMessage(result) : PgClient().PQerrorMessage(conn_);
    PgClient().PQclear(result);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    throw StoreError(std::string("postgresql ") + what + ": " + message);
}

void PgConnection::Execute(const char* sql) {
    Check(PgClient().PQexec(conn_, sql), "exec");
}

void PgConnection::Prepare(const char* name, const char* sql) {
    Check(PgClient().PQprepare(conn_, name, sql, 0, nullptr), "prepare");
    // Recorded only once the server has accepted it, so Repair replays statements that worked
    // before.
    prepared_.emplace_back(name, sql);
}

PgResult PgConnection::Run(const char* name, const std::vector<PgParam>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    // The pointers borrow from params, which outlives the call; an empty optional becomes a null
    // pointer, sent as SQL NULL.
    for (const PgParam& p : params) values.push_back(p ? p->c_str() : nullptr);
    // Without lengths and formats every parameter is zero-terminated text; the final 0 asks for
    // text results, which Int and Bool parse.
    return Check(PgClient().PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(),
                                           nullptr, nullptr, 0),
                 name);
}

PgResult PgConnection::RunOnce(const char* sql, const std::vector<PgParam>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const PgParam& p : params) values.push_back(p ? p->c_str() : nullptr);
    // No parameter types are passed, so the server infers them from the statement.
    return Check(PgClient().PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(),
                                         nullptr, nullptr, 0),
                 "query");
}

// Prepared statements live in the server session and are lost with it, so a reset connection gets
// them all again before this returns true.
bool PgConnection::Repair() {
    if (PgClient().PQstatus(conn_) == CONNECTION_OK) return true;
    PgClient().PQreset(conn_);
    if (PgClient().PQstatus(conn_) != CONNECTION_OK) return false;
    try {
        // Calls PQprepare directly, since Prepare would append to prepared_ during this loop.
        for (const auto& [name, sql] : prepared_)
            Check(PgClient().PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), "prepare");
    } catch (const StoreError& e) {
        engine::Log::Error(e.what());
        return false;
    }
    return true;
}

// Rolls back unless done_ is set, as when an exception unwinds the scope. A failure is logged,
// since throwing from a destructor would end the process.
PgTransaction::~PgTransaction() {
    if (done_) return;
    try {
        db_.Execute("ROLLBACK");
    } catch (const StoreError& e) {
        engine::Log::Error(std::string("Level store rollback failed: ") + e.what());
    }
}

PgParam PgInt(int64_t value) {
    return std::to_string(value);
}

PgParam PgBool(bool value) {
    return std::string(value ? "t" : "f");
}

PgParam PgText(std::string_view text) {
    return std::string(text);
}

// Writes an array literal: 3 and 7 become {3,7}, and no values become {}, a valid empty array.
PgParam PgIntArray(const std::vector<int64_t>& values) {
    std::string text = "{";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    text += '}';
    return text;
}

bool IsPostgresUrl(std::string_view db) {
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

// With authority u:p@h followed by /db?x=1, the scheme, h and /db remain. Without an @ only the
// query is cut.
std::string RedactedPostgresUrl(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return "postgresql://";
    const size_t start = scheme + 3;
    const size_t end = url.find_first_of("/?", start);
    const std::string_view authority =
        url.substr(start, end == std::string_view::npos ? url.npos : end - start);
    // The last @ is the divider, so an earlier one inside the password is dropped with it.
    const size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(url.substr(0, url.find('?')));
    std::string out(url.substr(0, start));
    out += authority.substr(at + 1);
    // Without a ? the subtraction yields a huge count, which substr clips to the end of the url.
    if (end != std::string_view::npos) out += url.substr(end, url.find('?', end) - end);
    return out;
}

}  // namespace vorbel::server
