#pragma once
// The native side of the application as the game sees it: operations called by name
// with a list of text and integer arguments, and late answers sent back as callbacks
// (a method name and one text argument). AndroidUtils is the only caller.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace vorbel {

using HostArg = std::variant<std::string, int32_t>;
using HostArgs = std::vector<HostArg>;

// Text of argument i, or "" when it is missing or not text.
std::string HostArgText(const HostArgs& args, size_t i);
// Integer argument i, or fallback when it is missing or not an integer.
int32_t HostArgInt(const HostArgs& args, size_t i, int32_t fallback = 0);
// "op(\"a\", 3)" for logs and test messages.
std::string DescribeHostCall(const std::string& op, const HostArgs& args);

class HostBridge {
public:
    using CallbackSink = std::function<void(const std::string& method, const std::string& arg)>;

    virtual ~HostBridge() = default;

    virtual void Call(const std::string& op, const HostArgs& args) = 0;
    virtual std::string CallReturnStr(const std::string& op, const HostArgs& args) = 0;
    virtual int32_t CallReturnInt(const std::string& op, const HostArgs& args) = 0;

    // Whether the device has any network connection right now.
    virtual bool IsNetworkReachable() const = 0;
    // The device's memory in MB (0: unknown).
    virtual int SystemMemoryMB() const = 0;
    // Once per frame with the frame's real length: hosts that simulate late answers
    // count them down here, so they follow the frame loop and never the wall clock.
    virtual void Tick(float /*seconds*/) {}

    // Where callbacks go; AndroidUtils forwards them to the main thread.
    void SetCallbackSink(CallbackSink sink) { sink_ = std::move(sink); }

protected:
    void Emit(const std::string& method, const std::string& arg) const {
        if (sink_) sink_(method, arg);
    }

private:
    CallbackSink sink_;
};

}  // namespace vorbel
