/*
 * Checks that the promotion routes serve the config and images of one folder and nothing beyond
 * it. Each fixture test builds a fresh folder, registers the routes on a real HTTP server and
 * sends requests with Get. A last test calls the file name rule directly, without a server.
 */
#include "server/PromoFiles.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace vorbel::server {
namespace {
namespace fs = std::filesystem;

// Creates the parent folders and replaces an existing file. The temporary stream closes at the end
// of its statement, so the bytes are written before a following request reads them.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A promotion folder with a config, one image and a secret beside the folder, served
// on a free loopback port.
class PromoFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name keeps tests that run in parallel processes out of each other's folders.
        base_ = fs::path(::testing::TempDir()) / (std::string("vorbel-promo-") + test->name());
        // Clears what an interrupted run left behind; creating the link below would throw if it
        // already existed.
        fs::remove_all(base_);
        folder_ = base_ / "promo";
        WriteFile(folder_ / "config.json", R"({"open":true})");
        WriteFile(folder_ / "images" / "a_b-1.gif", "GIF89a-bytes");
        WriteFile(base_ / "secret.txt", "outside");
        // The link's own name is acceptable, so only a check of where it leads can refuse it.
        fs::create_symlink(base_ / "secret.txt", folder_ / "images" / "link.gif");
        RegisterPromoRoutes(http_, folder_.string());
        // Binding here, before the thread starts, makes the port known to Get.
        port_ = http_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        serving_ = std::thread([this] { http_.listen_after_bind(); });
    }
    void TearDown() override {
        // Listening blocks its thread until stop is called, so joining first would hang.
        http_.stop();
        if (serving_.joinable()) serving_.join();
        fs::remove_all(base_);
    }
    httplib::Result Get(const std::string& path) { return httplib::Client("127.0.0.1", port_).Get(path); }

    fs::path base_, folder_;
    httplib::Server http_;
    int port_ = 0;
    std::thread serving_;
};

TEST_F(PromoFilesTest, ServesTheConfigAndImagesWithTheirTypes) {
    auto config = Get("/promo/config");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    EXPECT_EQ(config->body, R"({"open":true})");
    EXPECT_EQ(config->get_header_value("Content-Type"), "application/json");

    auto image = Get("/promo/images/a_b-1.gif");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->status, 200);
    EXPECT_EQ(image->body, "GIF89a-bytes");
    EXPECT_EQ(image->get_header_value("Content-Type"), "image/gif");
}

TEST_F(PromoFilesTest, NamesThatCouldLeaveTheFolderAnswerNotFound) {
    for (const char* path :
         {"/promo/images/..%2Fconfig.json", "/promo/images/..%2F..%2Fsecret.txt", "/promo/images/%2E%2E",
          "/promo/images/.hidden", "/promo/images/link.gif", "/promo/images/missing.gif", "/promo/images/",
          "/promo/images/a%00b.gif", "/promo/images/..", "/promo/config.json"}) {
        // The encoded names decode to paths such as ../config.json, so they test the name after
        // decoding. The last path names a real file, but the config is served only at
        // /promo/config.
        auto res = Get(path);
        // A refused request must still get an answer; a dropped connection fails here.
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->body.find("outside"), std::string::npos) << path;
    }
}

TEST_F(PromoFilesTest, AChangedOrRemovedConfigIsSeenAtTheNextRequest) {
    // The server is already running, so this fails if the config is read only once at the start.
    WriteFile(folder_ / "config.json", R"({"open":false})");
    EXPECT_EQ(Get("/promo/config")->body, R"({"open":false})");
    fs::remove(folder_ / "config.json");
    EXPECT_EQ(Get("/promo/config")->status, 404);
}

TEST(PromoFileNameTest, PlainNamesOnly) {
    // Names may hold letters, digits, dots, hyphens and underscores, but not start with a dot. A
    // percent sign is refused as it stands, so the rule does no decoding.
    const struct {
        const char* name;
        bool plain;
    } cases[] = {{"banner.gif", true}, {"A-z_0.9", true},  {"", false},
                 {".gif", false},      {"..", false},      {"a/b.gif", false},
                 {"a\\b.gif", false},  {"a b.gif", false}, {"%2e.gif", false}};
    for (const auto& c : cases) EXPECT_EQ(IsPromoFileName(c.name), c.plain) << c.name;
    // All 129 characters are allowed ones, so only the length can refuse this name.
    EXPECT_FALSE(IsPromoFileName(std::string(129, 'a')));
}

}  // namespace
}  // namespace vorbel::server
