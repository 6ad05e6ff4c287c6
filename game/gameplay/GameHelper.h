#pragma once
// The one way level objects reach the live shot loop (ShotLoop::Live). Display nodes
// (visible ball, trail, success effect) come from the loop's description when its host
// gave them, else from those a host scene (the editor, the review play scene) has
// published here.
#include <functional>

#include "engine/core/Math.h"
#include "game/core/NodeSingleton.h"

namespace vorbel {

class GameHelper : public NodeSingleton<GameHelper> {
public:
    bool IsShooted();
    void OnMeetObstacle(engine::Vec2 worldPos);
    void OnDestroyBalloon(engine::Node* balloon);
    void OnGameFailed(engine::Node* ball);
    void OnGameSuccess();
    float GetSprintMulti();
    float GetChangeSpeedMulti();
    void ShowHint();
    void UseRemember();
    void UseMagnet();
    void UseShield();
    int GetLevelId();

    engine::Node* GetPlayer();
    engine::Node* GetTrail();
    engine::Node* GetSuccessEffect();

    // Display nodes of the host scenes that are not the play scene (editor first, then
    // the moderation play scene); each scene sets its entry while it lives.
    struct DisplayHost {
        std::function<engine::Node*()> player;
        std::function<engine::Node*()> trail;
        std::function<engine::Node*()> successEffect;
    };
    static DisplayHost& EditorHost();
    static DisplayHost& ReviewHost();
};

}  // namespace vorbel
