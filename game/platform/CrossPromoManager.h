#pragma once
// Cross-promotion: downloads the promotion configuration once per run, keeps the record
// of it under "CrossNewKey", and caches each promoted title's animated picture in the cache
// folder under the MD5 of its address. Every download runs in the background; a failed,
// closed or malformed answer never blocks the game, it only leaves the banner hidden.
// A picture is sized from its headers before it is kept: one that would decode too large
// is never stored. The cache is bounded: the first kMaxItems titles of a configuration,
// and at most kMaxCacheBytes of pictures, the oldest dropped first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/core/NodeSingleton.h"
#include "game/platform/CrossRecords.h"

namespace engine::net {
class HttpClient;
struct HttpResponse;
}  // namespace engine::net

namespace vorbel {

class CrossPromoManager : public NodeSingleton<CrossPromoManager> {
public:
    static constexpr const char* kStoreKey = "CrossNewKey";
    static constexpr size_t kMaxConfigBytes = 256u << 10;
    static constexpr size_t kMaxImageBytes = 4u << 20;
    static constexpr int kTimeoutMs = 15000;
    static constexpr size_t kMaxItems = 16;
    static constexpr uint64_t kMaxCacheBytes = 32u << 20;

    // Once per run: reads the stored record and starts the download.
    void Prepare();
    // A random item whose picture is present, or none.
    std::optional<CrossLocalItem> GetLoadedCrossItem() const;
    // A random share link, or "" when there is none.
    std::string GetRandomShareUrl() const;
    const CrossLocalCfg& GetCrossCfg() const { return record_; }

    // Where the picture of an address is kept.
    static std::string ImagePath(const std::string& imageUrl);
    // A picture that could not be shown: its file is deleted and its items leave the record,
    // so it is not decoded again.
    void Refuse(const std::string& imageUrl);
    // True from Prepare until the last download of the run has ended.
    bool Downloading() const { return downloading_; }
    // The client downloads go through (the shared one unless a test sets its own).
    void UseHttpClient(engine::net::HttpClient* client) { client_ = client; }

    void SingletonInit() override;

private:
    void OnConfig(engine::net::HttpResponse&& response);
    void DownloadImage(size_t index);
    void AddItem(const CrossLocalItem& item);
    // Drops the oldest pictures (never `keep`) until the cache fits, and their items.
    void TrimCache(const std::string& keep);
    void ForgetPicture(const std::string& path);
    void Save();
    engine::net::HttpClient& Client();

    CrossLocalCfg record_;
    CrossServerCfg server_;
    bool prepared_ = false;
    bool downloading_ = false;
    engine::net::HttpClient* client_ = nullptr;
    // Answers that arrive after this manager is gone (an engine reset) are dropped.
    std::shared_ptr<CrossPromoManager*> self_;
};

}  // namespace vorbel
