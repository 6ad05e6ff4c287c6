/*
 * Reads configuration values from the host on demand, without keeping copies, and forwards the
 * host's arrival notice to one stored callback. ListenToHost must run before that notice can get
 * through.
 */
#include "game/platform/RemoteConfigManager.h"

#include "engine/core/Log.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/NativeCallBack.h"

namespace vorbel {

void RemoteConfigManager::ListenToHost() {
    // Captures nothing and looks the manager up at each notice, so no pointer to it is held.
    NativeCallBack::SetHandler("onRemoteConfigReceived", [](const std::string&) {
        RemoteConfigManager::Instance().OnRemoteConfigReceived();
    });
}

void RemoteConfigManager::SetRemoteConfigReceivedCallback(std::function<void()> callback) {
    remoteReceivedCB = std::move(callback);
}

void RemoteConfigManager::OnRemoteConfigReceived() {
    engine::Log::Info("remote config received");
    // A copy: the callback may register another one.
    if (std::function<void()> callback = remoteReceivedCB) callback();
}

bool RemoteConfigManager::IsRemoteConfigReady() {
    return AndroidUtils::Instance().CallStaticReturnInt("isRemoteConfigReady") > 0;
}

std::string RemoteConfigManager::GetRemoteConfig(const std::string& key) {
    return AndroidUtils::Instance().CallStaticReturnStr("getRemoteConfig", {key});
}

std::optional<std::string> RemoteConfigManager::Value(const std::string& key) {
    std::string value = GetRemoteConfig(key);
    // The host answers "" for an unset key, so a value set to "" also reads as absent.
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace vorbel
