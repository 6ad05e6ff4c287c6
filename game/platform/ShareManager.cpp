/*
 * Forwards each kind of sharing to a host operation. The social share alone expects an answer: its
 * result is parked in pending_ and a handler registered with NativeCallBack takes it out again.
 */
#include "game/platform/ShareManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/NativeCallBack.h"

namespace vorbel {

void ShareManager::Share(const std::string& fileName, const std::string& message) {
    AndroidUtils::Instance().CallStatic("systemShare", {fileName, message});
}

void ShareManager::SendEmail(const std::string& address, const std::string& title, const std::string& body) {
    AndroidUtils::Instance().CallStatic("sendEmail", {address, title, body});
}

void ShareManager::OpenMarket(const std::string& packageName) {
    AndroidUtils::Instance().CallStatic("openApplicationMarket", {packageName});
}

void ShareManager::SocialShare(const std::string& link, const std::string& image, const std::string& message,
                               ShareResult result) {
    // Stored before the host is called, so the result is in place however soon the answer comes.
    pending_ = std::move(result);
    NativeCallBack::SetHandler("onFacebookShareResponse", [](const std::string& arg) {
        ShareManager& self = ShareManager::Instance();
        ShareResult done = std::move(self.pending_);
        // A moved-from std::function has no specified state, so it is emptied explicitly. Doing
        // this before done runs lets done start another share, and a repeated answer finds nothing
        // to run.
        self.pending_ = nullptr;
        if (!done) return;
        // A malformed answer is a failed share, never a crash.
        const nlohmann::json answer = nlohmann::json::parse(arg, nullptr, false);
        bool success = false;
        std::string message = "malformed answer";
        if (answer.is_object()) {
            const auto ok = answer.find("success");
            // Checking the type first matters because get<bool>() throws on other types;
            // {"success":"true"} therefore counts as a failure.
            success = ok != answer.end() && ok->is_boolean() && ok->get<bool>();
            const auto it = answer.find("message");
            // An object without a text message reports "", which keeps it distinct from a
            // malformed answer.
            message = it != answer.end() && it->is_string() ? it->get<std::string>() : "";
        } else {
            engine::Log::Warning("ShareManager: the share answer is not a JSON object");
        }
        done(success, message);
    });
    AndroidUtils::Instance().CallStatic("facebookShare", {link, image, message});
}

}  // namespace vorbel
