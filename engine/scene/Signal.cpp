#include "engine/scene/Signal.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

void Signal::Invoke() const {
    // Copies: a handler may close the dialog that owns this signal.
    auto listeners = listeners_;
    auto bindings = bindings_;
    for (auto& b : bindings) {
        if (Node* target = b.target.get()) ComponentRegistry::Get().Invoke(target, b.handler, b.arg);
    }
    for (auto& fn : listeners)
        if (fn) fn();
}

}  // namespace engine
