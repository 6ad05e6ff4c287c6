/*
 * Holds the rules between levels: it records wins, losses and skips, picks the next scene, makes
 * follow-up offers, draws random rewards and applies remote test groups. Play reports a result
 * first, which updates the counters and the player's saved progress; EnterNextLevel and the offers
 * then decide from those. Failures feed ShowItemPop, and wins feed ShowRate. Dialogs, ads,
 * challenges, analytics and the server are reached through ports, and lasting state is kept by
 * PlayerMan. A separate part sends edited level data to a server.
 */
#include "game/progression/GameMan.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localization.h"
#include "game/core/AppConstant.h"
#include "game/core/GameClock.h"
#include "game/core/ports/AdsPort.h"
#include "game/core/ports/ChallengePort.h"
#include "game/core/ports/DialogPort.h"
#include "game/core/ports/HostPort.h"
#include "game/core/ports/LevelServicePort.h"
#include "game/core/ports/RemoteConfigPort.h"
#include "game/data/ConfigJson.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"

namespace vorbel {

namespace {

engine::Random& Rng() {
    return engine::Random::Global();
}

// One day plus 999 ms.
constexpr int64_t kDailyBonusWaitMs = 86'400'999;  // a claim is due once this has passed

}  // namespace

// --- helpers

void GameMan::Track(const std::string& name, const EventParams& params, bool ignorePrefix) {
    Analytics().TrackEvent(name, params, ignorePrefix);
}

void GameMan::Notice(const std::string& text, std::function<void()> onOk) {
    // Without a notice the player is not kept waiting for an OK that cannot come.
    if (Dialogs().ShowNotice(text, onOk)) return;
    engine::Log::Info("GameMan notice not shown: " + text);
    if (onOk) onOk();
}

void GameMan::LoadScene(const std::string& name) {
    engine::Engine::Get().scenes().LoadScene(name);
}

// Called when a level is left by winning or skipping. Clearing failCount also restarts the count
// that ShowItemPop uses for its offers.
void GameMan::ResetLevelHint() {
    failCount = 0;
    lastRememberPos = {0, 0, 0};
}

// --- results

void GameMan::GameWin() {
    if (!levelConfig) {
        engine::Log::Error("GameMan.GameWin without a level");
        return;
    }
    ResetLevelHint();
    ++resultCount;
    ++successCount;
    PlayerMan& pm = PlayerMan::Instance();
    // The reward is owed in the same save as the win: the win dialog pays it, or the next
    // start does if the game ends first.
    pm.WinLevel(levelConfig->id, Constant::LevelRewards);
    // Read back after WinLevel has updated the progress, so the current level follows what was
    // saved.
    currentLevel = pm.GetLevel();
    Track("LevelWin", {{"id", levelConfig->id}});
}

// Only moves currentLevel on by one; saved progress, rewards and the win counters stay as they
// are.
void GameMan::GameWinWithReplay() {
    ResetLevelHint();
    ++currentLevel;
}

// Leaves resultCount and successCount alone, so challenge wins do not bring ShowRate closer. The
// win is recorded before EnterNextChallenge moves on to the next level.
void GameMan::GameWinWithChallenge(const ServerLevelConfig& c) {
    Track("ChallengeLevelWin", {{"id", c._id}});
    LevelService().AddLevelWinCount(c._id);
    PlayerMan::Instance().SetPlayedChallenge(c._id);
    ResetLevelHint();
    Challenge().EnterNextChallenge();
}

// c is the challenge level lost, or null for a built-in level. The counters go up before the level
// is checked, and a challenge loss does not touch the built-in level's count.
void GameMan::GameOver(const ServerLevelConfig* c) {
    ++resultCount;
    ++failCount;
    if (c) {
        Track("ChallengeLevelLost", {{"id", c->_id}});
        return;
    }
    if (!levelConfig) {
        engine::Log::Error("GameMan.GameOver without a level");
        return;
    }
    PlayerMan::Instance().UpdateLevelCount(levelConfig->id);
    Track("LevelLost", {{"id", levelConfig->id}});
}

// Restarting counts as a failure towards the item offers but not as a result.
void GameMan::OnRefresh() {
    ++failCount;
    if (!IsChallenge() && levelConfig) Track("LevelRefresh", {{"id", levelConfig->id}});
}

void GameMan::SkipLevel() {
    ResetLevelHint();
    if (IsChallenge()) {
        Challenge().EnterNextChallenge();
    } else if (levelConfig) {
        Track("SkipLevel", {{"id", levelConfig->id}});
        PlayerMan::Instance().SetLevel(levelConfig->id + 1);
        // Skipping a replayed level returns to the player's frontier.
        currentLevel = PlayerMan::Instance().GetLevel();
    }
    EnterNextLevel();
}

void GameMan::EnterNextLevel() {
    // A challenge level's id is the server's and says nothing about the built-in levels.
    // After the last level of a challenge list the lobby comes next, not a play scene
    // without a level.
    if (IsChallenge() && !Challenge().CurrentChallenge() && Challenge().OpenLobby()) return;
    // levelConfig is still the level just finished, so an id equal to the highest one means no
    // built-in level is left. In all other cases the play scene is loaded.
    if (IsChallenge() || !levelConfig || levelConfig->id != ConfigMan::Instance().GetMaxLevel()) {
        LoadScene(AppConstant::ScenePrefix + "GameScene");
        return;
    }
    Notice(engine::Localization::Get().Text("all_completed"), [this] {
        if (!Challenge().OpenLobby()) LoadScene(AppConstant::ScenePrefix + "LevelScene");
    });
}

void GameMan::OnGameHide() {
    engine::Log::Debug("GameMan OnGameHide");
    // Stays empty when no level is loaded, and then no event is sent.
    std::optional<int32_t> id;
    std::string name;
    if (IsChallenge()) {
        id = Challenge().CurrentChallengeLevelId();
        name = "LeaveLevelChallenge";
    } else {
        if (levelConfig) id = levelConfig->id;
        name = "LeaveLevelNormal";
    }
    if (!id) return;
    Track(name, {{"level", *id}}, true);
}

// --- follow-up offers

bool GameMan::ShowItemPop(int32_t id, bool isChallenge, bool hasThorn,
                          std::function<void(bool used, ItemType item)> useCallback) {
    const int32_t key = PlayerMan::ItemUseKey(isChallenge, id);
    auto shown = itemShowCount.find(key);
    // The stored count starts at 1 and grows with each offer made, so 3 means two offers were
    // made.
    if (shown != itemShowCount.end() && shown->second >= 3) return false;
    // Offers come at 10, 20, 30 failures. Zero is excluded separately because 0 % 10 is 0 as well.
    if (failCount <= 0 || failCount % 10 != 0) return false;

    // Alternates: after any other item comes REMEMBER, and after REMEMBER comes SHIELD on levels
    // with thorns, else MAGNET.
    const ItemType item = lastItemType == ItemType::REMEMBER
                              ? (hasThorn ? ItemType::SHIELD : ItemType::MAGNET)
                              : ItemType::REMEMBER;
    lastItemType = item;  // also when the offer is refused below
    if (PlayerMan::Instance().IsItemUse(item, IsChallenge(), id)) return false;
    const bool opened =
        Dialogs().ShowItemOffer(item, [this, useCallback = std::move(useCallback)](bool used) {
            if (useCallback) useCallback(used, lastItemType);
        });
    if (!opened) return false;  // the offer is not made and not counted
    // The first offer leaves 2 and the second 3: at most two offers per level and run.
    if (!itemShowCount.contains(key)) itemShowCount[key] = 1;
    ++itemShowCount[key];
    return true;
}

// Offered after each sixth level, and only when it was the newest one: after level 12 the player
// must be at 13, so replaying 12 later gives no offer. When this returns false before reaching the
// dialog, end is not run and the caller has to carry on itself.
bool GameMan::ShowNewSkin(int32_t levelId, std::function<void()> end) {
    if (levelId % 6 != 0 || PlayerMan::Instance().GetLevel() != levelId + 1) return false;
    SkinConfig* skin = GetRandomSkinCfg(ConfigMan::Instance().skinConfigs, ItemType::SKIN);
    if (!skin) return false;
    return Dialogs().ShowFreeSkin(skin->id, skin->itemType, std::move(end));
}

int64_t GameMan::GetDailyBonusLeftTimeSec() {
    PlayerMan& pm = PlayerMan::Instance();
    // Without a player a full day is reported, so no claim looks due.
    if (!pm.player) return Constant::DayInSeconds;
    const int64_t elapsed = GameClock::NowMs() - pm.player->lastClaimDailyBonusTime;
    if (elapsed > kDailyBonusWaitMs) return 0;
    // Whole seconds: 1,999 ms elapsed counts as 1 second.
    return Constant::DayInSeconds - elapsed / 1000;
}

// Group "b" has no daily bonus, and players below level 4 do not get it yet. Once the last claimed
// id reaches the highest configured one, nothing is left to claim.
bool GameMan::CanClaimDailyBonus() {
    PlayerMan& pm = PlayerMan::Instance();
    if (pm.GetGroup(ABTestType::DailyBonus) == "b" || pm.GetLevel() < 4) return false;
    const DailyBonusConfig* last = ConfigMan::Instance().GetMaxDailyBonus();
    if (!last) return false;
    return pm.player->lastClaimDailyBonusId < last->id && GetDailyBonusLeftTimeSec() <= 0;
}

void GameMan::PayRewardsOwed() {
    if (paidOwedRewards_) return;
    // Set before paying, so a second call in the same run does nothing.
    paidOwedRewards_ = true;
    if (PlayerMan::Instance().PayOwedFromEarlierRun())
        engine::Log::Info("GameMan: paid the rewards an earlier run owed");
}

void GameMan::CheckDailyBonus() {
    if (!CanClaimDailyBonus()) return;
    Dialogs().ShowDailyBonus();
}

void GameMan::ShowRate() {
    // Equality, not "at least": the request is made at the second win and not again at the third
    // or later.
    if (successCount == 2) Host().RequestReview();
}

// --- queries

bool GameMan::IsChallenge() {
    return Challenge().PlayingChallenge();
}

bool GameMan::IsAllLevelFinished() {
    // Winning the last level moves the player to one past it, so with 100 levels this becomes true
    // at level 101.
    return ConfigMan::Instance().GetMaxLevel() < PlayerMan::Instance().GetLevel();
}

int32_t GameMan::GetChallengeLevel() {
    // Any group other than "b" or "c", including none, gets 10.
    const std::string group = PlayerMan::Instance().GetGroup(ABTestType::UnlockChallenge2);
    if (group == "b") return 20;
    if (group == "c") return 30;
    return 10;
}

bool GameMan::ShowSkinReminder() {
    PlayerMan& pm = PlayerMan::Instance();
    // The reminder shows until all three skin pages have been clicked. After that it shows only
    // when a skin is still locked and the player can pay for a random one.
    if (!(pm.IsClickedSkin() && pm.IsBalloonClickedSkin() && pm.IsEggClickedSkin())) return true;
    ConfigMan& cm = ConfigMan::Instance();
    const bool allUnlocked = IsSkinAllUnlocked(cm.GetSkinConfigs(ItemType::SKIN), ItemType::SKIN) &&
                             IsSkinAllUnlocked(cm.GetSkinConfigs(ItemType::EGG_SKIN), ItemType::EGG_SKIN);
    const int cheapest =
        std::min(GetRandomUnlockDiamonds(ItemType::SKIN), GetRandomUnlockDiamonds(ItemType::EGG_SKIN));
    return !allUnlocked && pm.GetDiamonds() >= cheapest;
}

int32_t GameMan::GetRandomUnlockDiamonds(ItemType type) const {
    return type == ItemType::WALL_SKIN ? 1000 : Constant::RandomUnlockDiamonds;
}

engine::Color GameMan::GetWallColor() {
    const int32_t id = PlayerMan::Instance().GetCurrentSkinId(ItemType::EGG_SKIN);
    const SkinConfig* skin = ConfigMan::Instance().GetSkinConfig(id, ItemType::EGG_SKIN);
    // An id without a configuration falls back to the default colour.
    return skin ? skin->GetColor() : Constant::DefaultWallColor;
}

std::string GameMan::GetItemName(ItemType type) const {
    switch (type) {
        case ItemType::SKIN:
            return "Bird";
        case ItemType::EGG_SKIN:
            return "Egg";
        case ItemType::WALL_SKIN:
            return "Wall";
        default:
            return "None";
    }
}

// --- random draws

int32_t GameMan::DrawWeighted(const PossibilityRow* rows, size_t count) {
    if (count == 0) return 0;
    // The upper bound of Range is exclusive, so r is 0 to 99 and the weights act as percentages.
    // With weights 70 and 30, r = 69 picks the first row and r = 70 the second. The max + 1 makes
    // each row's max reachable.
    const int32_t r = Rng().Range(0, 100);
    int32_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += rows[i].weight;
        if (r < sum) return Rng().Range(rows[i].min, rows[i].max + 1);
    }
    // Reached when the weights add up to less than 100; the remainder goes to the first row. With
    // 60 and 30, r = 95 ends here.
    return Rng().Range(rows[0].min, rows[0].max + 1);
}

