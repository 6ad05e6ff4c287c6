#pragma once
// A host for tests: records every call with its arguments, answers from a table set by
// the test (0 and "" otherwise), and fires any callback the test asks for.
#include <map>
#include <string>
#include <vector>

#include "game/platform/HostBridge.h"

namespace vorbel {

class ScriptedHost : public HostBridge {
public:
    enum class CallKind { Void, Str, Int };
    struct HostCall {
        CallKind kind = CallKind::Void;
        std::string op;
        HostArgs args;
    };

    void Call(const std::string& op, const HostArgs& args) override;
    std::string CallReturnStr(const std::string& op, const HostArgs& args) override;
    int32_t CallReturnInt(const std::string& op, const HostArgs& args) override;
    bool IsNetworkReachable() const override { return networkReachable; }
    int SystemMemoryMB() const override { return systemMemoryMB; }

    void SetStrAnswer(const std::string& op, std::string answer) { strAnswers_[op] = std::move(answer); }
    void SetIntAnswer(const std::string& op, int32_t answer) { intAnswers_[op] = answer; }
    // Sends a callback as the host would (it reaches the game through the main queue).
    void Fire(const std::string& method, const std::string& arg = "") const { Emit(method, arg); }

    const std::vector<HostCall>& calls() const { return calls_; }
    int CountOf(const std::string& op) const;
    // The most recent call of op, or null.
    const HostCall* Last(const std::string& op) const;
    void ClearCalls() { calls_.clear(); }

    bool networkReachable = true;
    int systemMemoryMB = 4096;

private:
    std::vector<HostCall> calls_;
    std::map<std::string, std::string> strAnswers_;
    std::map<std::string, int32_t> intAnswers_;
};

}  // namespace vorbel
