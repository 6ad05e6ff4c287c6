#pragma once
// The graphics quality preset, 0 (lowest) to 5 (highest). The game picks one at start-up
// from the device's memory. Nothing draws differently by it yet: it is where drawing
// code that can do less on small devices will look.
namespace engine {

class QualitySettings {
public:
    static constexpr int kLowest = 0;
    static constexpr int kHighest = 5;

    static int GetQualityLevel();
    // Takes effect at once; values outside the presets are clamped to them.
    static void SetQualityLevel(int level);
};

}  // namespace engine
