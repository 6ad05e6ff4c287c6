#pragma once
// The revive countdown: four seconds to continue for a rewarded video ("revive"); the
// dialog closes by itself when the time is up. The caller learns whether the player
// revived.
#include <functional>

#include "game/shell/Dialog.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vorbel {

class ReviveComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/ChallengeRevive";

    static ReviveComponent* CreateAndPop(std::function<void(bool revived)> reviveCallback);
    void InitWith(std::function<void(bool revived)> reviveCallback);

    void Update(float dt) override;
    // With a video ready: the countdown stops and the video is asked for.
    void ContinueClicked();
    void CloseClicked();
    // Closes through the dialog stack, then runs reviveCallback(revived).
    void Close() override;
    // The back key closes it the same way, so the caller always hears the answer.
    void OnBack() override { Close(); }

    // Template fields, in order.
    engine::Text* countDownText = nullptr;
    engine::Image* progress = nullptr;
    std::function<void(bool)> reviveCallback;
    bool revived = false;
    float time = 4;
    float startTime = 4;
    bool stopped = false;

private:
    void ShowTime();
    int shownSeconds_ = -1;
};

}  // namespace vorbel
