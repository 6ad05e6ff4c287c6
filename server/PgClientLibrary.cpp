/*
 * Opens libpq at run time and hands out one table of its functions. The first PgClient call runs
 * Load, which gives either a filled table or an error text; the static keeps that outcome, so a
 * failed load is not tried again.
 */
#include "server/PgClientLibrary.h"

#include <dlfcn.h>

#include <string>
#include <variant>

#include "server/LevelStore.h"

namespace vorbel::server {
namespace {

// libpq's soname has been 5 since PostgreSQL 8.0.
constexpr const char* kLibrary = "libpq.so.5";

std::variant<PgClientLibrary, std::string> Load() {
    void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);  // kept for the life of the process
    if (!library) return std::string("cannot load the PostgreSQL client library: ") + ::dlerror();
    PgClientLibrary client;
// The header supplies each pointer's type and the stringized name its symbol; one missing symbol
// fails the whole load, so a returned table holds no null pointer.
#define VORBEL_PQ_FIND(name)                                                    \
    client.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name)); \
    if (!client.name) return std::string("the PostgreSQL client library ") + kLibrary + " has no " #name;
    VORBEL_PQ_FUNCTIONS(VORBEL_PQ_FIND)
#undef VORBEL_PQ_FIND
    return client;
}

}  // namespace

const PgClientLibrary& PgClient() {
    static const std::variant<PgClientLibrary, std::string> loaded = Load();
    if (const auto* problem = std::get_if<std::string>(&loaded)) throw StoreError(*problem);
    return std::get<PgClientLibrary>(loaded);
}

}  // namespace vorbel::server
