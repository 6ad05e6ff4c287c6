#pragma once
// The moderators' tools screen "ReviewToolsScene": three maintenance requests to the
// level service (recompute the win and like rates, clear every recommendation).
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {
class Text;
}

namespace vorbel {

class ReviewToolsScene : public engine::Component {
public:
    engine::Node* ndNoKey = nullptr;    // shown when no moderator key is set
    engine::Text* lblStatus = nullptr;  // the last request sent (optional)

    void OnFixWinRate();
    void OnFixLikeRate();
    void OnCancelRecommend();

    void Start() override;
    void OnDestroy() override;

private:
    // False, with the notice, without a moderator key.
    bool Ready();
    void Sent(const char* what);
};

}  // namespace vorbel
