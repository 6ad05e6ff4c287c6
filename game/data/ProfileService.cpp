/*
 * Answers the profile port by forwarding to PlayerMan and, for skin looks, by looking up the
 * current skin id in ConfigMan. It holds no state of its own, so each call reflects the profile as
 * it is at that moment.
 */
#include "game/data/ProfileService.h"

#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"

namespace vorbel {

namespace {

// Reads members that have no getter in PlayerMan. It loads the profile first if needed, without
// the error that PlayerMan logs for early use.
PlayerInfo& Stored() {
    PlayerMan& pm = PlayerMan::Instance();
    if (!pm.player) pm.InitData();
    return *pm.player;
}

// May be null when the tables give no such skin; the callers then fall back to white or an empty
// image name.
const SkinConfig* CurrentSkin(ItemType kind) {
    return ConfigMan::Instance().GetSkinConfig(PlayerMan::Instance().GetCurrentSkinId(kind), kind);
}

}  // namespace

int ProfileService::PlayerLevel() {
    return PlayerMan::Instance().GetLevel();
}
bool ProfileService::IsItemUse(ItemType item, bool isChallenge, int levelId) {
    return PlayerMan::Instance().IsItemUse(item, isChallenge, levelId);
}
void ProfileService::SetItemUse(ItemType item, bool isChallenge, int levelId, bool inUse) {
    PlayerMan::Instance().SetItemUse(item, isChallenge, levelId, inUse);
}
int ProfileService::CurrentSkinId(ItemType kind) {
    return PlayerMan::Instance().GetCurrentSkinId(kind);
}
engine::Color ProfileService::SkinColor(ItemType kind) {
    const SkinConfig* s = CurrentSkin(kind);
    return s ? s->GetColor() : engine::Color::White();
}
engine::Color ProfileService::SkinTailColor(ItemType kind) {
    const SkinConfig* s = CurrentSkin(kind);
    return s ? s->GetTailColor() : engine::Color::White();
}
std::string ProfileService::SkinImage(ItemType kind) {
    const SkinConfig* s = CurrentSkin(kind);
    return s ? s->image : std::string();
}
bool ProfileService::Rated() {
    return Stored().rated;
}
bool ProfileService::DarkMode() {
    return Stored().darkMode;
}
void ProfileService::SetClickedSkin() {
    PlayerMan::Instance().SetClickedSkin();
}

ProfileService& ProfileService::Get() {
    // Built on the first call and shared by later ones.
    static ProfileService service;
    return service;
}

}  // namespace vorbel
