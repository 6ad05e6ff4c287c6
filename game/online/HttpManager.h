#pragma once
// The game's HTTP transport: one asynchronous request per call, its outcome
// reported once to the callback on the main thread. Knows nothing of the level
// service.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"
#include "game/core/NodeSingleton.h"

namespace vorbel {

class HttpManager : public NodeSingleton<HttpManager> {
public:
    using TextAction = std::function<void(bool success, const std::string& text)>;
    using BytesAction = std::function<void(bool success, const std::vector<uint8_t>& bytes)>;
    // Form fields in the order they are sent.
    using FormFields = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::chrono::milliseconds kJsonPostTimeout{20000};

    void DoGet(const std::string& url, TextAction action);
    void DoPost(const std::string& url, const std::string& bodyJsonString, TextAction action);
    void DoPostO(const std::string& url, const FormFields& localPs, TextAction action);
    void DoGetBytes(const std::string& url, BytesAction action);

    // The JSON post behind DoPost, with extra request headers (the level service's
    // moderation calls add their key).
    void PostJson(const std::string& url, const std::string& bodyJsonString,
                  engine::net::HttpHeaders extraHeaders, TextAction action);

    // The whole-request time-out of JSON posts; tests shorten it.
    void SetJsonPostTimeout(std::chrono::milliseconds timeout) { jsonPostTimeout_ = timeout; }
    std::chrono::milliseconds jsonPostTimeout() const { return jsonPostTimeout_; }

private:
    void SendText(engine::net::HttpRequest request, TextAction action);

    std::chrono::milliseconds jsonPostTimeout_ = kJsonPostTimeout;
};

}  // namespace vorbel