// Draws evenly among the skins not yet owned, leaving out those of type Reward; null when none
// remain. The result points into skinList, so it is valid only while that list is not resized.
SkinConfig* GameMan::GetRandomSkinCfg(std::vector<SkinConfig>& skinList, ItemType itemType) {
    std::vector<SkinConfig*> candidates;
    PlayerMan& pm = PlayerMan::Instance();
    for (SkinConfig& skin : skinList)
        if (!pm.HasSkin(skin.id, itemType) && skin.type != SkinRewardType::Reward)
            candidates.push_back(&skin);
    if (candidates.empty()) return nullptr;
    SkinConfig* chosen = candidates[static_cast<size_t>(Rng().Range(0, static_cast<int>(candidates.size())))];
    // Written into the configuration entry itself, so callers holding only the pointer know which
    // kind of skin it is.
    chosen->itemType = itemType;
    return chosen;
}

// Uses the same filter as GetRandomSkinCfg, so it is true exactly when that draw would find
// nothing. An empty list counts as unlocked.
bool GameMan::IsSkinAllUnlocked(const std::vector<SkinConfig>& skinList, ItemType itemType) {
    PlayerMan& pm = PlayerMan::Instance();
    for (const SkinConfig& skin : skinList)
        if (skin.type != SkinRewardType::Reward && !pm.HasSkin(skin.id, itemType)) return false;
    return true;
}

