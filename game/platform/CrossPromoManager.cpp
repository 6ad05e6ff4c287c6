/*
 * Fetches the promotion configuration and then its pictures one after another, recording those
 * that are on disk. Prepare loads the stored record and sends the request; OnConfig copies the
 * open state, level and links into the record; DownloadImage walks the titles by index, each step
 * starting the next. The record is written back as it changes, so the getters can serve items from
 * an earlier run before, or without, an answer in this one. downloading_ is cleared at each point
 * where the chain ends.
 */
#include "game/platform/CrossPromoManager.h"

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/AppConstant.h"
#include "game/shell/Utils.h"

namespace vorbel {
namespace {

using engine::net::HttpRequest;
using engine::net::HttpResponse;

// Accepts regular files alone, so a folder with the same name does not count as a cached picture.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

HttpRequest Get(const std::string& url, size_t maxBytes) {
    HttpRequest request;
    request.url = url;
    request.timeout = std::chrono::milliseconds(CrossPromoManager::kTimeoutMs);
    request.maxResponseBytes = maxBytes;
    return request;
}

}  // namespace

void CrossPromoManager::SingletonInit() {
    // The one strong reference to this shared pointer lives in the manager. Request callbacks hold
    // weak ones, so once the manager is destroyed their lock() fails and the late answer is
    // dropped.
    self_ = std::make_shared<CrossPromoManager*>(this);
}

engine::net::HttpClient& CrossPromoManager::Client() {
    return client_ ? *client_ : engine::net::HttpClient::Shared();
}

std::string CrossPromoManager::ImagePath(const std::string& imageUrl) {
    // Hashing turns an address with slashes and query characters into a plain file name. A changed
    // address gives another name, so an old picture is not mistaken for the new one.
    return engine::Paths::DataDir() + "/" + Utils::MD5Hash(imageUrl);
}

void CrossPromoManager::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    const std::string stored = engine::KeyValueStore::Default().GetString(kStoreKey);
    if (!stored.empty()) {
        if (auto record = ParseCrossLocalCfg(stored)) {
            record_ = std::move(*record);
        } else {
            engine::Log::Warning("Cross Prom: the stored record is not readable, starting empty");
        }
    }
    // Set before the request goes out, so an answer that clears it cannot be overtaken by this
    // line.
    downloading_ = true;
    std::weak_ptr<CrossPromoManager*> self = self_;
    Client().Send(Get(AppConstant::CrossUrl, kMaxConfigBytes), [self](HttpResponse&& response) {
        if (auto live = self.lock()) (*live)->OnConfig(std::move(response));
    });
}

void CrossPromoManager::OnConfig(HttpResponse&& response) {
    // Logs at most the first 2000 bytes, since the answer may be as large as kMaxConfigBytes.
    engine::Log::Info("Cross Server Response:" + response.body.substr(0, 2000));
    if (!response.ok()) {
        engine::Log::Warning("Cross Prom: no configuration: " + response.error);
        // The stored record stays untouched here, so a run without a connection can still show
        // what an earlier run cached.
        downloading_ = false;
        return;
    }
    auto cfg = ParseCrossServerCfg(response.body);
    if (!cfg) {
        engine::Log::Warning("Cross Prom: the configuration is not a JSON object");
        downloading_ = false;
        return;
    }
    server_ = std::move(*cfg);
    record_.urls = server_.urls;
    if (!server_.open) {
        // Closing the promotion keeps the cached items; they can be used again when a later
        // configuration opens it.
        record_.open = false;
        Save();
        downloading_ = false;
        return;
    }
    record_.open = true;
    record_.level = server_.level;
    DownloadImage(0);
}

// Handles one title and calls itself with the next index, from the answer's callback when a
// request was needed. A bad address or a failed download skips that title without ending the
// chain.
void CrossPromoManager::DownloadImage(size_t index) {
    if (index >= server_.apps.size()) {
        // The configuration's open state and links are kept even when no picture changed.
        Save();
        downloading_ = false;
        return;
    }
    const CrossItem& app = server_.apps[index];
    const std::string imageUrl = ResolveCrossUrl(AppConstant::CrossUrl, app.imageUrl);
    engine::Log::Info("Cross Prom Downloading:" + app.name + ",index:" + std::to_string(index) +
                      ",url:" + imageUrl);
    if (imageUrl.empty()) {
        engine::Log::Warning("Cross Prom: not a web address: " + app.imageUrl);
        DownloadImage(index + 1);
        return;
    }
    const CrossLocalItem item{true, app.google, imageUrl, app.name};
    const std::string path = ImagePath(imageUrl);
    if (FileExists(path)) {
        AddItem(item);
        engine::Log::Info("Cross Prom Cached:" + app.name + ",url:" + imageUrl);
        DownloadImage(index + 1);
        return;
    }
    std::weak_ptr<CrossPromoManager*> self = self_;
    Client().Send(Get(imageUrl, kMaxImageBytes), [self, item, path, index](HttpResponse&& response) {
        auto live = self.lock();
        if (!live) return;
        CrossPromoManager& me = **live;
        // An empty body is refused because the file it left would pass FileExists on the next run
        // and count as a cached picture.
        if (response.ok() && !response.body.empty() &&
            engine::Paths::WriteFileAtomic(path, response.body, 0600)) {
            me.AddItem(item);
            engine::Log::Info("Cross Prom Downloaded:" + item.name + ",url:" + item.imageUrl);
        } else {
            engine::Log::Warning("Cross Prom: picture not downloaded: " + item.imageUrl +
                                 (response.error.empty() ? "" : " (" + response.error + ")"));
        }
        me.DownloadImage(index + 1);
    });
}

// Keeps one entry per store link. The same link with the same picture changes nothing and saves
// nothing; the same link with a new picture replaces the old entry and moves to the end; an
// unknown link is appended. Titles that the configuration no longer lists stay in the record.
void CrossPromoManager::AddItem(const CrossLocalItem& item) {
    auto& items = record_.items;
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].url != item.url) continue;
        if (items[i].imageUrl == item.imageUrl) return;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        items.push_back(item);
        Save();
        return;
    }
    items.push_back(item);
    Save();
}

void CrossPromoManager::Save() {
    engine::Log::Info("Cross Prom Cached Count:" + std::to_string(record_.items.size()));
    engine::KeyValueStore::Default().SetString(kStoreKey, CrossLocalCfgJson(record_));
}

std::optional<CrossLocalItem> CrossPromoManager::GetLoadedCrossItem() const {
    std::vector<const CrossLocalItem*> present;
    for (const CrossLocalItem& item : record_.items) {
        if (item.loaded) present.push_back(&item);
    }
    if (present.empty()) return std::nullopt;
    return *present[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(present.size())))];
}

std::string CrossPromoManager::GetRandomShareUrl() const {
    if (record_.urls.empty()) return {};
    return record_
        .urls[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(record_.urls.size())))];
}

}  // namespace vorbel
