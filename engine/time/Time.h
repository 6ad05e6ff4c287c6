#pragma once
// Frame and physics time. Scaled values stand still while timeScale is 0.

namespace engine {

// One physics step is 1/60 s: one step per frame at the 60 Hz display rate, so motion is
// smooth without interpolation and the simulation is the same headless and in the window.
constexpr float kFixedStep = 1.0f / 60.0f;

struct Time {
    float deltaTime = 0;          // scaled frame time of the current frame
    float unscaledDeltaTime = 0;  // real frame time
    float timeScale = 1;
    double time = 0;  // scaled time since start
    double unscaledTime = 0;
    double fixedTime = 0;  // physics time since start
    float fixedDeltaTime = kFixedStep;
    long long frameCount = 0;
    int maxStepsPerFrame = 8;  // a long stall is not caught up in one go
};

}  // namespace engine
