#pragma once
// Process-wide event bus. The most recently registered listener is called first.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/core/NodeSingleton.h"
#include "game/core/TTEvent.h"

namespace vorbel {

class TTEventDispatcher : public NodeSingleton<TTEventDispatcher> {
public:
    using ListenerList = std::vector<TTPairOfListenerAndSelector>;

    bool AddEventListener(const std::string& eventType, const TTListenerSelector& sel);
    bool HasEventListener(const std::string& eventType, const TTListenerSelector& sel) const;
    bool RemoveEventListener(const std::string& eventType, const TTListenerSelector& sel);
    void RemoveAllEventListenersWithTarget(const void* target, const std::string& targetText);
    template <class O>
    void RemoveAllEventListenersWithTarget(O* target) {
        RemoveAllEventListenersWithTarget(static_cast<const void*>(target), DescribeTarget(target));
    }
    bool RemoveAllEventListeners(const std::string& eventType);

    int DispatchEvent(const std::string& eventType, ITTEventData* data = nullptr);
    int DispatchEvent(TTEvent& e);

    // Lists are shared so a dispatch keeps walking its list even if the map is cleared.
    std::unordered_map<std::string, std::shared_ptr<ListenerList>> m_dictListeners;

private:
    template <class O>
    static std::string DescribeTarget(O* target) {
        if constexpr (std::is_base_of_v<engine::Component, O>) {
            if (target && target->node()) return target->node()->name() + " (" + target->TypeName() + ")";
        }
        return typeid(O).name();
    }
};

}  // namespace vorbel
