#pragma once
// A minimal client of the level service for tests and the benchmark: posts JSON
// bodies, signs owner requests, sends the moderator key. Not the game's client.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorbel::server::testkit {

struct Reply {
    int status = 0;  // HTTP status, 0 when no answer came
    std::string body;
    nlohmann::json json;  // discarded when the body is not JSON
    int errnoValue = -1;  // the answer's "errno", -1 when absent
};

struct Session {
    int64_t playerId = 0;
    std::string token;
    std::string secret;
};

class LevelClient {
public:
    LevelClient(std::string host, int port);

    Reply Post(std::string_view path, const std::string& body) const;
    // Appends "?checksum=" + SHA-1(body + secret).
    Reply PostSigned(std::string_view path, const std::string& body, std::string_view secret) const;
    Reply PostModerator(std::string_view path, const std::string& body, std::string_view key) const;

    // Device-only sign-in, checksum from the application secret.
    std::optional<Session> Login(const std::string& deviceId, std::string_view appSecret) const;

private:
    Reply Send(const std::string& pathAndQuery, const std::string& body, std::string_view moderatorKey) const;
    std::string host_;
    int port_;
};

// Bodies in the protocol's field order.
std::string UploadBody(const Session& s, const std::string& content, const std::string& playerName);
std::string EditBody(const Session& s, const std::string& content, const std::string& playerName, int64_t id);
std::string TokenBody(std::string_view token);
std::string LevelIdBody(int64_t levelId);

}  // namespace vorbel::server::testkit
