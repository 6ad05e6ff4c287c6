/*
 * Runs the erase once from Start and keeps the outcome in a flag, so it can be read after the
 * scene has started.
 */
#include "game/screens/ClearPlayerPreb.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace vorbel {

bool ClearPlayerPreb::ClearAll() {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    // A closed store is never asked to delete; both cases log an error and return false.
    if (!store.isOpen() || !store.DeleteAll()) {
        engine::Log::Error("ClearPlayerPreb: the store could not be erased");
        return false;
    }
    engine::Log::Info("ClearPlayerPreb: every stored value erased");
    return true;
}

void ClearPlayerPreb::Start() {
    cleared = ClearAll();
}

}  // namespace vorbel
