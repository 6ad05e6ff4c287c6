// Feeds arbitrary bytes to the node template reader and builds whatever parses,
// with the engine's render and UI components registered, as the game loads them.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad input is logged, by design
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Json root =
        engine::Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (root.is_discarded() || !root.is_object()) return 0;
    const engine::Template fuzzed("Fuzz/Input", std::move(root));
    std::unique_ptr<engine::Node> tree = fuzzed.Build();
    return 0;
}
