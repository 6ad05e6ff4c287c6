#pragma once
// Text and integer values by key, kept in SQLite. Every write is its own durable
// transaction, so a killed process loses nothing written before it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// How the platform makes the stores durable. By default SQLite's write-ahead log on a
// real file system. A browser keeps the files in memory and copies them to its own
// storage one at a time: it asks for a rollback journal, so the database is one file at
// rest and never a half-copied pair, and for a call after every committed write.
struct StorageDurability {
    bool rollbackJournal = false;
    std::function<void()> afterCommit;

    // Set before the first store opens.
    static void Use(StorageDurability durability);
    static const StorageDurability& Get();
    // Calls afterCommit, when there is one.
    static void Committed();
};

class KeyValueStore {
public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (creating) the database file, readable by the user only (mode 0600, also its
    // -wal and -shm files); ":memory:" keeps it in memory.
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback = 0) const;
    bool HasKey(const std::string& key) const;
    bool SetString(const std::string& key, const std::string& value);
    bool SetInt(const std::string& key, int value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    // False while the store stands in memory for a file it could not open (a full disk):
    // writes then reach only memory, and each one tries the file again.
    bool persistent() const { return fallbackFor_.empty(); }

    // The store in the data folder ("storage.db"), opened on first use. When the file
    // cannot be opened, the store starts in memory with what could be read of it, and
    // moves back to the file at the first write that can open it. If nothing could be
    // read of the file, memory never replaces it.
    static KeyValueStore& Default();
    // Re-points the default store (after the data folder changed, and in tests).
    static void ReopenDefault();
    // Keeps the default store in memory until the next ReopenDefault: for a process
    // that may leave nothing behind.
    static void KeepDefaultInMemory();

private:
    struct Row {
        std::optional<std::string> text;
        std::optional<long long> integer;
    };
    std::optional<Row> Read(const std::string& key) const;
    bool Write(const std::string& key, const std::string* text, const long long* integer);
    // In memory, for the file at path: copies what can be read of it.
    void OpenInMemoryFor(const std::string& path);
    // Back to the file, with every row of memory written to it in one transaction.
    bool ReturnToFile();

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string fallbackFor_;  // the file memory stands in for, while it does
    bool copiedFile_ = false;  // memory holds what the file held (or the file held nothing)
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
};

// Secrets (the sign-in token) kept apart from the key-value store, in a file that
// only the user can read (mode 0600).
class CredentialStore {
public:
    explicit CredentialStore(std::string path);
    std::string Get(const std::string& key) const;
    bool Set(const std::string& key, const std::string& value);
    bool Erase(const std::string& key);
    const std::string& path() const { return path_; }

    // "credentials.json" in the data folder.
    static CredentialStore& Default();
    static void ReopenDefault();

private:
    std::string path_;
};

}  // namespace engine
