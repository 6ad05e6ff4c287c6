/*
 * Stores settings as text or integer rows of one SQLite table, and credentials as string members
 * of a JSON file. If the database file cannot be opened, the store works on a copy in memory. Once
 * that copy is known to be complete, a later change also tries to move it back to the file, and on
 * success the store takes over the file's connection. Until then such a change reports failure,
 * although memory already has it. Successful changes end in the commit hook shared by both stores.
 */
#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

namespace {
// The profile is the player's own: the database and its -wal/-shm files are for the
// user only. SQLite gives the -wal and -shm files the mode of the database file, so the
// file is made (or tightened, if an earlier run left it wider) before SQLite opens it.
void KeepPrivate(const std::string& path) {
    if (path.empty() || path == ":memory:") return;
    // The mode given here counts only when the file is created, so fchmod also narrows a file that
    // already existed. A failed open is passed over: SQLite's own open comes next and reports it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    // Side files left by an earlier run keep the mode they had. One with 0644 is narrowed, since
    // 0644 & 0077 is 0044, while one with 0600 is left alone.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        struct stat st;
        if (::stat(side.c_str(), &st) == 0 && (st.st_mode & 0077)) ::chmod(side.c_str(), 0600);
    }
}

// Every row of from's table, through upsert (another database's): false if any is missed.
bool CopyRows(sqlite3* from, sqlite3_stmt* upsert) {
    sqlite3_stmt* rows = nullptr;
    bool ok = sqlite3_prepare_v2(from, "SELECT key, text_value, int_value FROM kv", -1, &rows, nullptr) ==
              SQLITE_OK;
    int rc = SQLITE_ROW;
    // If the prepare failed, ok is false and rc keeps its initial SQLITE_ROW, so the result is
    // false without a step.
    while (ok && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
        sqlite3_reset(upsert);
        // Columns count from 0 and parameters from 1, so the SELECT must list its columns in the
        // order of the upsert's ?1, ?2, ?3. Binding the value as a whole keeps its type, NULL
        // included.
        for (int column = 0; column < 3; ++column)
            sqlite3_bind_value(upsert, column + 1, sqlite3_column_value(rows, column));
        ok = sqlite3_step(upsert) == SQLITE_DONE;
    }
    sqlite3_reset(upsert);
    sqlite3_finalize(rows);
    // SQLITE_DONE tells a table read to its end from one whose reading broke off with an error.
    return ok && rc == SQLITE_DONE;
}
}  // namespace

namespace {
StorageDurability& Durability() {
    static StorageDurability durability;
    return durability;
}
}  // namespace

// The journal choice is read in Open, so it reaches only databases opened afterwards; the commit
// hook applies from the next commit.
void StorageDurability::Use(StorageDurability durability) {
    Durability() = std::move(durability);
}

const StorageDurability& StorageDurability::Get() {
    return Durability();
}

void StorageDurability::Committed() {
    if (Durability().afterCommit) Durability().afterCommit();
}

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() {
    Close();
}

// On failure the store is left closed, and reads then find nothing while writes return false. Any
// earlier fallback path is forgotten here, so OpenInMemoryFor must set its own after this call.
bool KeyValueStore::Open(const std::string& path) {
    Close();
    fallbackFor_.clear();
    KeepPrivate(path);
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It carries the error text
        // and still has to be closed; it is null only when memory ran out.
        Log::Error("cannot open storage " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        Close();
        return false;
    }
    path_ = path;
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL mode is recorded in the database file, so the rollback journal has to be asked for by
    // name to bring back a file last used with WAL.
    const std::string setup =
        std::string(StorageDurability::Get().rollbackJournal ? "PRAGMA journal_mode=DELETE;"
                                                             : "PRAGMA journal_mode=WAL;") +
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, text_value TEXT, int_value INTEGER);";
    char* err = nullptr;
    if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(std::string("cannot prepare storage: ") + (err ? err : "?"));
        sqlite3_free(err);
        Close();
        return false;
    }
    // The table must exist by now, because preparing a statement against a missing table fails.
    // The chain stops at the first failure and leaves the later statements null, which Close
    // accepts.
    bool ok = sqlite3_prepare_v2(db_, "SELECT text_value, int_value FROM kv WHERE key = ?1", -1, &select_,
                                 nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_,
                                 "INSERT INTO kv (key, text_value, int_value) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT(key) DO UPDATE SET text_value = excluded.text_value, "
                                 "int_value = excluded.int_value",
                                 -1, &upsert_, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &erase_, nullptr) == SQLITE_OK;
    if (!ok) {
        Log::Error(std::string("cannot prepare storage: ") + sqlite3_errmsg(db_));
        Close();
    }
    return ok;
}

