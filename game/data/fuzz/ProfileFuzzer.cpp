// Feeds arbitrary bytes to the stored-profile reader; whatever it reads must
// write and read back to the same profile.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/data/PlayerInfoJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad input is logged, by design
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<vorbel::PlayerInfo> read = vorbel::ReadPlayerInfo(text);
    if (!read) return 0;
    read->token.reset();  // never part of the written text
    std::optional<vorbel::PlayerInfo> again = vorbel::ReadPlayerInfo(vorbel::WritePlayerInfo(*read));
    if (!again || !(*again == *read)) std::abort();
    return 0;
}