SkinConfig* GameMan::GetRandomBallAndWallSkinConfig() {
    ConfigMan& cm = ConfigMan::Instance();
    const int32_t r = Rng().Range(0, 100);
    // 0 to 50 are 51 of the 100 values, so the egg skins are tried first slightly more often. The
    // other kind is the fallback, and null means both are exhausted.
    if (r <= 50) {
        if (SkinConfig* s = GetRandomSkinCfg(cm.skin2Configs, ItemType::EGG_SKIN)) return s;
        return GetRandomSkinCfg(cm.skinConfigs, ItemType::SKIN);
    }
    if (SkinConfig* s = GetRandomSkinCfg(cm.skinConfigs, ItemType::SKIN)) return s;
    return GetRandomSkinCfg(cm.skin2Configs, ItemType::EGG_SKIN);
}

ItemType GameMan::GetRandomItemType() {
    return kConsumableItems[static_cast<size_t>(Rng().Range(0, 4))];
}

// Builds nine chests: a skin (or an item when no skin is left), an item, two with 5 to 9 diamonds
// and five with 1 to 4. The order matters, because RandomBox treats the first two places
// differently.
std::vector<BoxConfig> GameMan::GetBoxRewards() {
    std::vector<BoxConfig> boxes;
    if (SkinConfig* skin = GetRandomBallAndWallSkinConfig())
        boxes.push_back({1, skin->itemType, skin});
    else
        boxes.push_back({1, GetRandomItemType(), nullptr});
    boxes.push_back({1, GetRandomItemType(), nullptr});
    for (int i = 0; i < 2; ++i) boxes.push_back({Rng().Range(5, 10), ItemType::DIAMOND, nullptr});
    for (int i = 0; i < 5; ++i) boxes.push_back({Rng().Range(1, 5), ItemType::DIAMOND, nullptr});
    return boxes;
}

