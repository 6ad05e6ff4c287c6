/*
 * Decides once, at start, whether the banner is visible. The checks run in order: promotion open,
 * level reached, an item on record, its picture readable and decodable; the first that fails hides
 * the node and leaves shownItem empty. A press acts on shownItem alone, so a hidden banner opens
 * and reports nothing.
 */
#include "game/platform/CrossProm.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/AnimatedImage.h"
#include "engine/scene/Node.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/core/ports/HostPort.h"
#include "game/data/PlayerMan.h"
#include "game/platform/CrossPromoManager.h"

namespace vorbel {

void CrossProm::Hide() {
    shownItem.reset();
    if (animImage) animImage->Clear();
    node()->SetActive(false);
}

void CrossProm::Start() {
    CrossPromoManager& cross = CrossPromoManager::Instance();
    cfg = cross.GetCrossCfg();
    if (!cfg.open) {
        engine::Log::Info("Cross Prom UI Closed");
        Hide();
        return;
    }
    const int level = PlayerMan::Instance().GetLevel();
    if (level < cfg.level) {
        engine::Log::Info("Cross Prom UI Closed: level limit:" + std::to_string(cfg.level));
        Hide();
        return;
    }
    std::optional<CrossLocalItem> item = cross.GetLoadedCrossItem();
    if (!item) {
        engine::Log::Info("Cross Prom UI No Items");
        Hide();
        return;
    }
    engine::Log::Info("Cross Prom UI Random Item:" + item->name);
    std::string why;
    // why doubles as the failure flag: any text in it after this chain hides the banner.
    if (!animImage) {
        why = "the banner has no picture view";
    } else if (auto bytes = engine::Paths::ReadFile(CrossPromoManager::ImagePath(item->imageUrl)); !bytes) {
        why = "cannot read the picture of " + item->name;
    } else if (!animImage->Load(*bytes, why)) {
        why = item->name + ": " + why;
        // Only a picture that fails to decode is refused; one whose file could not be read keeps
        // its item in the record.
        cross.Refuse(item->imageUrl);  // never decoded again
    }
    if (!why.empty()) {
        engine::Log::Error("Cross Prom UI Error:" + why);
        Hide();
        return;
    }
    // item has been moved from after this, so the lines below read shownItem.
    shownItem = std::move(item);
    node()->SetActive(true);
    Analytics().TrackEvent("CrossShowed", {}, false);
    engine::Log::Info("Cross Prom UI Showed:" + shownItem->name + ", Url:" + shownItem->imageUrl);
}

void CrossProm::OnAdsClicked() {
    if (!shownItem || !shownItem->loaded) return;
    if (!Host().OpenUrl(shownItem->url)) engine::Log::Warning("Cross Prom: store page not opened");
    Analytics().TrackEvent("CrossClicked", {}, false);
}

}  // namespace vorbel
