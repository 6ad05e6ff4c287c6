/*
 * Routes the dialog requests through Open, which either refuses them or logs the name and keeps
 * the arguments a test may want. A test then reads the public lists and runs a kept callback to
 * play the user's answer. Each callback field holds one function, so a later dialog using the same
 * field replaces the earlier callback.
 */
#pragma once
// A dialog port that opens nothing on screen: it records which dialog was asked for
// and keeps its callbacks for the test to answer. Dialogs named in `missing` answer
// "not available".
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/core/ports/DialogPort.h"

namespace vorbel {

class FakeDialogs : public DialogPort {
public:
    bool ShowSuccess(int, bool, bool, int, std::function<void()> next) override {
        // The parameter hides the field of the same name, hence this->. Open runs the lambda
        // before it returns, so capturing the parameter by reference is enough.
        return Open("success", [&] { this->next = std::move(next); });
    }
    bool ShowFail(int, bool, std::function<void()> restart, std::function<void(ItemType)> item) override {
        return Open("fail", [&] {
            this->restart = std::move(restart);
            this->itemCallback = std::move(item);
        });
    }
    // Shares the restart field with ShowFail: after both have opened, restart holds the callback
    // of the later one.
    bool ShowPause(std::function<void()> resume, std::function<void()> restart) override {
        return Open("pause", [&] {
            this->resume = std::move(resume);
            this->restart = std::move(restart);
        });
    }
    bool ShowItemOffer(ItemType item, std::function<void(bool)> result) override {
        return Open("item", [&] {
            offered.push_back(item);
            itemResult = std::move(result);
        });
    }
    // The end field is also used by ShowDiamondsGift, so answer one of them before the other is
    // opened.
    bool ShowFreeSkin(int32_t skinId, ItemType, std::function<void()> end) override {
        return Open("freeSkin", [&] {
            freeSkins.push_back(skinId);
            this->end = std::move(end);
        });
    }
    bool ShowDailyBonus() override {
        return Open("dailyBonus", [] {});
    }
    bool ShowRate() override {
        return Open("rate", [] {});
    }
    bool ShowNetworkCheck() override {
        return Open("networkCheck", [] {});
    }
    bool ShowHelp(int) override {
        return Open("help", [] {});
    }
    bool ShowSetting() override {
        return Open("setting", [] {});
    }
    bool ShowDebug() override {
        return Open("debug", [] {});
    }
    bool ShowStore(ItemType) override {
        return Open("store", [] {});
    }
    bool ShowReward(const std::string& atlas, const std::string& sprite, const std::string& text,
                    std::function<void()> onClosed) override {
        return Open("reward", [&] {
            rewards.push_back(atlas + "/" + sprite + " " + text);
            rewardClosed = std::move(onClosed);
        });
    }
    // Of the three numbers only the first is recorded; a test cannot check the other two here.
    bool ShowLuckySpin(int32_t value, int32_t, int32_t, std::function<void()> end) override {
        return Open("luckySpin", [&] {
            spins.push_back(value);
            spinEnd = std::move(end);
        });
    }
    bool ShowSignIn(std::function<void(std::optional<FBLoginResponse>)> closed) override {
        return Open("signIn", [&] { signInClosed = std::move(closed); });
    }
    bool ShowDiamondsGift(int count, std::function<void()> end) override {
        return Open("diamondsGift", [&] {
            gifts.push_back(count);
            this->end = std::move(end);
        });
    }
    bool ShowNotice(const std::string& text, std::function<void()> onOk) override {
        return Open("notice", [&] {
            notices.push_back(text);
            noticeOk = std::move(onOk);
        });
    }
    // Logged as "notice", so putting that name in missing turns this one off too. It leaves
    // noticeOk empty, and calling an empty std::function throws.
    bool ShowNotAvailable() override { return ShowNotice("not available", {}); }

    // Holds the exact names passed to Open, such as "freeSkin"; a name spelled differently has no
    // effect.
    std::set<std::string> missing;
    // Dialogs that did open, in call order and with repeats; refused ones are not listed.
    std::vector<std::string> opened;
    std::vector<ItemType> offered;
    std::vector<int32_t> freeSkins;
    std::vector<std::string> notices;
    std::vector<std::string> rewards;  // "UI/carrot +70"
    std::function<void()> rewardClosed;
    std::vector<int32_t> spins;
    std::function<void()> spinEnd;
    std::vector<int> gifts;
    std::function<void(std::optional<FBLoginResponse>)> signInClosed;
    // Empty until a matching dialog has opened, so check opened first if the code under test might
    // not have asked.
    std::function<void()> next, restart, resume, end, noticeOk;
    std::function<void(ItemType)> itemCallback;
    std::function<void(bool)> itemResult;

private:
    // The check for missing comes first, so a refused dialog leaves no trace: nothing is logged,
    // and its callback is neither kept nor run.
    template <class Keep>
    bool Open(const std::string& name, Keep keep) {
        if (missing.contains(name)) return false;
        opened.push_back(name);
        keep();
        return true;
    }
};

}  // namespace vorbel
