/*
 * Keeps one process-wide table from callback name to handler, and a scene node whose component
 * looks up each arriving callback there and runs it. The table has no lock, so registering and
 * receiving belong on the same thread.
 */
#include "game/platform/NativeCallBack.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace vorbel {

namespace {
// Built on first use, so a handler can be registered even during static initialisation.
std::unordered_map<std::string, NativeCallBack::Handler>& Handlers() {
    static std::unordered_map<std::string, NativeCallBack::Handler> handlers;
    return handlers;
}
}  // namespace

void NativeCallBack::SetHandler(const std::string& method, Handler handler) {
    Handlers()[method] = std::move(handler);
}
void NativeCallBack::RemoveHandler(const std::string& method) {
    Handlers().erase(method);
}
// Also true for a method registered with an empty handler, although Receive treats that one as
// unregistered.
bool NativeCallBack::HasHandler(const std::string& method) {
    return Handlers().count(method) > 0;
}
void NativeCallBack::ClearHandlers() {
    Handlers().clear();
}

NativeCallBack* NativeCallBack::Find() {
    engine::Node* node = engine::Engine::Get().scenes().FindNode(kNodeName);
    return node ? node->GetComponent<NativeCallBack>() : nullptr;
}

// Looks for a live receiver first, so repeated calls give back the same component while its node
// exists.
NativeCallBack& NativeCallBack::Ensure() {
    if (NativeCallBack* existing = Find()) return *existing;
    auto& scenes = engine::Engine::Get().scenes();
    engine::Node* node = scenes.persistent().AddRoot(std::make_unique<engine::Node>(kNodeName));
    node->SetHiddenInHierarchy(true);
    return *node->AddComponent<NativeCallBack>();
}

void NativeCallBack::Receive(const std::string& method, const std::string& arg) {
    auto it = Handlers().find(method);
    if (it == Handlers().end() || !it->second) {
        engine::Log::Warning("NativeCallBack: no handler for " + method);
        return;
    }
    // A copy, so a handler that replaces itself does not pull the rug from under its own call.
    Handler handler = it->second;
    handler(arg);
}

}  // namespace vorbel
