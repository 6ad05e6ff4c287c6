/*
 * Holds the player's profile in memory and keeps its stored copy up to date. InitData loads it
 * once from the key-value store, and the other methods reach it through P(), which loads it if
 * that has not happened yet. A change is made in memory first, then FlushToStorage writes the
 * whole profile, and for some changes an event follows, so listeners find the new state already in
 * place. The sign-in token takes its own path through the credential store. Rewards can go through
 * two steps, owed and then paid, so that one interrupted in between is paid at the next start.
 */
#include "game/data/PlayerMan.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameClock.h"
#include "game/core/TTEventDispatcher.h"
#include "game/data/Constant.h"
#include "game/data/PlayerInfoJson.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NoticeComponent.h"

namespace vorbel {

namespace {
std::string Shown(const std::optional<std::string>& s) {
    return s ? *s : "null";
}
}  // namespace

// InitData fills player on every path, so the dereference below holds even when the stored text is
// missing or unreadable.
PlayerInfo& PlayerMan::P() {
    if (!player) {
        engine::Log::Error("PlayerMan used before InitData; loading the profile now");
        InitData();
    }
    return *player;
}

void PlayerMan::Dispatch(const std::string& eventName) {
    TTEventDispatcher::Instance().DispatchEvent(eventName);
}

// --- loading and saving

void PlayerMan::InitData() {
    if (inited) return;
    // Set before loading, so a later call cannot read the old text over changes made since.
    inited = true;
    const std::string text = engine::KeyValueStore::Default().GetString(PLAYER_KEY, "");
    // Nothing is written for a new player here; the first change saves the profile.
    if (text.empty()) {
        player = PlayerInfo::CreateDefault();
        return;
    }
    std::string why;
    std::optional<PlayerInfo> read = ReadPlayerInfo(text, &why);
    if (!read) {
        // Keep the damaged text: it is only replaced by the first change.
        engine::Log::Error("PlayerMan: the stored profile is not readable (" + why +
                           "); playing with a new profile until the first change replaces it");
        player = PlayerInfo::CreateDefault();
        return;
    }
    player = std::move(*read);
    // Repairs come before anything uses the profile. They stay in memory until the next save.
    PlayerInfo::FixPlayer(*player);
    // A snapshot of what earlier runs left unpaid. PayOwedFromEarlierRun needs it to tell those
    // rewards from ones earned in this run, which may still be on their way to being paid.
    owedAtStart_ = player->owedMap;

    if (player->token) {
        // A token in the stored text moves to the credential store, and the text is
        // rewritten at once so the secret does not stay readable there. Until the store
        // takes it, it stays in the text: dropping it there would lose it.
        if (StoreToken()) {
            FlushToStorage();
        } else {
            tokenInText_ = true;
            engine::Log::Error(
                "PlayerMan: could not move the sign-in token to the credential store; it stays in the "
                "profile");
        }
    } else {
        // An empty string stands for no stored token, and player->token then stays unset.
        std::string token = engine::CredentialStore::Default().Get(TOKEN_KEY);
        if (!token.empty()) player->token = std::move(token);
    }
}

// Makes the credential store match the profile and tells whether it did. With no token the entry
// is erased; left there, InitData would pick it up again at the next start.
bool PlayerMan::StoreToken() {
    auto& credentials = engine::CredentialStore::Default();
    return player->token ? credentials.Set(TOKEN_KEY, *player->token) : credentials.Erase(TOKEN_KEY);
}

void PlayerMan::FlushToStorage() {
    if (!player) return;
    // While the token is in the text, each save first tries the store again. The flag has to drop
    // before WritePlayerInfo runs, so that the very same save already leaves the token out.
    if (tokenInText_ && StoreToken()) tokenInText_ = false;
    // The whole profile goes out each time, so a later successful save also carries the changes of
    // one that failed.
    if (engine::KeyValueStore::Default().SetString(PLAYER_KEY, WritePlayerInfo(*player, tokenInText_)))
        return;
    engine::Log::Error("PlayerMan: could not write the profile");
    TellStorageFull();
}

void PlayerMan::TellStorageFull() {
    // Said until the player has closed the notice once a run: a notice that another scene
    // took away unread comes back at the next failed save. Every save tries again, and the
    // first that succeeds keeps everything.
    if (toldStorageFull_ || storageNotice_) return;
    engine::Ref<engine::Node> self(node());
    // The callback runs when the player answers, possibly much later, so it checks self before it
    // touches a member through this. If no notice could be made, storageNotice_ stays unset and
    // the next failed save tries again.
    if (NoticeComponent* notice = NoticeComponent::CreateAndPopYes(kStorageFullNotice, [this, self] {
            if (self) toldStorageFull_ = true;
        })) {
        storageNotice_ = engine::Ref<engine::Node>(notice->node());
        DialogManager::Instance().KeepOnTop(notice->node());
    }
}

// --- identity

std::string PlayerMan::GetPlayerName() {
    const auto& name = P().playerName;
    // An empty name counts as none: with id 42 the result is "User_42".
    if (name && !name->empty()) return *name;
    return "User_" + std::to_string(P().playerId);
}

bool PlayerMan::HasPlayerName() {
    return P().playerName && !P().playerName->empty();
}

int32_t PlayerMan::GetPlayerId() {
    return P().playerId;
}

void PlayerMan::UpdatePlayerId(int32_t id) {
    P().playerId = id;
    FlushToStorage();
}

// Replaces all four fields together. An argument without a value clears its field, and clearing
// the token also erases it from the credential store.
void PlayerMan::UpdatePlayerName(std::optional<std::string> playerName, std::optional<std::string> email,
                                 std::optional<std::string> fbId, std::optional<std::string> token) {
    PlayerInfo& p = P();
    p.playerName = std::move(playerName);
    p.playerEmail = std::move(email);
    p.token = std::move(token);
    p.fbId = std::move(fbId);
    // While the token lives in the text, the save below tries the store and keeps the
    // new token in the text meanwhile. A store that cannot take it now puts it there too:
    // dropped from both, the sign-in would be lost.
    if (!tokenInText_ && !StoreToken()) {
        tokenInText_ = true;
        engine::Log::Error(
            "PlayerMan: could not update the sign-in token in the credential store; it stays in the profile");
    }
    engine::Log::Debug("UpdatePlayerName: playerName:" + Shown(p.playerName) +
                       " email:" + Shown(p.playerEmail) + " fbId:" + Shown(p.fbId));
    FlushToStorage();
}

void PlayerMan::UpdatePlayerNameOnly(std::optional<std::string> playerName) {
    P().playerName = std::move(playerName);
    FlushToStorage();
}

void PlayerMan::ClaimBindFBReward() {
    P().clamedBindFBReward = true;
    FlushToStorage();
}

// --- progress and counters

int32_t PlayerMan::GetLevel() {
    return P().level;
}

void PlayerMan::SetLevel(int32_t level) {
    // Progress only goes up here: replaying an earlier level changes nothing and saves nothing.
    // ForceSetLevel is the way to lower it.
    if (level <= P().level) return;
    P().level = level;
    FlushToStorage();
}

// Keep the level at 1 or more: the profile reader refuses less, and the next start would fall back
// to level 1.
void PlayerMan::ForceSetLevel(int32_t level) {
    P().level = level;
    FlushToStorage();
}

void PlayerMan::UpdateLevelCount(int32_t level) {
    // A level without an entry starts from 0, so its first count is 1.
    ++P().levelCountMap[level];
    FlushToStorage();
}

int32_t PlayerMan::GetLevelCount(int32_t level) {
    // Looks up with find, because operator[] would add an entry to the profile merely by asking.
    auto it = P().levelCountMap.find(level);
    return it == P().levelCountMap.end() ? 0 : it->second;
}

void PlayerMan::AddInterstitialAdCount() {
    ++P().interstitialAdCount;
    FlushToStorage();
}

void PlayerMan::AddRewardedAdCount() {
    ++P().rewardedAdCount;
    FlushToStorage();
}

int64_t PlayerMan::GetRegisterDay() {
    // Counts spans of kDayMs from the moment of creation, not calendar days. Half a span gives 0 +
    // 1 = 1, and two and a half give 2 + 1 = 3.
    return (GameClock::NowMs() - P().createDt) / kDayMs + 1;
}

int32_t PlayerMan::CurrentDay() {
    // A day number on the game clock that changes around midnight, unlike GetRegisterDay, which
    // turns at the hour the profile was created.
    return GameClock::DayByTs(GameClock::NowMs());
}

void PlayerMan::SetLastWheelTime(int32_t wheelTime) {
    P().lastWheelTime = wheelTime;
    FlushToStorage();
}

int32_t PlayerMan::GetLastWheelTime() {
    return P().lastWheelTime;
}

void PlayerMan::SetSkinGuided() {
    P().skinGuided = true;
    FlushToStorage();
}

void PlayerMan::SetRated() {
    P().rated = true;
    FlushToStorage();
}

bool PlayerMan::IsDarkMode() {
    return P().darkMode;
}

void PlayerMan::SetDarkMode(bool darkMode) {
    P().darkMode = darkMode;
    FlushToStorage();
    // Sent after the save and even when the value is unchanged.
    Dispatch(Constant::UpdateDarkMode);
}

// Records the claim and its time only. ClaimDailyBonusDay does the same and also notes the reward
// as owed.
void PlayerMan::SetLastClaimDailyBonusId(int32_t id) {
    P().lastClaimDailyBonusId = id;
    P().lastClaimDailyBonusTime = GameClock::NowMs();
    FlushToStorage();
}

// --- diamonds

int32_t PlayerMan::GetDiamonds() {
    return P().diamonds;
}

void PlayerMan::AddDiamonds(int32_t diamonds, const std::string&, const std::string&, int32_t,
                            bool hasAudio) {
    // A negative amount takes diamonds away and stays silent.
    if (diamonds > 0 && hasAudio) {
        AudioPlayer::Instance().PlayEffectByKey("add_diamonds");
        AudioPlayer::Instance().VibrateShort();
    }
    P().diamonds += diamonds;
    FlushToStorage();
    // Carries the new balance and the change: 40 diamonds plus 10 gives 50 and 10. The object
    // lives on the stack, so listeners must not keep the pointer.
    DiamondsUpdate update(P().diamonds, diamonds);
    TTEventDispatcher::Instance().DispatchEvent(Constant::UpdateDiamonds, &update);
}

// --- rewards owed

namespace {
// Limits owing to what PayReward can hand out by count. Skins are owned by id and do not fit.
bool Owable(ItemType type) {
    return type == ItemType::DIAMOND || IsConsumableItem(type);
}
}  // namespace

int32_t PlayerMan::GetOwed(ItemType type) {
    auto it = P().owedMap.find(type);
    return it == P().owedMap.end() ? 0 : it->second;
}

// Notes the reward without touching the balance. A matching PayReward must follow; otherwise the
// amount waits for the next start.
void PlayerMan::OweReward(ItemType type, int32_t count) {
    if (!Owable(type) || count <= 0) return;
    P().owedMap[type] += count;
    FlushToStorage();
}

void PlayerMan::PayReward(ItemType type, int32_t count, bool hasAudio) {
    if (!Owable(type) || count <= 0) return;
    PlayerInfo& p = P();
    if (auto it = p.owedMap.find(type); it != p.owedMap.end()) {
        // Takes off no more than is owed: with 10 owed, paying 15 leaves 0 and still adds all 15.
        // An entry at 0 is erased, so the stored text drops the owed map once nothing is left.
        it->second -= std::min(it->second, count);
        if (it->second <= 0) p.owedMap.erase(it);
    }
    if (type == ItemType::DIAMOND) {
        AddDiamonds(count, "", "", 0, hasAudio);  // saves, with the owed count taken off
        return;
    }
    // AddItem makes the only save on this path, so the smaller debt and the larger item count are
    // stored together. Saving between the two could lose the reward or pay it twice.
    AddItem(type, count);
}

bool PlayerMan::PayOwedFromEarlierRun() {
    // Emptying the snapshot makes a second call in the same run pay nothing. The loop also needs
    // its own copy, since PayReward erases entries from owedMap.
    const std::map<ItemType, int32_t> owed = std::exchange(owedAtStart_, {});
    bool paid = false;
    for (const auto& [type, count] : owed) {
        // Pays the part from earlier runs that is still open. With 30 at the start and 50 more
        // owed since, min(30, 80) pays 30 and leaves 50; if 10 of the 30 were already paid,
        // min(30, 20) pays 20.
        const int32_t due = std::min(count, GetOwed(type));
        if (due <= 0) continue;
        PayReward(type, due);
        paid = true;
    }
    return paid;
}

// Stores the new level, the count and the owed diamonds in one save, so a run that ends right
// after cannot keep the win and lose the reward. The diamonds reach the balance only through
// PayReward.
void PlayerMan::WinLevel(int32_t levelId, int32_t reward) {
    PlayerInfo& p = P();
    // Winning level 7 opens level 8; winning level 3 again at level 8 leaves 8.
    p.level = std::max(p.level, levelId + 1);
    ++p.levelCountMap[levelId];
    if (reward > 0) p.owedMap[ItemType::DIAMOND] += reward;
    FlushToStorage();
}

void PlayerMan::ClaimDailyBonusDay(int32_t id, ItemType type, int32_t count) {
    PlayerInfo& p = P();
    p.lastClaimDailyBonusId = id;
    p.lastClaimDailyBonusTime = GameClock::NowMs();
    // For a type that cannot be owed, such as a skin, the day still counts as claimed but nothing
    // is noted to pay.
    if (Owable(type) && count > 0) p.owedMap[type] += count;
    FlushToStorage();
}

// --- items

int32_t PlayerMan::GetItemCount(ItemType type) {
    auto it = P().itemMap.find(type);
    return it == P().itemMap.end() ? 0 : it->second;
}

bool PlayerMan::UseItem(ItemType type) {
    // With none left there is no change, no save and no event. This test also keeps operator[]
    // below from creating an entry that would go to -1.
    if (GetItemCount(type) <= 0) return false;
    --P().itemMap[type];
    FlushToStorage();
    Dispatch(Constant::UpdateItem);
    return true;
}

void PlayerMan::AddItem(ItemType type, int32_t count) {
    P().itemMap[type] += count;
    FlushToStorage();
    Dispatch(Constant::UpdateItem);
}

void PlayerMan::SetItem(ItemType type, int32_t count) {
    P().itemMap[type] = count;
    FlushToStorage();
    Dispatch(Constant::UpdateItem);
}

void PlayerMan::SetItemUse(ItemType type, bool isChallenge, int32_t levelId, bool inUse) {
    if (!IsConsumableItem(type)) {
        engine::Log::Error("PlayerMan.SetItemUse: " + std::string(ItemTypeName(type)) + " is not an item");
        return;
    }
    // The challenge flag and the level are folded into one key, so IsItemUse must be asked with
    // the same pair.
    P().itemUseDict[type][ItemUseKey(isChallenge, levelId)] = inUse;
    FlushToStorage();
}

bool PlayerMan::IsItemUse(ItemType type, bool isChallenge, int32_t levelId) {
    auto kind = P().itemUseDict.find(type);
    if (kind == P().itemUseDict.end()) return false;
    auto it = kind->second.find(ItemUseKey(isChallenge, levelId));
    // A stored false and a missing entry read the same.
    return it != kind->second.end() && it->second;
}

// --- skins

bool PlayerMan::HasSkin(int32_t id, ItemType itemType) {
    auto kind = P().allSkinMap.find(itemType);
    if (kind == P().allSkinMap.end()) return false;
    auto it = kind->second.find(id);
    return it != kind->second.end() && it->second;
}

int32_t PlayerMan::GetCurrentSkinId(ItemType itemType) {
    auto it = P().currentSkinMap.find(itemType);
    return it == P().currentSkinMap.end() ? 0 : it->second;
}

void PlayerMan::SetCurrentSkinId(int32_t id, ItemType itemType, bool notify) {
    auto it = P().currentSkinMap.find(itemType);
    // Choosing the skin already in use does nothing, so no event is sent even when notify is true.
    if (it != P().currentSkinMap.end() && it->second == id) return;
    P().currentSkinMap[itemType] = id;
    FlushToStorage();
    if (notify) Dispatch(Constant::UpdateSkin);
}

void PlayerMan::SetClaimedSkin(int32_t id, ItemType itemType) {
    P().allSkinMap[itemType][id] = true;
    FlushToStorage();
}

void PlayerMan::RemoveClaimedSkin(int32_t id, ItemType itemType) {
    // Stores false instead of erasing the entry; HasSkin treats both alike. FixPlayer gives the
    // default skins back at the next load.
    P().allSkinMap[itemType][id] = false;
    FlushToStorage();
}

void PlayerMan::SetSkinTime(ItemType itemType, int32_t skinId) {
    // Stores the end of the trial, not its start. A second call starts the span again from now
    // instead of adding to what is left.
    P().skinTimeMap[itemType][skinId] = GameClock::NowMs() + kExperienceSkinMs;
    FlushToStorage();
}

int64_t PlayerMan::GetSkinTime(ItemType itemType, int32_t skinId) {
    // operator[] may add an empty inner map for the type. It holds no times, so the answer is
    // still 0.
    const auto& times = P().skinTimeMap[itemType];
    auto it = times.find(skinId);
    return it == times.end() ? 0 : it->second;
}

bool PlayerMan::IsExperienceSkin(ItemType itemType, int32_t skinId) {
    const auto& times = P().skinTimeMap[itemType];
    auto it = times.find(skinId);
    // At the exact end time the trial is over: with an end of 5000, the clock at 4999 gives true
    // and at 5000 false.
    return it != times.end() && it->second - GameClock::NowMs() > 0;
}

void PlayerMan::ClearExperienceSkin(ItemType itemType, int32_t skinId) {
    P().skinTimeMap[itemType].erase(skinId);
    // Saves the erased time together with the lost ownership. The current skin is not changed
    // here, even if it is this one.
    RemoveClaimedSkin(skinId, itemType);
}

int32_t PlayerMan::GetRandomSkinCount(ItemType itemType) {
    // SKIN has its own counter; every other type shares the second one.
    return itemType == ItemType::SKIN ? P().randomSkinCount : P().randomSkin2Count;
}

void PlayerMan::AddRandomSkinCount() {
    ++P().randomSkinCount;
    FlushToStorage();
}

void PlayerMan::AddRandomSkinCount(ItemType itemType) {
    ++(itemType == ItemType::SKIN ? P().randomSkinCount : P().randomSkin2Count);
    FlushToStorage();
}

void PlayerMan::SetClickedSkin() {
    P().clickedSkin = true;
    FlushToStorage();
}

void PlayerMan::SetEggClickedSkin() {
    P().clickedEggSkin = true;
    FlushToStorage();
}

void PlayerMan::SetBalloonClickedSkin() {
    P().clickedBalloonSkin = true;
    FlushToStorage();
}

bool PlayerMan::IsClickedSkin() {
    return P().clickedSkin;
}
bool PlayerMan::IsEggClickedSkin() {
    return P().clickedEggSkin;
}
bool PlayerMan::IsBalloonClickedSkin() {
    return P().clickedBalloonSkin;
}

// --- keys

void PlayerMan::AddKeyCollectedLevel(int32_t level) {
    // Changes memory only. The entry reaches storage with the next method that saves, such as
    // AddCurrentKeyCount.
    P().keyCollectedMap[level] = true;
}

bool PlayerMan::IsKeyColledted(int32_t level) {
    auto it = P().keyCollectedMap.find(level);
    return it != P().keyCollectedMap.end() && it->second;
}

void PlayerMan::AddCurrentKeyCount() {
    ++P().currentKeyCount;
    FlushToStorage();
}

void PlayerMan::ReduceCurrentKeyCount() {
    --P().currentKeyCount;
    FlushToStorage();
}

void PlayerMan::SetCurrentKeyCount(int32_t count) {
    P().currentKeyCount = count;
    FlushToStorage();
}

// --- A/B groups

std::string PlayerMan::GetGroup(ABTestType type) {
    auto it = P().abTestGroup.find(type);
    // Players without a group are treated as group "a". GetRealGroup returns an empty string
    // instead, for callers that must tell the two apart.
    return it == P().abTestGroup.end() ? "a" : it->second;
}

std::string PlayerMan::GetRealGroup(ABTestType type) {
    auto it = P().abTestGroup.find(type);
    return it == P().abTestGroup.end() ? "" : it->second;
}

void PlayerMan::SetGroup(ABTestType type, const std::optional<std::string>& group) {
    // No group or an empty one leaves an earlier assignment in place.
    if (!group || group->empty()) return;
    P().abTestGroup[type] = *group;
    FlushToStorage();
}

// --- challenge levels

void PlayerMan::SetLiked(int32_t id) {
    P().likedMap[id] = true;
    FlushToStorage();
}

bool PlayerMan::IsLiked(int32_t id) {
    auto it = P().likedMap.find(id);
    return it != P().likedMap.end() && it->second;
}

void PlayerMan::SetPlayedChallenge(int32_t id) {
    // Keeps ids from being added twice and spares a save. The list stays in the order of first
    // play.
    if (IsPlayedChallenge(id)) return;
    P().playedChallengeList.push_back(id);
    FlushToStorage();
}

bool PlayerMan::IsPlayedChallenge(int32_t id) {
    const auto& list = P().playedChallengeList;
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace vorbel
