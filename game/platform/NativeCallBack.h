#pragma once
// The receiver of the host's callbacks: a component on the node "NativeCallBack" that
// routes each callback by its method name to the handler a manager registered for it.
// Handlers are kept process-wide, so managers may register before the node exists and
// keep their handlers when it is made again.
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace vorbel {

class NativeCallBack : public engine::Component {
public:
    using Handler = std::function<void(const std::string& arg)>;

    static constexpr const char* kNodeName = "NativeCallBack";

    // One handler per method; a later one replaces the earlier.
    static void SetHandler(const std::string& method, Handler handler);
    static void RemoveHandler(const std::string& method);
    static bool HasHandler(const std::string& method);
    static void ClearHandlers();

    // The receiver in the live scenes, or null.
    static NativeCallBack* Find();
    // The receiver, creating the node (kept across scene loads) when there is none.
    static NativeCallBack& Ensure();

    // Runs the method's handler; an unknown method is logged and dropped.
    void Receive(const std::string& method, const std::string& arg);
};

}  // namespace vorbel
