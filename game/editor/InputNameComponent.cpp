/*
 * Lets the player change the author name. The field starts with the stored name, and OK stores
 * what it holds if it passes the name check. A refused name leaves the dialog open under a notice,
 * while a stored name and a plain close both run the same callback, which therefore cannot tell
 * them apart.
 */
#include "game/editor/InputNameComponent.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/InputField.h"
#include "game/data/PlayerMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/NoticeComponent.h"

namespace vorbel {

namespace {
constexpr size_t kMinName = 3;
constexpr size_t kMaxName = 14;
constexpr const char* kBlockedWord = "fuck";

// Characters, not bytes: a UTF-8 lead byte starts each one.
size_t CharacterCount(const std::string& s) {
    // Continuation bytes have the form 10xxxxxx and are skipped: "Zoë" is 4 bytes but counts as 3,
    // so it just passes the minimum.
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
}  // namespace

bool InputNameComponent::IsValidName(const std::string& name) {
    const size_t n = CharacterCount(name);
    if (n < kMinName || n > kMaxName) return false;
    // Lowercasing works on a copy, so the name itself keeps its case. The unsigned char parameter
    // matters, as std::tolower is undefined for negative values.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(kBlockedWord) == std::string::npos;
}

InputNameComponent* InputNameComponent::CreateAndPop(std::function<void()> callback) {
    auto* dialog = CreateFromTemplate<InputNameComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->Init(std::move(callback));
    dialog->Popup();
    return dialog;
}

void InputNameComponent::Init(std::function<void()> callback) {
    closeCallback = std::move(callback);
    if (nameInput) nameInput->SetText(PlayerMan::Instance().GetPlayerName());
}

void InputNameComponent::OkClicked() {
    const std::string name = nameInput ? nameInput->text() : std::string();
    if (!IsValidName(name)) {
        AudioPlayer::Instance().PlayEffectByKey("button");
        NoticeComponent::CreateAndPopYes(kInvalidName, nullptr);
        return;
    }
    PlayerMan::Instance().UpdatePlayerNameOnly(name);
    CloseThen(std::move(closeCallback));
}

void InputNameComponent::CloseClicked() {
    CloseThen(std::move(closeCallback));
}

}  // namespace vorbel
