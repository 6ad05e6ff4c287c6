/*
 * Holds one process-wide Settings value; Use replaces it, then passes the new asset prefix to the
 * template library.
 */
#include "engine/core/Settings.h"

#include "engine/scene/Template.h"

namespace engine {

namespace {
Settings& Slot() {
    static Settings settings;
    return settings;
}
}  // namespace

const Settings& Settings::Get() {
    return Slot();
}

void Settings::Use(Settings settings) {
    Slot() = std::move(settings);
    TemplateLibrary::Get().SetPrefix(Slot().assetPrefix);
}

}  // namespace engine
