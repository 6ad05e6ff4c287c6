#pragma once
// The titles of the catalogue this game is one of. Only Vorbel is part of this build; the
// others are sibling titles whose assets and scenes live elsewhere.
#include <cstdint>
#include <string>

namespace vorbel {

enum class AppName : int32_t {
    None = -1,
    PebbleRally = 0,
    KiteHarbor = 1,
    MossMaze = 2,
    CloudPier = 3,
    ZipLine = 4,
    Vorbel = 5,
    OrbitGarden = 6,
    TiltTower = 7,
    HoneyDrop = 8,
    PaperFerry = 9,
    LanternSwing = 10,
    BrickBay = 11,
    FrostFork = 12,
    SandSpire = 13,
    ReefRun = 14,
    CometCove = 15,
    TinyTrain = 16,
    GlassGrove = 17,
    StoneSong = 18,
    WindWheel = 19,
};

inline constexpr int kAppCount = 20;

// The title's prefix ("Vorbel"); "" for None and numbers outside the catalogue.
const std::string& AppPrefix(AppName name);

}  // namespace vorbel
