/*
 * Fills an ad's countdown panel from the ad's state and turns button presses into callbacks. Show
 * picks the texts by the ad's kind and clears the cached second, so the Refresh it ends with sets
 * the label and both buttons for the new ad. Later Refresh calls touch them only when the
 * rounded-up second changes. Template pointers and callbacks may be unset; each use is guarded.
 */
#include "app/AdOverlayView.h"

#include <cmath>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel::app {

void AdOverlayView::Show(const DesktopAd& ad) {
    bool video = ad.kind == DesktopAd::Kind::RewardVideo;
    if (lblTitle) lblTitle->SetKey(video ? "ad_video_title" : "ad_title");
    if (lblInfo) lblInfo->SetKey(video ? "ad_video_info" : "ad_info");
    shownSeconds_ = -1;
    Refresh(ad);
}

void AdOverlayView::Refresh(const DesktopAd& ad) {
    // Text only changes once a second, so the label is rebuilt only then.
    int seconds = static_cast<int>(std::ceil(ad.secondsLeft));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        // Rounded up, 4.2 seconds left reads "5" and 0.3 reads "1", so "0" appears only when no
        // time remains.
        if (lblCountdown) lblCountdown->SetText(std::to_string(seconds));
        bool done = ad.CanClose();
        if (btnSkip) btnSkip->SetActive(!done && ad.kind == DesktopAd::Kind::RewardVideo);
        if (btnClose) btnClose->SetActive(done);
    }
    // Set on every call so the bar moves between seconds: 4 of 10 seconds left fills 0.6. A
    // duration of zero or less shows a full bar and avoids the division.
    if (imgProgress) imgProgress->SetFillAmount(ad.duration > 0 ? 1 - ad.secondsLeft / ad.duration : 1);
}

void AdOverlayView::SkipClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (onSkip) onSkip();
}

void AdOverlayView::CloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (onClose) onClose();
}

void RegisterAdOverlayComponents() {
    engine::ComponentRegistry::Get()
        .Register<AdOverlayView>("AdOverlayView")
        .Field("lblTitle", &AdOverlayView::lblTitle)
        .Field("lblInfo", &AdOverlayView::lblInfo)
        .Field("lblCountdown", &AdOverlayView::lblCountdown)
        .Field("imgProgress", &AdOverlayView::imgProgress)
        .Field("btnSkip", &AdOverlayView::btnSkip)
        .Field("btnClose", &AdOverlayView::btnClose)
        .Handler("SkipClicked", &AdOverlayView::SkipClicked)
        .Handler("CloseClicked", &AdOverlayView::CloseClicked);
}

}  // namespace vorbel::app