std::optional<BoxConfig> GameMan::RandomBox() {
    if (!boxConfigs || boxConfigs->empty()) {
        engine::Log::Error("GameMan.RandomBox: no chest left");
        return std::nullopt;
    }
    const int n = static_cast<int>(boxConfigs->size());
    int i = Rng().Range(0, n);
    if (unlockBoxCount <= 2) {
        // The first openings draw from index 2 up, which passes over the skin and the item. The
        // list must hold more than two chests here.
        i = Rng().Range(2, n);
    } else if (unlockBoxCount <= 5 && i == 0) {
        // Makes the first place rarer: landing on it is redrawn 80% of the time. With six chests
        // left its chance falls from 1/6 to 1/6 x (0.2 + 0.8/6), about 5.6%.
        if (Rng().Range(0, 100) < 80) i = Rng().Range(0, n);
    }
    // Copied before the erase, which would invalidate a reference into the list.
    BoxConfig box = (*boxConfigs)[static_cast<size_t>(i)];
    boxConfigs->erase(boxConfigs->begin() + i);
    return box;
}

// --- remote configuration

void GameMan::RegisterRemoteConfig() {
    // The callback is set first and the groups are then applied at once, so values that have
    // already arrived and values that come later are both used.
    RemoteConfig().OnReceived([this] { FlushGroup(); });
    FlushGroup();
}

