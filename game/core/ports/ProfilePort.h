#pragma once
// The player profile as gameplay sees it: the player's level, the items in use on a
// level, the current skins and their look, and the display switches. Not installed,
// it answers as a new player's profile with the default skins and keeps nothing.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "game/core/ItemType.h"
#include "game/core/Service.h"

namespace vorbel {

class ProfilePort {
public:
    virtual ~ProfilePort() = default;
    virtual int PlayerLevel() = 0;
    virtual bool IsItemUse(ItemType item, bool isChallenge, int levelId) = 0;
    virtual void SetItemUse(ItemType item, bool isChallenge, int levelId, bool inUse) = 0;
    virtual int CurrentSkinId(ItemType kind) = 0;
    // The current skin's colour, tail colour and sprite name.
    virtual engine::Color SkinColor(ItemType kind) = 0;
    virtual engine::Color SkinTailColor(ItemType kind) = 0;
    virtual std::string SkinImage(ItemType kind) = 0;
    virtual bool Rated() = 0;
    virtual bool DarkMode() = 0;
    virtual void SetClickedSkin() = 0;

    static ProfilePort& NotAvailable();
};

inline ProfilePort& Profile() {
    return Service<ProfilePort>::Get();
}

}  // namespace vorbel
