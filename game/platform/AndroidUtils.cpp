/*
 * Connects the game to whichever host is installed and brings the host's answers back to it. Calls
 * go straight through to the bound host by operation name. Answers travel the other way: the host
 * calls the sink set in Bind, the sink posts to the main task queue, and DeliverNativeCallback
 * hands the text to the NativeCallBack node. The installed host and the desktop fallback live in
 * function statics, so a new instance binds to the same host as the one before it.
 */
#include "game/platform/AndroidUtils.h"

#include "engine/core/Log.h"
#include "engine/core/TaskQueue.h"
#include "game/platform/DesktopHost.h"
#include "game/platform/NativeCallBack.h"

namespace vorbel {

namespace {
std::shared_ptr<HostBridge>& Installed() {
    static std::shared_ptr<HostBridge> installed;
    return installed;
}
// The desktop host outlives engine resets: its device id and ad state belong to the run.
std::shared_ptr<HostBridge>& DesktopDefault() {
    static std::shared_ptr<HostBridge> desktop;
    return desktop;
}
}  // namespace

void AndroidUtils::UseHost(std::shared_ptr<HostBridge> host) {
    Installed() = std::move(host);
    // A live instance rebinds at once; without one, SingletonInit picks the host up later.
    if (HasInstance()) Instance().Bind();
}

std::shared_ptr<HostBridge> AndroidUtils::InstalledHost() {
    return Installed();
}

void DeliverNativeCallback(const std::string& method, const std::string& arg) {
    if (NativeCallBack* receiver = NativeCallBack::Find()) {
        receiver->Receive(method, arg);
    } else {
        engine::Log::Warning("AndroidUtils: no NativeCallBack node, dropped " + method);
    }
}

void AndroidUtils::SingletonInit() {
    Bind();
}

void AndroidUtils::Bind() {
    // The previous host loses its sink before host_ lets go of it, so a host that someone else
    // still owns stops posting answers into the game.
    if (host_) host_->SetCallbackSink(nullptr);
    host_ = Installed();
    if (!host_) {
        if (!DesktopDefault()) DesktopDefault() = std::make_shared<DesktopHost>();
        host_ = DesktopDefault();
    }
    // The host may answer from any thread; the game sees every answer on the main thread.
    host_->SetCallbackSink([](const std::string& method, const std::string& arg) {
        // The strings are copied into the task because the references belong to the host's call,
        // which may have returned before the main thread runs it.
        engine::TaskQueue::Main().Post([method, arg] { DeliverNativeCallback(method, arg); });
    });
}

void AndroidUtils::Update(float) {
    // Unscaled time keeps a host's countdowns running while the game's time scale is zero.
    host().Tick(engine::Engine::Get().time().unscaledDeltaTime);
}

void AndroidUtils::OnDestroy() {
    if (host_) host_->SetCallbackSink(nullptr);
    NodeSingleton<AndroidUtils>::OnDestroy();
}

HostBridge& AndroidUtils::host() {
    if (!host_) Bind();
    return *host_;
}

void AndroidUtils::CallStatic(const std::string& op, const HostArgs& args) {
    host().Call(op, args);
}

std::string AndroidUtils::CallStaticReturnStr(const std::string& op, const HostArgs& args) {
    return host().CallReturnStr(op, args);
}

int32_t AndroidUtils::CallStaticReturnInt(const std::string& op, const HostArgs& args) {
    return host().CallReturnInt(op, args);
}

}  // namespace vorbel
