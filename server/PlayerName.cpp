#include "server/PlayerName.h"

#include "server/LevelService.h"
#include "server/Utf8.h"

namespace vorbel::server {
namespace {

// C0, DEL and C1: they break lines in the lobby and logs, or draw nothing.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Unicode White_Space, apart from the controls already refused.
bool IsWhiteSpace(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::optional<std::string> PlayerNameProblem(std::string_view name) {
    size_t count = 0;
    bool visible = false;
    for (size_t i = 0; i < name.size(); ++count) {
        const size_t length = Utf8SequenceLength(name, i);
        if (length == 0) return "not valid UTF-8";
        const char32_t c = Utf8CodePoint(name, i, length);
        if (IsControl(c)) return "control character";
        visible = visible || !IsWhiteSpace(c);
        i += length;
    }
    if (count < 1 || count > kMaxPlayerNameChars) return "1 to 32 characters";
    if (!visible) return "only white space";
    return std::nullopt;
}

}  // namespace vorbel::server
