// The PostgreSQL backup of dist/vorbel-backup (pg_dump) taken while a store has the
// database open, restored with pg_restore into another database that a store then
// reads. (The SQLite backup runs in server.Process, against a running server.)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <regex>

#include "server/PgLevelStore.h"
#include "server/testing/SampleLevels.h"
#include "server/testing/TemporaryPostgres.h"

namespace vorbel::server {
namespace {

// "host=DIR port=P user=U dbname=D" as a postgresql:// URL.
std::string Url(const std::string& conninfo) {
    const auto field = [&](const char* name) {
        std::smatch m;
        std::regex_search(conninfo, m, std::regex(std::string(name) + "=(\\S+)"));
        return m[1].str();
    };
    return "postgresql://" + field("user") + "@:" + field("port") + "/" + field("dbname") +
           "?host=" + field("host");
}

TEST(BackupTest, PgDumpOfAnOpenDatabaseRestoresIntoAnother) {
    testkit::TemporaryPostgres& pg = testkit::TemporaryPostgres::Shared();
    if (!pg.available()) GTEST_SKIP() << "PostgreSQL unavailable: " << pg.problem();
    const std::string from = Url(pg.NewDatabase()), to = Url(pg.NewDatabase());
    const std::string dump = ::testing::TempDir() + "vorbel-backup-test.pgdump";
    std::remove(dump.c_str());
    int64_t id = 0;
    {
        PgLevelStore store(from);
        const int64_t player = store.FindOrCreatePlayer("backup-device", 3, "", 0);
        id = store.AddLevel({player, "Saved", testkit::SampleLevelContent(6, 7), 1'700'000'000'000});
        ASSERT_TRUE(store.Review(id, true, false));
        const std::string backup = std::string(VORBEL_BACKUP_SCRIPT) + " '" + from + "' '" + dump + "'";
        ASSERT_EQ(std::system(backup.c_str()), 0) << backup;
    }
    struct stat info {};
    ASSERT_EQ(::stat(dump.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the dump holds session secrets";
    const std::string restore = "pg_restore --no-owner --dbname='" + to + "' '" + dump + "'";
    ASSERT_EQ(std::system(restore.c_str()), 0) << restore;

    PgLevelStore restored(to);
    const std::vector<LevelRecord> listed = restored.ListApproved({});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, id);
    std::remove(dump.c_str());
}

}  // namespace
}  // namespace vorbel::server
