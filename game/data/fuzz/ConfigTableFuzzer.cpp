// Feeds arbitrary bytes to the configuration table readers: the first byte picks
// the reader, the rest is the table's text. A level table that reads must write
// each level and read it back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/data/ConfigJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad input is logged, by design
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string table = "Config/Fuzz";
    switch (data[0] % 5) {
        case 0:
            for (const vorbel::LevelConfig& level : vorbel::ReadLevelConfigs(text, table)) {
                const auto again =
                    vorbel::ReadLevelConfigs("[" + vorbel::WriteLevelConfig(level) + "]", table);
                if (again.size() != 1 ||
                    vorbel::WriteLevelConfig(again[0]) != vorbel::WriteLevelConfig(level)) {
                    std::abort();
                }
            }
            break;
        case 1:
            vorbel::ReadSkinConfigs(text, table);
            break;
        case 2:
            vorbel::ReadDailyBonusConfigs(text, table);
            break;
        case 3:
            vorbel::ReadElementConfigs(text, table);
            break;
        default:
            vorbel::ReadServerConfig(text, table);
            break;
    }
    return 0;
}
