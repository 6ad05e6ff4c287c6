/*
 * Tests the key-value store and the credential file on real files in a temporary folder, along
 * with asset lookup, localized texts and the task queue. What was saved is mostly checked by
 * opening the file again through a new store, so that values held in memory cannot hide a lost
 * write. The harder cases kill a writing process, widen file permissions and fill a small file
 * system to its last byte. The full-disk tests work on the process-wide default store, which
 * therefore has to be reopened whenever its folder or the disk's state changes.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TaskQueue.h"
#include "engine/i18n/Localization.h"
#include "engine/storage/KeyValueStore.h"

using namespace engine;

// Gives each test an empty folder. The process id in its name keeps test processes running side by
// side apart.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("vorbel-storage-" + std::to_string(::getpid()));
        // A run that was killed may have left a folder under the same process id.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string File(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(StorageTest, TextAndIntegerValuesByKey) {
    KeyValueStore kv;
    ASSERT_TRUE(kv.Open(File("kv.db")));
    EXPECT_EQ(kv.GetInt("missing", 7), 7);
    EXPECT_FALSE(kv.HasKey("missing"));
    kv.SetString("profile", "{\"level\":3}");
    kv.SetInt("effect_on", 0);
    // A key with a quote and SQL in it must be stored as plain data, which fails if keys are
    // pasted into the statement text.
    kv.SetString("quote'; DROP TABLE kv; --", "still here");
    EXPECT_EQ(kv.GetString("profile"), "{\"level\":3}");
    // The fallback of 1 tells a stored 0 from a missing key.
    EXPECT_EQ(kv.GetInt("effect_on", 1), 0);
    EXPECT_EQ(kv.GetString("quote'; DROP TABLE kv; --"), "still here");
    kv.DeleteKey("profile");
    EXPECT_FALSE(kv.HasKey("profile"));
    kv.DeleteAll();
    EXPECT_FALSE(kv.HasKey("effect_on"));
}

TEST_F(StorageTest, KilledProcessKeepsWhatItWrote) {
    std::string path = File("killed.db");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyValueStore kv;
        // _exit leaves the child at once, without running the test framework's exit code a second
        // time.
        if (!kv.Open(path)) ::_exit(2);
        for (int i = 0; i < 50; ++i) kv.SetInt("counter", i);
        kv.SetString("last", "written");
        ::kill(::getpid(), SIGKILL);  // no close, no flush, no destructors
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Shows that the child really died by the signal: had its store failed to open, it would have
    // exited normally with status 2.
    ASSERT_TRUE(WIFSIGNALED(status));
    KeyValueStore kv;
    ASSERT_TRUE(kv.Open(path));
    EXPECT_EQ(kv.GetInt("counter"), 49);
    EXPECT_EQ(kv.GetString("last"), "written");
}

TEST_F(StorageTest, CredentialsAreReadableOnlyByTheUser) {
    CredentialStore creds(File("credentials.json"));
    EXPECT_EQ(creds.Get("token"), "");
    ASSERT_TRUE(creds.Set("token", "secret-value"));
    struct stat st;
    ASSERT_EQ(::stat(creds.path().c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    // A second object reads the value, so it must have come from the file.
    EXPECT_EQ(CredentialStore(File("credentials.json")).Get("token"), "secret-value");
    creds.Erase("token");
    EXPECT_EQ(creds.Get("token"), "");
}

TEST_F(StorageTest, StoreFilesAreReadableOnlyByTheUser) {
    const mode_t previous = ::umask(022);  // the usual umask, which leaves new files world-readable
    // A new database, and one an earlier version left readable by everyone.
    const std::string fresh = File("storage.db");
    const std::string old = File("old.db");
    {
        KeyValueStore kv;
        ASSERT_TRUE(kv.Open(old));
        kv.SetString("profile", "{}");
    }
    // The results are ignored because SQLite normally removes the -wal and -shm files when the
    // last connection closes.
    for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((old + suffix).c_str(), 0644);
    for (const std::string& path : {fresh, old}) {
        SCOPED_TRACE(path);
        KeyValueStore kv;
        ASSERT_TRUE(kv.Open(path));
        // The write makes SQLite create the -wal and -shm files, and the modes are checked while
        // the store is open, before closing can remove them.
        ASSERT_TRUE(kv.SetString("profile", "{\"level\":3}"));
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat st;
            ASSERT_EQ(::stat((path + suffix).c_str(), &st), 0) << suffix;
            EXPECT_EQ(st.st_mode & 0777, 0600) << suffix;
        }
        EXPECT_EQ(kv.GetString("profile"), "{\"level\":3}");
    }
    ::umask(previous);
}

TEST_F(StorageTest, DamagedCredentialFileStartsEmpty) {
    Paths::WriteFileAtomic(File("credentials.json"), "{broken", 0600);
    // The capture starts before the credentials are read, so that it sees the message about the
    // damage.
    LogCapture log;
    CredentialStore creds(File("credentials.json"));
    EXPECT_EQ(creds.Get("token"), "");
    EXPECT_TRUE(log.Contains("damaged"));
}

TEST_F(StorageTest, AssetNamesCannotLeaveTheirRoot) {
    EXPECT_FALSE(Paths::FindAsset("../../etc/passwd"));
    EXPECT_FALSE(Paths::FindAsset("/etc/passwd"));
}

// The default store on a small tmpfs as the data folder, filled to the last byte.
class FullDiskTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        data_ = File("data");
        std::filesystem::create_directories(data_);
        if (::mount("vorbel-full-disk", data_.c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here (needs root): the full disk is not tested";
        // GTEST_SKIP returns from SetUp, but TearDown still runs; this flag tells it whether there
        // is a mount to undo.
        mounted_ = true;
        Paths::SetDataDir(data_);
        KeyValueStore::ReopenDefault();
    }
    void TearDown() override {
        KeyValueStore::ReopenDefault();
        // The mount has to go before the base class deletes the folder it sits on. MNT_DETACH
        // detaches it even if a file there is still open.
        if (mounted_) ::umount2(data_.c_str(), MNT_DETACH);
        StorageTest::TearDown();
    }
    // Writes 4 KiB blocks until the stream fails, which happens when the file system has no room
    // left.
    void Fill() {
        std::ofstream filler(data_ + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    void Free() { std::filesystem::remove(data_ + "/filler"); }
    std::string data_;
    bool mounted_ = false;
};

TEST_F(FullDiskTest, AStoreThatCannotOpenPlaysWithWhatItHeldAndReturnsToTheFileOnceSpaceIsFree) {
    ASSERT_TRUE(KeyValueStore::Default().SetString("profile", "level 5"));
    // Reopened before the disk is filled, so that the next Default() has to open the file without
    // free space.
    KeyValueStore::ReopenDefault();
    Fill();
    KeyValueStore& store = KeyValueStore::Default();
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.GetString("profile"), "level 5");
    EXPECT_FALSE(store.SetString("profile", "level 6")) << "a save that reached only memory is no save";
    // The failed save still changed memory, so the running program goes on with the new value.
    EXPECT_EQ(store.GetString("profile"), "level 6");
    Free();
    // Returning to the file writes all rows of memory, so "level 6", whose own save failed,
    // arrives together with this value.
    EXPECT_TRUE(store.SetInt("effect_on", 0)) << "the next save, with space, reaches the file";
    EXPECT_TRUE(store.persistent());
    KeyValueStore::ReopenDefault();
    EXPECT_EQ(KeyValueStore::Default().GetString("profile"), "level 6");
    EXPECT_EQ(KeyValueStore::Default().GetInt("effect_on", 1), 0);
}

TEST_F(FullDiskTest, AFileThatCannotBeReadIsNeverReplacedByMemory) {
    const std::string path = data_ + "/storage.db";
    // These bytes lack SQLite's file header, so nothing can be read from the file and memory must
    // not take its place.
    const std::string damaged(8192, '\x5A');
    { std::ofstream(path, std::ios::binary) << damaged; }
    KeyValueStore& store = KeyValueStore::Default();
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.SetString("profile", "level 1"));
    // Each write tries the file again, so a second one checks that repeated tries leave it alone
    // too.
    EXPECT_FALSE(store.SetString("profile", "level 2"));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

TEST(LocalizationTest, MissingKeyYieldsKeyAndLogs) {
    LogCapture log;
    Localization& l = Localization::Get();
    l.AddEntry("level_num_title", "Level {0}");
    EXPECT_EQ(l.Format("level_num_title", {"12"}), "Level 12");
    EXPECT_EQ(l.Text("no_such_key_here"), "no_such_key_here");
    EXPECT_TRUE(log.Contains("no_such_key_here"));
    // The number picks the argument, so order is free; {5} has no argument among the two and stays
    // as written.
    EXPECT_EQ(FormatPlaceholders("{1}-{0}-{5}", {"a", "b"}), "b-a-{5}");
}

TEST(TaskQueueTest, WorkPostedFromAnotherThreadRunsOnDrain) {
    TaskQueue q;
    int ran = 0;
    std::thread t([&] {
        // The counter needs no lock: the posting thread only queues the work, and the increments
        // run in Drain on the test's thread.
        for (int i = 0; i < 100; ++i) q.Post([&] { ++ran; });
    });
    t.join();
    // All 100 tasks are queued after the join, yet none has run, which shows that Post itself runs
    // nothing.
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(q.Drain(), 100u);
    EXPECT_EQ(ran, 100);
}
