#include "web/WebPlatform.h"

#include <SDL_hints.h>
#include <emscripten.h>

#include <string>

#include "app/Bootstrap.h"
#include "engine/core/Paths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/EventSystem.h"

namespace vorbel::web {
namespace {

// Where the page puts things (web/page/vorbel-page.js).
constexpr const char* kDataDir = "/data";

EM_JS(void, PageSync, (), { Module.vorbelPage.sync(); });
EM_JS(void, PageTextField, (int on), { Module.vorbelPage.textField(on != 0); });
EM_JS(void, PageFirstFrame, (), { Module.vorbelPage.firstFrame(); });
EM_JS(void, PageFrameTime, (double ms), { Module.vorbelPage.frameTime(ms); });
EM_JS(void, PageDriveFinished, (int code), { Module.vorbelPage.driveFinished(code); });

}  // namespace

void PreparePlatform() {
    app::ConfigureEngine();
    // The sources' assets, the generated art and sound, and the fonts, as the page preloads them.
    engine::Paths::SetAssetRoots({"/assets", "/generated", "/fonts"});
    engine::Paths::SetDataDir(kDataDir);
    // The folder lives in memory and is copied to the browser's storage after each commit:
    // a rollback journal leaves one file at rest, never a pair to catch half-copied.
    engine::StorageDurability::Use({true, [] { PageSync(); }});
    // Keys reach the game from the canvas only, so the page's text field gets its own.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
}

void InstallTextField() {
    engine::EventSystem::textInputHook() = [](bool on) { PageTextField(on ? 1 : 0); };
}

void FirstFrameShown() {
    PageFirstFrame();
}

void RecordFrameTime(double milliseconds) {
    PageFrameTime(milliseconds);
}

void DriveFinished(int code) {
    PageDriveFinished(code);
}

}  // namespace vorbel::web

// The page's text field calls these with what was typed and the keys that edit.
extern "C" EMSCRIPTEN_KEEPALIVE void vorbel_text_input(const char* utf8) {
    if (auto* events = engine::EventSystem::current(); events && utf8) events->TextInput(utf8);
}

extern "C" EMSCRIPTEN_KEEPALIVE void vorbel_text_key(int submit) {
    if (auto* events = engine::EventSystem::current())
        events->Key(submit ? engine::UiKey::Submit : engine::UiKey::Backspace);
}
