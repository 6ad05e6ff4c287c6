// Feeds arbitrary bytes to the content reader; whatever parses must write and
// parse back to the same records.
#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"
#include "game/level/LevelContentJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad input is logged, by design
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = vorbel::ParseLevelContent(text);
    if (!parsed) return 0;
    auto again = vorbel::ParseLevelContent(vorbel::WriteLevelContent(*parsed));
    if (!again || !(*again == *parsed)) std::abort();
    return 0;
}
