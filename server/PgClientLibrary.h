#pragma once
// The PostgreSQL client library, loaded when the first PostgreSQL connection opens.
// A server on SQLite thus never maps libpq and the two dozen libraries it brings
// (Kerberos, LDAP, GnuTLS...), which took 3.4 MB of its resident memory.
#include <libpq-fe.h>

namespace vorbel::server {

// Every libpq function the store calls.
// clang-format off
#define VORBEL_PQ_FUNCTIONS(X) \
    X(PQclear) X(PQcmdTuples) X(PQconnectdb) X(PQerrorMessage) X(PQexec) X(PQexecParams) \
    X(PQexecPrepared) X(PQfinish) X(PQgetisnull) X(PQgetlength) X(PQgetvalue) X(PQntuples) \
    X(PQprepare) X(PQreset) X(PQresultErrorMessage) X(PQresultStatus) X(PQsetNoticeProcessor) \
    X(PQstatus)
// clang-format on

struct PgClientLibrary {
#define VORBEL_PQ_POINTER(name) decltype(&::name) name = nullptr;
    VORBEL_PQ_FUNCTIONS(VORBEL_PQ_POINTER)
#undef VORBEL_PQ_POINTER
};

// Loaded once; throws StoreError, on every call, when it cannot be loaded.
const PgClientLibrary& PgClient();

}  // namespace vorbel::server
