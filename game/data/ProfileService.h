#pragma once
// The profile port as the stored profile and the skin tables answer it.
#include "game/core/ports/ProfilePort.h"

namespace vorbel {

class ProfileService final : public ProfilePort {
public:
    int PlayerLevel() override;
    bool IsItemUse(ItemType item, bool isChallenge, int levelId) override;
    void SetItemUse(ItemType item, bool isChallenge, int levelId, bool inUse) override;
    int CurrentSkinId(ItemType kind) override;
    engine::Color SkinColor(ItemType kind) override;
    engine::Color SkinTailColor(ItemType kind) override;
    std::string SkinImage(ItemType kind) override;
    bool Rated() override;
    bool DarkMode() override;
    void SetClickedSkin() override;

    // The one instance the program installs.
    static ProfileService& Get();
};

}  // namespace vorbel
