// Fills a running level server with approved levels through its own protocol and
// writes the "/level/list" answer bytes to a file.
// usage: vorbel-bench-seed PORT APP_SECRET MODERATOR_KEY COUNT LIST_BODY OUT_FILE
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "server/testing/LevelClient.h"
#include "server/testing/SampleLevels.h"

int main(int argc, char** argv) {
    using namespace vorbel::server::testkit;
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s PORT APP_SECRET MODERATOR_KEY COUNT LIST_BODY OUT_FILE\n", argv[0]);
        return 2;
    }
    const LevelClient client("127.0.0.1", std::atoi(argv[1]));
    const std::string moderatorKey = argv[3];
    const int count = std::atoi(argv[4]);
    auto session = client.Login("bench-device", argv[2]);
    if (!session) {
        std::fprintf(stderr, "sign-in failed\n");
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        // 6 to 50 placed elements, as the editor allows.
        const std::string content = SampleLevelContent(6 + (i * 7) % 45, static_cast<uint32_t>(i));
        const std::string body = UploadBody(*session, content, "Bench " + std::to_string(i));
        const Reply uploaded = client.PostSigned("/level_auth/upload", body, session->secret);
        if (uploaded.errnoValue != 0) {
            std::fprintf(stderr, "upload failed: %s\n", uploaded.body.c_str());
            return 1;
        }
        const int64_t id = uploaded.json["data"]["_id"].get<int64_t>();
        const std::string review =
            R"({"levelId":)" + std::to_string(id) + R"(,"approved":true,"deleted":false})";
        if (client.PostModerator("/tools/review", review, moderatorKey).errnoValue != 0) {
            std::fprintf(stderr, "approval failed\n");
            return 1;
        }
    }
    const Reply listed = client.Post("/level/list", argv[5]);
    if (listed.errnoValue != 0) {
        std::fprintf(stderr, "list failed: %s\n", listed.body.c_str());
        return 1;
    }
    std::ofstream(argv[6], std::ios::binary) << listed.body;
    std::printf("%zu levels, answer %zu bytes\n", listed.json["data"].size(), listed.body.size());
    return 0;
}