// Statements go before the connection, which would otherwise linger until the last of them was
// finalized. Nulling the pointers makes a second call harmless. The paths are kept, as
// ReturnToFile still needs fallbackFor_ after closing.
void KeyValueStore::Close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    select_ = upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// An empty result means no row, which differs from a row whose text or integer is NULL.
std::optional<KeyValueStore::Row> KeyValueStore::Read(const std::string& key) const {
    if (!db_) return std::nullopt;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Row> row;
    if (sqlite3_step(select_) == SQLITE_ROW) {
        row.emplace();
        if (sqlite3_column_type(select_, 0) != SQLITE_NULL) {
            // The text is fetched before its byte count, so that the count is that of the UTF-8
            // form. Using the count keeps any zero bytes inside the value.
            const unsigned char* t = sqlite3_column_text(select_, 0);
            row->text = std::string(reinterpret_cast<const char*>(t),
                                    static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
        }
        if (sqlite3_column_type(select_, 1) != SQLITE_NULL) row->integer = sqlite3_column_int64(select_, 1);
    }
    // Ends the read at once; a statement left on its row would hold its read lock and could get in
    // the way of other connections.
    sqlite3_reset(select_);
    return row;
}

// Both value columns are written each time, with NULL for a null pointer, so storing an integer
// under a key removes the text it had, and the reverse.
bool KeyValueStore::Write(const std::string& key, const std::string* text, const long long* integer) {
    if (!db_) return false;
    const bool inMemory = !persistent();
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (text)
        sqlite3_bind_text(upsert_, 2, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(upsert_, 2);
    if (integer)
        sqlite3_bind_int64(upsert_, 3, *integer);
    else
        sqlite3_bind_null(upsert_, 3);
    int rc = sqlite3_step(upsert_);
    // The reset comes before ReturnToFile, which finalizes this statement and puts the file's in
    // its place.
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) {
        Log::Error("storage write failed for key " + key + ": " + sqlite3_errmsg(db_));
        return false;
    }
    // Kept in memory; it counts as written only once the file has it too.
    if (inMemory && !ReturnToFile()) return false;
    StorageDurability::Committed();
    return true;
}

void KeyValueStore::OpenInMemoryFor(const std::string& path) {
    Open(":memory:");
    fallbackFor_ = path;
    copiedFile_ = false;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || st.st_size == 0) {
        copiedFile_ = true;  // nothing there to lose
        return;
    }
    // Read-only first; a file with no journal beside it can also be read as it lies.
    const std::string immutable = "file:" + path + "?immutable=1";
    struct stat wal;
    // A journal with content may hold commits that the main file lacks. Immutable mode ignores the
    // journal and would copy an outdated state, so that attempt is skipped.
    const bool journal = ::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
    for (const std::string& name : {std::string("file:") + path + "?mode=ro", immutable}) {
        if (name == immutable && journal) break;
        sqlite3* file = nullptr;
        if (sqlite3_open_v2(name.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            copiedFile_ = CopyRows(file, upsert_);
        }
        sqlite3_close_v2(file);
        if (copiedFile_) break;
        // Drops the rows of a copy that broke off, so the next attempt, or the empty store, starts
        // clean.
        sqlite3_exec(db_, "DELETE FROM kv", nullptr, nullptr, nullptr);
    }
    Log::Error(copiedFile_
                   ? "storage falls back to memory with what " + path +
                         " held; it is saved there once space is free"
                   : "storage falls back to memory and " + path + " cannot be read: it is left as it is");
}

bool KeyValueStore::ReturnToFile() {
    if (!copiedFile_) return false;  // what memory holds must never replace what the file holds
    // A second connection, closed by its destructor on each early return, while the memory store
    // stays in use.
    KeyValueStore file;
    if (!file.Open(fallbackFor_)) return false;
    // Memory holds all the file held and every change since: it replaces the file's rows.
    bool ok =
        sqlite3_exec(file.db_, "BEGIN IMMEDIATE; DELETE FROM kv", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The delete and the copy share one transaction, so other connections see either the old rows
    // or the complete new ones.
    ok = ok && CopyRows(db_, file.upsert_) &&
         sqlite3_exec(file.db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The rollback brings back the deleted rows. Memory keeps its data, and the next change tries
    // again.
    if (!ok) {
        sqlite3_exec(file.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // The file has everything: it is the store from now on.
    Close();
    // Close has nulled this store's handles, so the swap leaves nulls in the local store and its
    // destructor has nothing to close.
    std::swap(db_, file.db_);
    std::swap(select_, file.select_);
    std::swap(upsert_, file.upsert_);
    std::swap(erase_, file.erase_);
    path_ = fallbackFor_;
    fallbackFor_.clear();
    Log::Info("storage is back in " + path_);
    return true;
}

// A key holding an integer counts as absent here: after SetInt("a", 5), GetString("a", "x") gives
// "x".
std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    auto row = Read(key);
    return row && row->text ? *row->text : fallback;
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const {
    auto row = Read(key);
    return row && row->integer ? static_cast<int>(*row->integer) : fallback;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return Read(key).has_value();
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    return Write(key, &value, nullptr);
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
    long long v = value;
    return Write(key, nullptr, &v);
}

// Deleting a key that does not exist succeeds too, since the statement still runs to its end.
bool KeyValueStore::DeleteKey(const std::string& key) {
    if (!db_) return false;
    sqlite3_reset(erase_);
    sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(erase_);
    sqlite3_reset(erase_);
    if (rc != SQLITE_DONE || (!persistent() && !ReturnToFile())) return false;
    StorageDurability::Committed();
    return true;
}

bool KeyValueStore::DeleteAll() {
    if (!db_) return false;
    if (sqlite3_exec(db_, "DELETE FROM kv", nullptr, nullptr, nullptr) != SQLITE_OK ||
        (!persistent() && !ReturnToFile()))
        return false;
    StorageDurability::Committed();
    return true;
}

namespace {
std::unique_ptr<KeyValueStore>& DefaultStoreSlot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
std::unique_ptr<CredentialStore>& DefaultCredentialSlot() {
    static std::unique_ptr<CredentialStore> store;
    return store;
}
}  // namespace

// Opened on first use. The reference is good until ReopenDefault or KeepDefaultInMemory replaces
// the store.
KeyValueStore& KeyValueStore::Default() {
    auto& slot = DefaultStoreSlot();
    if (!slot) {
        slot = std::make_unique<KeyValueStore>();
        const std::string path = Paths::DataDir() + "/storage.db";
        // Keep the game playable, with the stored progress if it can be read.
        if (!slot->Open(path)) slot->OpenInMemoryFor(path);
    }
    return *slot;
}

// Only closes and drops the store; the next Default call opens it again.
void KeyValueStore::ReopenDefault() {
    DefaultStoreSlot().reset();
}

void KeyValueStore::KeepDefaultInMemory() {
    auto& slot = DefaultStoreSlot();
    slot = std::make_unique<KeyValueStore>();
    slot->Open(":memory:");
}

// ----------------------------------------------------------------- credentials

CredentialStore::CredentialStore(std::string path) : path_(std::move(path)) {}

namespace {
// The result is an object in every case, which lets callers look up and assign members without
// checking its type.
nlohmann::json ReadCredentials(const std::string& path) {
    auto text = Paths::ReadFile(path);
    if (!text) return nlohmann::json::object();
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("credential file is damaged; starting empty");
        return nlohmann::json::object();
    }
    return j;
}
}  // namespace

std::string CredentialStore::Get(const std::string& key) const {
    auto j = ReadCredentials(path_);
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The file is read afresh and rewritten whole on each change. Nothing is cached, so stores on the
// same path see each other's values.
bool CredentialStore::Set(const std::string& key, const std::string& value) {
    auto j = ReadCredentials(path_);
    j[key] = value;
    if (!Paths::WriteFileAtomic(path_, j.dump(), 0600)) return false;
    StorageDurability::Committed();
    return true;
}

// A key that is not there counts as erased: the file is not rewritten and the commit hook does not
// run.
bool CredentialStore::Erase(const std::string& key) {
    auto j = ReadCredentials(path_);
    if (!j.erase(key)) return true;
    if (!Paths::WriteFileAtomic(path_, j.dump(), 0600)) return false;
    StorageDurability::Committed();
    return true;
}

CredentialStore& CredentialStore::Default() {
    auto& slot = DefaultCredentialSlot();
    if (!slot) slot = std::make_unique<CredentialStore>(Paths::DataDir() + "/credentials.json");
    return *slot;
}

void CredentialStore::ReopenDefault() {
    DefaultCredentialSlot().reset();
}

}  // namespace engine
