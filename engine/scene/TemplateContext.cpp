#include "engine/scene/TemplateContext.h"

#include "engine/core/Log.h"

namespace engine {

void TemplateContext::ResolveAll() {
    // Deferred work may defer more (nested references); run until none is left.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        auto fn = std::move(deferred_[i]);
        fn(root_);
    }
    deferred_.clear();
}

void TemplateContext::Error(const std::string& message) {
    Log::Warning("template " + (source_.empty() ? std::string("?") : source_) + ": " + message);
}

}  // namespace engine
