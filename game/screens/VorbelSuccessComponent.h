#pragma once
// The win dialog in its simple form: "Level complete", the level reward for a level won
// for the first time, and one "Next" button that pays that reward plainly and moves on.
// The video-multiplied claim with its moving indicator, the free-skin and key-box
// follow-ups and the challenge votes are not built yet; CreateAndPop already takes the
// arguments the full dialog needs.
#include <cstdint>
#include <functional>

#include "game/shell/Dialog.h"

namespace engine {
class Text;
}

namespace vorbel {

class VorbelSuccessComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/SuccessView";

    static VorbelSuccessComponent* CreateAndPop(int levelId, bool hasReward, bool isChallenge, int count,
                                                std::function<void()> c);
    void InitWith(int id, bool reward, bool isChallenge, int count, std::function<void()> c);

    // Pays awardCount when hasReward (once, however often it is tapped), then moves on.
    void OnNextClicked();
    // Back leaves the way "Next" does, so the player is never left in a finished level.
    void OnBack() override { OnNextClicked(); }
    // Runs callback (which loads the next scene), then closes.
    void CloseAndEnterNext();

    // Template fields.
    engine::Text* lblReward = nullptr;
    engine::Node* ndReward = nullptr;  // the reward row, shown only with a reward
    std::function<void()> callback;
    bool isClaiming = false;
    int32_t awardCount = 0;
    int32_t levelId = 0;
    bool hasReward = false;
};

}  // namespace vorbel
