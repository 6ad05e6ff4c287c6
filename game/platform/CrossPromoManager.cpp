/*
 * Runs one chain of downloads per run. Prepare loads the stored record, trims the cache and asks
 * for the configuration; OnConfig copies its settings into record_; DownloadImage then walks the
 * titles in server_ one after another, each step starting the next. The getters read record_, so
 * the values of the last run are in force until a new configuration arrives. Each way the chain
 * can end clears downloading_.
 */
#include "game/platform/CrossPromoManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/render/AnimatedImage.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/AppConstant.h"
#include "game/shell/Utils.h"

namespace vorbel {
namespace {

using engine::net::HttpRequest;
using engine::net::HttpResponse;

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The cache's own files: named by a digest.
bool IsPictureName(const std::string& name) {
    // RemoveOldPictures and TrimCache consider only files with such names, so other files in the
    // two folders are left alone.
    return name.size() == 32 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Pictures kept in the data folder by earlier versions go: the cache holds them now.
void RemoveOldPictures() {
    std::error_code error;
    // A folder that cannot be opened gives the end iterator, and the loop does nothing.
    for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::DataDir(), error)) {
        if (entry.is_regular_file(error) && IsPictureName(entry.path().filename().string()))
            std::filesystem::remove(entry.path(), error);
    }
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
    // Download callbacks hold a weak_ptr to this small cell, not to the manager. The manager is
    // its lasting owner, so lock() fails once the manager is gone.
    self_ = std::make_shared<CrossPromoManager*>(this);
}

engine::net::HttpClient& CrossPromoManager::Client() {
    return client_ ? *client_ : engine::net::HttpClient::Shared();
}

std::string CrossPromoManager::ImagePath(const std::string& imageUrl) {
    return engine::Paths::CacheDir() + "/" + Utils::MD5Hash(imageUrl);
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
    RemoveOldPictures();
    // Must follow the loading of the record: a picture's place in the record decides how old it
    // counts. Against an empty record every picture would look unused.
    TrimCache("");
    downloading_ = true;
    std::weak_ptr<CrossPromoManager*> self = self_;
    Client().Send(Get(AppConstant::CrossUrl, kMaxConfigBytes), [self](HttpResponse&& response) {
        if (auto live = self.lock()) (*live)->OnConfig(std::move(response));
    });
}

void CrossPromoManager::OnConfig(HttpResponse&& response) {
    engine::Log::Info("Cross Server Response:" + response.body.substr(0, 2000));
    if (!response.ok()) {
        engine::Log::Warning("Cross Prom: no configuration: " + response.error);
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
    if (server_.apps.size() > kMaxItems) {
        engine::Log::Warning("Cross Prom: the configuration names " + std::to_string(server_.apps.size()) +
                             " titles; the first " + std::to_string(kMaxItems) + " are taken");
        // With 20 titles configured, the first 16 stay and the last 4 are never asked for.
        server_.apps.resize(kMaxItems);
    }
    // Share links are taken over even when promotion is closed, so GetRandomShareUrl keeps working
    // then. The items already on record stay too.
    record_.urls = server_.urls;
    if (!server_.open) {
        record_.open = false;
        Save();
        downloading_ = false;
        return;
    }
    record_.open = true;
    record_.level = server_.level;
    DownloadImage(0);
}

// Handles one title and goes on with index + 1, directly when nothing has to be fetched, otherwise
// from the answer. A title that fails is skipped rather than ending the walk, and kMaxItems bounds
// the depth of the direct calls.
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
    // The callback captures this copy, because app refers into server_ and belongs to this call.
    // loaded is already true here, which holds since AddItem is called only once the file exists.
    const CrossLocalItem item{true, app.google, imageUrl, app.name};
    const std::string path = ImagePath(imageUrl);
    // The file name comes from the address, so an unchanged address is never fetched twice while
    // its file is there. A title's new picture therefore needs a new address.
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
        std::string why;
        if (response.ok() && !engine::AnimatedImage::Check(response.body, why)) {
            engine::Log::Warning("Cross Prom: picture refused: " + item.imageUrl + " (" + why + ")");
        } else if (response.ok() && engine::Paths::WriteFileAtomic(path, response.body, 0600)) {
            me.AddItem(item);
            // The new picture is exempt from trimming. If its item was already on record and only
            // the file was missing, AddItem left it at its old place, perhaps the first, and it
            // would be dropped at once.
            me.TrimCache(path);
            engine::Log::Info("Cross Prom Downloaded:" + item.name + ",url:" + item.imageUrl);
        } else {
            engine::Log::Warning("Cross Prom: picture not downloaded: " + item.imageUrl +
                                 (response.error.empty() ? "" : " (" + response.error + ")"));
        }
        me.DownloadImage(index + 1);
    });
}

