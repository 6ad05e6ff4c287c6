/*
 * Talks to the level service over HTTP, one JSON POST at a time. The public posting methods differ
 * only in the query or key they add; all end in Send, which turns the response into a Reply. Login
 * yields a Session whose token goes into the request bodies built below and whose secret signs
 * them through PostSigned. A failed exchange shows in the Reply's default values or an empty
 * optional.
 */
#include "server/testing/LevelClient.h"

#include <httplib.h>

#include "server/Endpoints.h"
#include "server/Signing.h"

namespace vorbel::server::testkit {

using Json = nlohmann::ordered_json;

LevelClient::LevelClient(std::string host, int port) : host_(std::move(host)), port_(port) {}

Reply LevelClient::Send(const std::string& pathAndQuery, const std::string& body,
                        std::string_view moderatorKey) const {
    // A new connection for each call: nothing but the host and port is kept between requests.
    httplib::Client client(host_, port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    httplib::Headers headers;
    if (!moderatorKey.empty()) headers.emplace(std::string(kModeratorKeyHeader), std::string(moderatorKey));
    Reply reply;
    auto result = client.Post(pathAndQuery.c_str(), headers, body, "application/json;charset=UTF-8");
    // Without a response the Reply keeps its defaults, status 0 and errnoValue -1.
    if (!result) return reply;
    reply.status = result->status;
    reply.body = result->body;
    // Passing false turns parse exceptions off. Text that is not JSON gives a discarded value,
    // which is no object, so errnoValue stays -1.
    reply.json = nlohmann::json::parse(reply.body, nullptr, false);
    if (reply.json.is_object() && reply.json.contains("errno") && reply.json["errno"].is_number_integer()) {
        reply.errnoValue = reply.json["errno"].get<int>();
    }
    return reply;
}

Reply LevelClient::Post(std::string_view path, const std::string& body) const {
    return Send(std::string(path), body, {});
}

Reply LevelClient::PostSigned(std::string_view path, const std::string& body, std::string_view secret) const {
    // The checksum covers the exact bytes sent, so the body must not be serialized again after
    // signing. The path must not carry a query of its own.
    return Send(std::string(path) + "?checksum=" + SignText(body, secret), body, {});
}

Reply LevelClient::PostModerator(std::string_view path, const std::string& body, std::string_view key) const {
    return Send(std::string(path), body, key);
}

std::optional<Session> LevelClient::Login(const std::string& deviceId, std::string_view appSecret) const {
    Json body;
    body["facebookToken"] = "";
    body["deviceId"] = deviceId;
    body["platform"] = 3;
    body["checksum"] = SignText(deviceId, appSecret);
    const Reply reply = Post("/session/login", body.dump());
    // The errno test comes first: only a parsed object can have set it to 0, so "data" is never
    // looked up in a missing or unreadable answer.
    if (reply.errnoValue != 0 || !reply.json["data"].is_object()) return std::nullopt;
    const auto& data = reply.json["data"];
    return Session{data.value("playerId", int64_t{0}), data.value("token", ""), data.value("secret", "")};
}

// Json is the ordered kind, so fields are written in the order they are assigned; plain
// nlohmann::json would sort them by name. The content travels as an escaped string, not as nested
// JSON.
std::string UploadBody(const Session& s, const std::string& content, const std::string& playerName) {
    Json body;
    body["token"] = s.token;
    body["content"] = content;
    body["playerName"] = playerName;
    return body.dump();
}

std::string EditBody(const Session& s, const std::string& content, const std::string& playerName,
                     int64_t id) {
    Json body;
    body["token"] = s.token;
    body["content"] = content;
    body["playerName"] = playerName;
    body["id"] = id;
    return body.dump();
}

std::string TokenBody(std::string_view token) {
    Json body;
    body["token"] = token;
    return body.dump();
}

std::string LevelIdBody(int64_t levelId) {
    Json body;
    body["levelId"] = levelId;
    return body.dump();
}

}  // namespace vorbel::server::testkit
