/*
 * Turns the typed level number and group into the editor fields of GameMan and then opens the play
 * scene. Bad input leaves those fields and the current scene as they are.
 */
#include "game/editor/EditorScene.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "game/progression/GameMan.h"

namespace vorbel {

void EditorScene::Start() {
    // Hint lines are recorded against the English texts.
    if (!engine::Localization::Get().SetLanguage("en"))
        engine::Log::Warning("EditorScene: no English text table");
}

void EditorScene::OnEditor() {
    const std::string text = inputField ? inputField->text() : std::string();
    int level = 0;
    // std::from_chars does not skip leading spaces, so they are passed over by hand.
    const char* first = text.data();
    while (first != text.data() + text.size() && std::isspace(static_cast<unsigned char>(*first))) ++first;
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), level);
    // Catches empty text, non-digits, overflow and numbers below 1. Text after the digits is
    // ignored, so "12abc" opens level 12.
    if (ec != std::errc() || level < 1) {
        engine::Log::Warning("EditorScene: no level number in '" + text + "'");
        return;
    }
    std::string group = groupInputField ? groupInputField->text() : std::string();
    std::transform(group.begin(), group.end(), group.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (group.empty()) group.push_back('a');  // the default group
    GameMan& game = GameMan::Instance();
    // Set before LoadScene so that the values are in place when the play scene starts.
    game.editorGroup = group;
    game.editorLevel = level;
    game.editor = true;
    engine::Engine::Get().scenes().LoadScene(kPlayScene);
}

}  // namespace vorbel
