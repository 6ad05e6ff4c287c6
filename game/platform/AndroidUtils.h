#pragma once
// The one way into the host: operations by name with an argument list. An integer
// answer means true when above 0. Late answers come back as callbacks with one text
// argument, delivered on the main thread (through the main task queue) to the node
// "NativeCallBack".
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/NodeSingleton.h"
#include "game/platform/HostBridge.h"

namespace vorbel {

class AndroidUtils : public NodeSingleton<AndroidUtils> {
public:
    // The host bound from now on, also by instances made after an engine reset (tests
    // install a ScriptedHost); null goes back to the desktop host.
    static void UseHost(std::shared_ptr<HostBridge> host);
    // The host installed with UseHost, or null when the desktop host is in use.
    static std::shared_ptr<HostBridge> InstalledHost();

    void SingletonInit() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void CallStatic(const std::string& op, const HostArgs& args = {});
    std::string CallStaticReturnStr(const std::string& op, const HostArgs& args = {});
    int32_t CallStaticReturnInt(const std::string& op, const HostArgs& args = {});

    HostBridge& host();

private:
    void Bind();
    std::shared_ptr<HostBridge> host_;
};

// Delivers a callback to the receiver now (the main-thread end of the callback path).
void DeliverNativeCallback(const std::string& method, const std::string& arg);

}  // namespace vorbel
