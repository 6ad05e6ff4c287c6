/*
 * Carries out the game's named host operations with what the browser offers, and hands the rest to
 * DesktopHost. Requests go out to the page's JavaScript through the EM_JS helpers. A share's
 * result comes back another way: the page calls the exported C function at the end, which finds
 * the host through gCurrent and emits the response event. A WebHost must therefore exist before an
 * answer can be delivered.
 */
#include "web/WebHost.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace vorbel::web {
namespace {

WebHost* gCurrent = nullptr;

// Bytes that are not valid UTF-8 become the replacement character, where the default handler would
// throw.
std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The page's helpers (web/page/vorbel-page.js); each answers whether the browser did it.
EM_JS(int, PageOpenUrl, (const char* url), { return Module.vorbelPage.openUrl(UTF8ToString(url)) ? 1 : 0; });
EM_JS(int, PageCanShare, (), { return Module.vorbelPage.canShare() ? 1 : 0; });
EM_JS(void, PageShare, (const char* text, const char* url, int answer),
      { Module.vorbelPage.share(UTF8ToString(text), UTF8ToString(url), answer != 0); });
EM_JS(int, PageVibrate, (const char* pattern),
      { return Module.vorbelPage.vibrate(UTF8ToString(pattern)) ? 1 : 0; });

}  // namespace

WebHost::WebHost() {
    gCurrent = this;
    SetUrlOpener([](const std::string& url) {
        if (!IsOpenableUrl(url)) return OpenResult::Refused;
        return PageOpenUrl(url.c_str()) ? OpenResult::Opened : OpenResult::NoOpener;
    });
}

WebHost* WebHost::Current() {
    return gCurrent;
}

void WebHost::Call(const std::string& op, const HostArgs& args) {
    if (op == "systemShare") {
        Share(HostArgText(args, 1), "", false);
    } else if (op == "facebookShare") {
        Share(HostArgText(args, 2), HostArgText(args, 0), true);
    } else if (op == "facebookLogin" && !settings().testIdentity) {
        // With testIdentity set, the condition fails and the login reaches DesktopHost through the
        // last branch.
        Emit("onFacebookLoginResponse",
             Dump({{"success", false}, {"errorMsg", "Sign-in is not available in the browser"}}));
    } else if (op == "vibrate" || op == "vibrateShort" || op == "vibrateLong") {
        // A pattern of milliseconds, as navigator.vibrate takes it.
        std::string pattern = op == "vibrateShort"  ? "30"
                              : op == "vibrateLong" ? "400"
                                                    : HostArgText(args, 0);
        // Applies only to a plain vibrate with an empty argument, as the other two set fixed
        // patterns.
        if (pattern.empty()) pattern = "100";
        DesktopHost::Call(op, args);  // counted and logged as on the desktop
        if (!PageVibrate(pattern.c_str())) engine::Log::Info("web host: this browser cannot vibrate");
    } else if (op == "checkGDPR") {
        engine::Log::Info("web host: no consent dialog in the browser");
    } else {
        DesktopHost::Call(op, args);
    }
}

void WebHost::Share(const std::string& text, const std::string& url, bool answer) {
    // Only facebookShare asks for an answer and gets a failure event here; systemShare just leaves
    // the log line.
    if (!PageCanShare()) {
        engine::Log::Info("web host: sharing is not available in this browser");
        if (answer) ShareAnswered(false, "Sharing is not available in this browser");
        return;
    }
    PageShare(text.c_str(), url.c_str(), answer ? 1 : 0);
}

void WebHost::ShareAnswered(bool success, const std::string& message) {
    Emit("onFacebookShareResponse", Dump({{"success", success}, {"message", message}}));
}

}  // namespace vorbel::web

// A null message becomes empty text, as std::string cannot be built from null; with no host yet,
// the answer is dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void vorbel_share_answered(int success, const char* message) {
    if (auto* host = vorbel::web::WebHost::Current())
        host->ShareAnswered(success != 0, message ? message : "");
}
