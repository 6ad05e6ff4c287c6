/*
 * Keeps a vector of listeners per event name and calls them on dispatch. Registering appends to
 * the vector, removal erases from it in place, and dispatch walks that same live vector, so what a
 * listener adds or removes while it is called changes the list being walked. An emptied vector
 * stays in the map under its name.
 */
#include "game/core/TTEventDispatcher.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace vorbel {

bool TTEventDispatcher::AddEventListener(const std::string& eventType, const TTListenerSelector& sel) {
    // The empty name is refused here because RemoveAllEventListeners reads it as every event.
    if (eventType.empty()) return false;
    // A duplicate is only logged and still appended: registered twice, a listener runs twice per
    // dispatch and needs two removals.
    if (HasEventListener(eventType, sel)) engine::Log::Warning("重复监听！type=" + eventType);
    auto& list = m_dictListeners[eventType];
    if (!list) list = std::make_shared<ListenerList>();
    list->push_back({sel.owner(), sel});
    return true;
}

bool TTEventDispatcher::HasEventListener(const std::string& eventType, const TTListenerSelector& sel) const {
    auto it = m_dictListeners.find(eventType);
    if (it == m_dictListeners.end() || !it->second) return false;
    for (const auto& p : *it->second)
        if (p.selector == sel) return true;
    return false;
}

bool TTEventDispatcher::RemoveEventListener(const std::string& eventType, const TTListenerSelector& sel) {
    // This check also ensures that the lookup below finds an existing, non-null list.
    if (!HasEventListener(eventType, sel)) return false;
    auto& list = *m_dictListeners[eventType];
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->selector == sel) {
            list.erase(it);
            break;
        }
    }
    return true;
}

void TTEventDispatcher::RemoveAllEventListenersWithTarget(const void* target, const std::string& targetText) {
    for (auto& [name, list] : m_dictListeners) {
        if (!list) continue;
        // Going down, an erase shifts only entries already visited: removing index 2 of 4 moves
        // old index 3, and index 1 comes next.
        for (size_t i = list->size(); i-- > 0;)
            if ((*list)[i].listener == target) list->erase(list->begin() + static_cast<long>(i));
    }
    engine::Log::Info("removeAllEventListenersWithTarget by " + targetText);
}

bool TTEventDispatcher::RemoveAllEventListeners(const std::string& eventType) {
    if (eventType.empty()) {
        m_dictListeners.clear();
        return true;
    }
    if (auto it = m_dictListeners.find(eventType); it != m_dictListeners.end() && it->second)
        it->second->clear();
    return false;
}

int TTEventDispatcher::DispatchEvent(const std::string& eventType, ITTEventData* data) {
    TTEvent e(eventType);
    e.data = data;
    return DispatchEvent(e);
}

int TTEventDispatcher::DispatchEvent(TTEvent& e) {
    auto it = m_dictListeners.find(e.eventType);
    if (it == m_dictListeners.end() || !it->second) return 0;
    std::shared_ptr<ListenerList> list = it->second;  // keeps the list alive through the walk
    const size_t n = list->size();
    if (n == 0) return 0;
    // The live list is walked by index from the newest registration down; a listener
    // that removes itself (or others) must not make the walk read past the end.
    for (size_t i = n; i-- > 0;) {
        // After a listener empties a list of three at i = 2, indexes 1 and 0 are skipped here.
        if (i >= list->size()) continue;
        TTListenerSelector sel = (*list)[i].selector;  // copy: the entry may go during the call
        sel(e);
    }
    return static_cast<int>(n);
}

}  // namespace vorbel
