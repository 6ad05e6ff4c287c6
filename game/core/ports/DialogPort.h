#pragma once
// The dialogs that lower layers open: the play dialogs, the offers between levels, the
// screens reached from the play scene's buttons and the one-button notice. Each Show
// answers whether the dialog was handled. False means it is not available (not built
// yet): its callbacks do not run, and the caller takes the way on itself or tells the
// player (ShowNotAvailable).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/core/ItemType.h"
#include "game/core/Service.h"
#include "game/core/SocialSignIn.h"

namespace vorbel {

class DialogPort {
public:
    virtual ~DialogPort() = default;

    // --- the play dialogs
    virtual bool ShowSuccess(int levelId, bool hasReward, bool isChallenge, int count,
                             std::function<void()> next) = 0;
    virtual bool ShowFail(int levelId, bool hasThorn, std::function<void()> restart,
                          std::function<void(ItemType item)> itemCallback) = 0;
    virtual bool ShowPause(std::function<void()> resume, std::function<void()> restart) = 0;

    // --- offers between levels
    // result(used) runs once the player answers.
    virtual bool ShowItemOffer(ItemType item, std::function<void(bool used)> result) = 0;
    virtual bool ShowFreeSkin(int32_t skinId, ItemType kind, std::function<void()> end) = 0;
    virtual bool ShowDailyBonus() = 0;
    virtual bool ShowRate() = 0;

    // --- screens reached from buttons
    virtual bool ShowNetworkCheck() = 0;
    virtual bool ShowHelp(int page) = 0;
    virtual bool ShowSetting() = 0;
    virtual bool ShowDebug() = 0;
    virtual bool ShowStore(ItemType kind) = 0;

    // --- rewards
    // The reward dialog: a sprite of an atlas and the amount text ("+70"); onClosed runs
    // when the player closes it.
    virtual bool ShowReward(const std::string& atlas, const std::string& sprite, const std::string& text,
                            std::function<void()> onClosed) = 0;
    // The slot dialog: flicks through values in [low, high], stops on value; end runs
    // when it closes.
    virtual bool ShowLuckySpin(int32_t value, int32_t low, int32_t high, std::function<void()> end) = 0;
    // --- sign-in
    // The dialog inviting a social sign-in before an upload; closed(answer) runs once
    // it closes, with the last answer received while it was open (none without one).
    virtual bool ShowSignIn(std::function<void(std::optional<FBLoginResponse> answer)> closed) = 0;
    // The gift of `count` diamonds: granted when its dialog closes, then end runs.
    virtual bool ShowDiamondsGift(int count, std::function<void()> end) = 0;

    // --- notices
    // A notice with one OK button; onOk runs when it is closed.
    virtual bool ShowNotice(const std::string& text, std::function<void()> onOk) = 0;
    // The notice a button shows when what it opens is not available.
    virtual bool ShowNotAvailable() = 0;

    static DialogPort& NotAvailable();
};

inline DialogPort& Dialogs() {
    return Service<DialogPort>::Get();
}

}  // namespace vorbel