void GameMan::FlushGroup() {
    if (RemoteConfig().Ready()) {
        PlayerMan& pm = PlayerMan::Instance();
        const std::pair<const char*, ABTestType> pairs[] = {{"unlock_c2", ABTestType::UnlockChallenge2},
                                                            {"daily", ABTestType::DailyBonus}};
        for (const auto& [key, test] : pairs) {
            std::optional<std::string> value = RemoteConfig().Value(key);
            // A missing or empty value leaves the group alone, and an unchanged one is not written
            // again.
            if (value && !value->empty() && *value != pm.GetRealGroup(test)) pm.SetGroup(test, value);
        }
    }
    // Runs even when the remote configuration is not ready.
    Ads().SetAdInterval(50);
}

// --- developer hint-line tool

std::string GameMan::GetPostUrl() const {
    // Groups "" and "a" share the plain name; group "b" gives "save_supply_area_b".
    if (editorGroup.empty() || editorGroup == "a") return "save_supply_area";
    return "save_supply_area_" + editorGroup;
}

std::string GameMan::UTF8String(const std::string& input) {
    // Invalid sequences (such as an encoded lone surrogate) become U+FFFD.
    static const std::string kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(input.size());
    const auto* s = reinterpret_cast<const unsigned char*>(input.data());
    const size_t n = input.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        // The lead byte gives the length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4. A
        // continuation byte in this place, or 0xF8 and above, gives 0 and is invalid.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the text is refused here, which also keeps the loop
        // below from reading past the end.
        bool ok = len > 0 && i + len <= n;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (ok) {
            // Overlong forms spell a character with more bytes than it needs: C0 AF decodes to
            // 0x2F, which fits in one byte, so it is refused.
            const bool overlong =
                (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
            ok = !overlong && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (ok) {
            out.append(input, i, len);
            i += len;
        } else {
            out += kReplacement;
            // Moves on by one byte only, so a valid character right after a bad byte is kept. An
            // encoded surrogate such as ED A0 80 becomes three replacement characters.
            ++i;
        }
    }
    return out;
}

void GameMan::SaveHintLine(const LevelConfig& config) {
    ConfigMan& cm = ConfigMan::Instance();
    // The edited level goes into the group's list first, because the whole list is sent and not
    // just this level.
    cm.SetLevelConfig(config, editorGroup);
    std::string text = "[";
    bool first = true;
    for (const LevelConfig& level : cm.GetLevelConfigs(editorGroup)) {
        if (!first) text += ",";
        text += WriteLevelConfig(level);
        first = false;
    }
    text += "]";
    const std::string url = SERVER_URL + "/" + GetPostUrl();
    // Runs when the server answers and uses this, so the object has to live until then.
    auto done = [this](bool ok, const std::string& answer) {
        Notice(ok ? "save success" : "save failed:" + answer);
    };
    LevelService().PostForm(url, {{"content", UTF8String(text)}}, done);
}

}  // namespace vorbel
