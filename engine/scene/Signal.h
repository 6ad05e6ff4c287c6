#pragma once
// A list of handlers to call, bound by name in a node template or added in code.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"

namespace engine {

using Json = nlohmann::json;

class Signal {
public:
    struct Binding {
        Ref<Node> target;
        std::string handler;
        Json arg;
    };
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke() const;
    bool empty() const { return listeners_.empty() && bindings_.empty(); }
    // The handlers bound by name (templates), in binding order.
    const std::vector<Binding>& bindings() const { return bindings_; }

private:
    std::vector<Binding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
