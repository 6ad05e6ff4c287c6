#pragma once
// The dialog port as the game's screens answer it. Dialogs that are not built yet
// answer "not available"; the notice with one OK button is the shell's.
#include "game/core/ports/DialogPort.h"

namespace vorbel {

class ScreenDialogs final : public DialogPort {
public:
    bool ShowSuccess(int levelId, bool hasReward, bool isChallenge, int count,
                     std::function<void()> next) override;
    bool ShowFail(int levelId, bool hasThorn, std::function<void()> restart,
                  std::function<void(ItemType item)> itemCallback) override;
    bool ShowPause(std::function<void()> resume, std::function<void()> restart) override;
    bool ShowItemOffer(ItemType item, std::function<void(bool used)> result) override;
    bool ShowFreeSkin(int32_t skinId, ItemType kind, std::function<void()> end) override;
    bool ShowDailyBonus() override;
    bool ShowRate() override;
    bool ShowNetworkCheck() override;
    bool ShowHelp(int page) override;
    bool ShowSetting() override;
    bool ShowDebug() override;
    bool ShowStore(ItemType kind) override;
    bool ShowReward(const std::string& atlas, const std::string& sprite, const std::string& text,
                    std::function<void()> onClosed) override;
    bool ShowLuckySpin(int32_t value, int32_t low, int32_t high, std::function<void()> end) override;
    bool ShowSignIn(std::function<void(std::optional<FBLoginResponse> answer)> closed) override;
    bool ShowDiamondsGift(int count, std::function<void()> end) override;
    bool ShowNotice(const std::string& text, std::function<void()> onOk) override;
    bool ShowNotAvailable() override;

    // The one instance the program installs.
    static ScreenDialogs& Get();
};

}  // namespace vorbel