// Keeps one item per store link. The same link with the same picture changes nothing, the same
// link with another picture moves to the end as the newest, and an unknown link is appended.
void CrossPromoManager::AddItem(const CrossLocalItem& item) {
    auto& items = record_.items;
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].url != item.url) continue;
        if (items[i].imageUrl == item.imageUrl) return;
        // The replaced picture's file stays on disk. Unless another item shows it, it has no place
        // in the record and goes first at the next trimming.
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        items.push_back(item);
        Save();
        return;
    }
    items.push_back(item);
    // Titles of older configurations give way first.
    if (items.size() > kMaxItems) items.erase(items.begin(), items.end() - kMaxItems);
    Save();
}

void CrossPromoManager::Refuse(const std::string& imageUrl) {
    ForgetPicture(ImagePath(imageUrl));
    Save();
}

// Removes the file together with each item that shows it, as several titles may share one address.
// The record is changed in memory only; callers save it afterwards.
void CrossPromoManager::ForgetPicture(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    auto& items = record_.items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const CrossLocalItem& item) { return ImagePath(item.imageUrl) == path; }),
                items.end());
}

void CrossPromoManager::TrimCache(const std::string& keep) {
    // Oldest first: a picture no item shows, then by its first item's place in the record
    // (items are appended as they are downloaded), then by the file's time.
    struct Picture {
        long place;
        std::filesystem::file_time_type time;
        std::string path;
        uint64_t bytes;
    };
    auto placeOf = [this](const std::string& path) {
        for (size_t i = 0; i < record_.items.size(); ++i)
            if (ImagePath(record_.items[i].imageUrl) == path) return static_cast<long>(i);
        // Below every real index, so unused pictures sort ahead of the picture of item 0.
        return -1L;
    };
    std::vector<Picture> pictures;
    uint64_t total = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::CacheDir(), error)) {
        if (!entry.is_regular_file(error) || !IsPictureName(entry.path().filename().string())) continue;
        const uint64_t bytes = entry.file_size(error);
        const std::string path = entry.path().string();
        pictures.push_back({placeOf(path), entry.last_write_time(error), path, bytes});
        total += bytes;
    }
    if (total <= kMaxCacheBytes) return;
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
        // Two pictures can share a place only at -1, so time and path matter just among the unused
        // ones.
        return std::tie(a.place, a.time, a.path) < std::tie(b.place, b.time, b.path);
    });
    // With 35 MiB cached and the oldest files 2 and 4 MiB, the first leaves 33, still above 32,
    // and the second leaves 29, which ends the loop. Places were taken before the loop, so items
    // erased on the way do not disturb the order.
    for (const Picture& p : pictures) {
        if (total <= kMaxCacheBytes) break;
        if (p.path == keep) continue;
        engine::Log::Info("Cross Prom: the cache is full, dropping " + p.path);
        ForgetPicture(p.path);
        total -= p.bytes;
    }
    Save();
}

void CrossPromoManager::Save() {
    engine::Log::Info("Cross Prom Cached Count:" + std::to_string(record_.items.size()));
    engine::KeyValueStore::Default().SetString(kStoreKey, CrossLocalCfgJson(record_));
}

std::optional<CrossLocalItem> CrossPromoManager::GetLoadedCrossItem() const {
    std::vector<const CrossLocalItem*> present;
    for (const CrossLocalItem& item : record_.items) {
        // loaded comes from the record and the disk is not looked at; CrossProm copes with a file
        // that has vanished since.
        if (item.loaded) present.push_back(&item);
    }
    if (present.empty()) return std::nullopt;
    // Relies on Range leaving out its upper bound: three items need an index from 0 to 2.
    return *present[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(present.size())))];
}

std::string CrossPromoManager::GetRandomShareUrl() const {
    if (record_.urls.empty()) return {};
    return record_
        .urls[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(record_.urls.size())))];
}

}  // namespace vorbel
