#include "server/PlayerName.h"

#include "server/LevelService.h"
#include "server/Utf8.h"

namespace vorbel::server {
namespace {

// C0, DEL and C1: they break lines in the lobby and logs, or draw nothing.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Unicode White_Space, apart from the controls and separators refused on their own.
bool IsWhiteSpace(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Characters that draw nothing: zero-width ones and the fillers that pass for letters.
bool IsInvisible(char32_t c) {
    return c == 0x200B || c == 0x200D || c == 0xFEFF || c == 0x3164 || c == 0x2800;
}

// Embeddings, overrides and isolates: they turn the text after them around, in the
// lobby and in any log that shows the name.
bool IsBidiControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Line and paragraph separators break a name over lines, as a newline does.
bool IsSeparator(char32_t c) {
    return c == 0x2028 || c == 0x2029;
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
        if (IsBidiControl(c)) return "bidirectional control";
        if (IsSeparator(c)) return "line separator";
        visible = visible || !(IsWhiteSpace(c) || IsInvisible(c));
        i += length;
    }
    if (count < 1 || count > kMaxPlayerNameChars) return "1 to 32 characters";
    if (!visible) return "shows nothing";
    return std::nullopt;
}

}  // namespace vorbel::server
