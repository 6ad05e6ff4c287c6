/*
 * Turns each call into an HttpRequest and hands it to the shared HttpClient, whose answer comes
 * back later through the caller's action. Text requests meet in SendText, which reduces the
 * response to a success flag and one string. Byte downloads have a path of their own because their
 * action takes a vector. The JSON time-out is the one setting kept between calls.
 */
#include "game/online/HttpManager.h"

#include "engine/core/Log.h"

namespace vorbel {

using engine::net::HttpClient;
using engine::net::HttpMethod;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

namespace {

HttpRequest MakeRequest(HttpMethod method, const std::string& url, std::string body = {}) {
    HttpRequest r;
    r.method = method;
    r.url = url;
    r.body = std::move(body);
    return r;
}

}  // namespace

// The string is the body on success and the client's error text on failure, so a caller must look
// at the flag before parsing it. An empty action is allowed: the request still goes out and its
// outcome is dropped.
void HttpManager::SendText(HttpRequest request, TextAction action) {
    HttpClient::Shared().Send(std::move(request), [action = std::move(action)](HttpResponse&& res) {
        if (!action) return;
        // A body sent with an error status is not passed on.
        if (res.ok()) {
            action(true, res.body);
        } else {
            action(false, res.error);
        }
    });
}

void HttpManager::DoGet(const std::string& url, TextAction action) {
    SendText(MakeRequest(HttpMethod::Get, url), std::move(action));
}

void HttpManager::DoPost(const std::string& url, const std::string& bodyJsonString, TextAction action) {
    PostJson(url, bodyJsonString, {}, std::move(action));
}

void HttpManager::PostJson(const std::string& url, const std::string& bodyJsonString,
                           engine::net::HttpHeaders extraHeaders, TextAction action) {
    engine::Log::Debug("Post Url:" + url);
    HttpRequest request = MakeRequest(HttpMethod::Post, url, bodyJsonString);
    request.headers = {{"Content-Type", "application/json;charset=UTF-8"}};
    // Only JSON posts get this limit; the other requests keep the time-out HttpRequest starts
    // with.
    request.timeout = jsonPostTimeout_;
    for (auto& header : extraHeaders) request.headers.push_back(std::move(header));
    SendText(std::move(request), std::move(action));
}

void HttpManager::DoPostO(const std::string& url, const FormFields& localPs, TextAction action) {
    HttpRequest request = MakeRequest(HttpMethod::Post, url, engine::net::EncodeForm(localPs));
    request.headers = {{"Content-type", "application/x-www-form-urlencoded"}};
    SendText(std::move(request), std::move(action));
}

void HttpManager::DoGetBytes(const std::string& url, BytesAction action) {
    HttpClient::Shared().Send(MakeRequest(HttpMethod::Get, url),
                              [action = std::move(action)](HttpResponse&& res) {
                                  if (!action) return;
                                  if (res.ok()) {
                                      action(true, std::vector<uint8_t>(res.body.begin(), res.body.end()));
                                  } else {
                                      // The error text is not passed on here, so the flag is what
                                      // tells a failure from an empty file.
                                      action(false, {});
                                  }
                              });
}

}  // namespace vorbel
