/*
 * Stands in for the host by logging each call in order and answering from two tables keyed by
 * operation name. The arguments never affect the answer.
 */
#include "game/platform/ScriptedHost.h"

namespace vorbel {

void ScriptedHost::Call(const std::string& op, const HostArgs& args) {
    calls_.push_back({CallKind::Void, op, args});
}

std::string ScriptedHost::CallReturnStr(const std::string& op, const HostArgs& args) {
    calls_.push_back({CallKind::Str, op, args});
    // A lookup with find leaves the table unchanged when no answer was set.
    auto it = strAnswers_.find(op);
    return it == strAnswers_.end() ? std::string() : it->second;
}

int32_t ScriptedHost::CallReturnInt(const std::string& op, const HostArgs& args) {
    calls_.push_back({CallKind::Int, op, args});
    auto it = intAnswers_.find(op);
    return it == intAnswers_.end() ? 0 : it->second;
}

int ScriptedHost::CountOf(const std::string& op) const {
    int n = 0;
    for (const auto& c : calls_) n += c.op == op;
    return n;
}

// The pointer goes stale when another call is recorded or the record is cleared.
const ScriptedHost::HostCall* ScriptedHost::Last(const std::string& op) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->op == op) return &*it;
    return nullptr;
}

}  // namespace vorbel
