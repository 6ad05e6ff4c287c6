/*
 * Keeps the fetched level lists and the chosen challenge level, and leads the player through
 * sign-in and upload. Sign-in runs in steps: TryLogin returns early if nothing is needed,
 * TryFbLogin gets a social token or does without, and TryLoginInner opens the session at the level
 * service. TryUploadLevel goes through those steps first and uploads if a session exists at the
 * end. The steps are chained by callbacks that reach the manager through Live, and the loading
 * display is shown and hidden around the waits.
 */
#include "game/online/LevelMan.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/ports/DialogPort.h"
#include "game/data/PlayerMan.h"
#include "game/online/FacebookManager.h"
#include "game/online/HttpMan.h"
#include "game/shell/Utils.h"

namespace vorbel {

namespace {

// Completions may arrive after an engine reset made the manager again: they reach the
// live one.
LevelMan& Live() {
    return LevelMan::Instance();
}

// Runs ok in either case: after the notice, or at once when none can be shown. A step that hangs
// on the player's OK is therefore not lost.
void Notice(const std::string& text, std::function<void()> ok = nullptr) {
    // Without a notice the player is not kept waiting for an OK that cannot come.
    if (Dialogs().ShowNotice(text, ok)) return;
    engine::Log::Info("LevelMan notice not shown: " + text);
    if (ok) ok();
}

}  // namespace

// ------------------------------------------------------------------ challenge levels

void LevelMan::ChooseLevelType(LevelType type, int32_t idx) {
    // The index is stored unchecked; GetCurrentLevelConfig checks it against the list at each use,
    // as the list may change in between.
    currentLevelType = type;
    levelIdx = idx;
    playingChallenge = true;
}

void LevelMan::ChooseNormalLevel() {
    playingChallenge = false;
}

// Null means no list of this type has been stored yet, while an empty list means a fetch found
// nothing. The pointer leads into levelsMap, and the next successful fetch replaces what it shows.
const std::vector<ServerLevelConfig>* LevelMan::GetLevelConfigs(LevelType type) const {
    auto it = levelsMap.find(type);
    return it == levelsMap.end() ? nullptr : &it->second;
}

std::optional<ServerLevelConfig> LevelMan::GetCurrentLevelConfig() const {
    const std::vector<ServerLevelConfig>* list = GetLevelConfigs(currentLevelType);
    // With 3 levels the indexes 0 to 2 are good; 3, a negative index or a type not yet fetched
    // gives none.
    if (!list || levelIdx < 0 || static_cast<size_t>(levelIdx) >= list->size()) return std::nullopt;
    return (*list)[static_cast<size_t>(levelIdx)];
}

std::optional<int32_t> LevelMan::CurrentChallengeLevelId() {
    if (auto c = GetCurrentLevelConfig()) return c->_id;
    return std::nullopt;
}

bool LevelMan::IsFetching(LevelType type) const {
    auto it = fetchingMap.find(type);
    return it != fetchingMap.end() && it->second;
}

void LevelMan::FetchLevels(LevelType type, LevelsCallback callback) {
    // A second request for the same type while one is in flight is dropped, and its callback is
    // not called.
    if (IsFetching(type)) return;
    fetchingMap[type] = true;
    HttpMan::Instance().FetchLevels(
        type, kFetchLimit, [type, callback = std::move(callback)](bool ok, const LevelList& levels) {
            LevelMan& self = Live();
            // An answer without a list is a success with nothing to show.
            if (ok) self.levelsMap[type] = levels.value_or(std::vector<ServerLevelConfig>{});
            if (callback) callback(ok, ok ? levels : std::nullopt);
            // Cleared after the callback, so the type still counts as fetching while the callback
            // runs, and a FetchLevels for it from in there is ignored.
            Live().fetchingMap[type] = false;
        });
}

// Stored under MyLevel, so the player's own levels are chosen and read like the other types. There
// is no in-flight check here: each call sends a request.
void LevelMan::FetchMyLevels(LevelsCallback callback) {
    HttpMan::Instance().FetchMyLevels([callback = std::move(callback)](bool ok, const LevelList& levels) {
        if (ok) Live().levelsMap[LevelType::MyLevel] = levels.value_or(std::vector<ServerLevelConfig>{});
        if (callback) callback(ok, levels);
    });
}

bool LevelMan::OpenLobby() {
    auto& scenes = engine::Engine::Get().scenes();
    if (!scenes.Has(kLobbyScene)) return false;
    scenes.LoadScene(kLobbyScene);
    return true;
}

// ------------------------------------------------------------------ sign-in

void LevelMan::TryLogin(EndAction endAction, bool popup) {
    // Both are needed: a sign-in by device alone gives a session but no player name, and such a
    // player is asked again.
    if (HttpMan::Instance().IsLogined() && HttpMan::Instance().IsBindFB()) {
        if (endAction) endAction(true);
        return;
    }
    TryFbLogin(std::move(endAction), popup);
}

bool LevelMan::SignIn(std::function<void(bool success)> done) {
    // Without the popup the host's sign-in opens directly, and a failure is told by a notice.
    TryLogin(std::move(done), false);
    return true;
}

void LevelMan::TryFbLogin(EndAction endAction, bool popup) {
    PlayerMan& pm = PlayerMan::Instance();
    if (pm.player && pm.player->token && !pm.player->token->empty()) {
        // A social token from an earlier sign-in: no dialog, no host request.
        TryLoginInner(*pm.player->token, std::move(endAction));
        return;
    }
    DoFbLogin(
        [endAction = std::move(endAction), popup](std::optional<FBLoginResponse> r) mutable {
            if (!r || !r->success) {
                // The sign-in dialog has told of its failed tries; a direct request (Bind)
                // tells here. Either way the device alone signs in.
                if (!popup) Notice(kLoginFailed);
                Live().ContinueLogin(std::move(endAction));
                return;
            }
            PlayerMan& pm = PlayerMan::Instance();
            // The profile is filled before the session is opened, so the name and token are kept
            // even if the service then refuses the sign-in.
            pm.UpdatePlayerName(r->name, r->email, r->id, r->token);
            if (pm.player && pm.player->clamedBindFBReward) {
                Live().TryLoginInner(r->token, std::move(endAction));
                return;
            }
            // Holds its own copies of the token and the callback, so it can be handed to the gift
            // dialog and still be run here if the dialog does not open.
            auto claimed = [token = r->token, endAction]() {
                PlayerMan::Instance().ClaimBindFBReward();
                Live().TryLoginInner(token, endAction);
            };
            if (!Dialogs().ShowDiamondsGift(kBindReward, claimed)) {
                // Without the gift dialog the diamonds still come, once.
                PlayerMan::Instance().AddDiamonds(kBindReward, "bind_fb");
                claimed();
            }
        },
        popup);
}

void LevelMan::DoFbLogin(std::function<void(std::optional<FBLoginResponse>)> endAction, bool popup) {
    if (popup) {
        // No dialog to ask with: go on as if it was closed without a sign-in.
        if (!Dialogs().ShowSignIn(endAction)) endAction(std::nullopt);
        return;
    }
    Utils::Instance().ShowLoading();
    FacebookManager::Instance().FBLogin(
        [endAction = std::move(endAction)](const std::optional<FBLoginResponse>& r) {
            // Hidden before the next step, because TryLoginInner shows the loading display again
            // for its own wait.
            Utils::Instance().HideLoading();
            endAction(r);
        });
}

// A session that is already open is kept and reported as success, although the social sign-in
// failed. Otherwise an empty token signs in by the device alone.
void LevelMan::ContinueLogin(EndAction endAction) {
    if (!HttpMan::Instance().IsLogined()) {
        TryLoginInner("", std::move(endAction));
        return;
    }
    if (endAction) endAction(true);
}

void LevelMan::TryLoginInner(const std::string& token, EndAction endAction) {
    Utils::Instance().ShowLoading();
    HttpMan::Instance().Login(token, [endAction = std::move(endAction)](bool ok) {
        // The callback runs on failure too, after the notice, so the caller learns the outcome
        // either way.
        if (!ok) Notice(kLoginFailed);
        Utils::Instance().HideLoading();
        if (endAction) endAction(ok);
    });
}

// ------------------------------------------------------------------ upload

bool LevelMan::TryUploadLevel(const std::string& data) {
    // The flag is ignored and the session itself is checked, so a player signed in by the device
    // alone can upload too.
    TryLogin(
        [data](bool) {
            // The failed sign-in has told the player already.
            if (!HttpMan::Instance().IsLogined()) return;
            Live().UploadLevel(data);
        },
        true);
    // Tells that the upload was begun; its outcome reaches the player later through the notices in
    // AfterUploadLevel.
    return true;
}

void LevelMan::UploadLevel(const std::string& data) {
    Utils::Instance().ShowLoading();
    auto done = [](bool ok) { Live().AfterUploadLevel(ok); };
    // With a server level under edit the content replaces that level by its id; without one it
    // goes up as a new level.
    if (editServerConfig) {
        HttpMan::Instance().EditLevel(data, editServerConfig->_id, done);
    } else {
        HttpMan::Instance().UploadLevel(data, done);
    }
}

void LevelMan::AfterUploadLevel(bool ok) {
    if (ok) {
        // The scene change waits for the OK, or happens at once if no notice can be shown.
        Notice(kUploadSuccess, [] {
            auto& scenes = engine::Engine::Get().scenes();
            if (scenes.Has(kMyLevelScene)) scenes.LoadScene(kMyLevelScene);
        });
    } else {
        Notice(kConnectionError);
    }
    Utils::Instance().HideLoading();
}

}  // namespace vorbel
