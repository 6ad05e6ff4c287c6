/*
 * Appends JSON strings and integers to a text buffer. A string is walked twice: the first pass
 * adds up its escaped length, the second writes into room of just that size. Both use the same
 * table and the same UTF-8 test and have to stay in step, or the writing would overrun the room or
 * fall short of it.
 */
#include "server/JsonText.h"

#include <charconv>
#include <cstring>

#include "server/Utf8.h"

namespace vorbel::server {
namespace {

// For each byte below 0x80: its escaped length, and the letter after the
// backslash of a two-byte escape. Bytes from 0x80 start UTF-8 sequences.
struct EscapeTable {
    unsigned char length[128];
    char letter[128];
    constexpr EscapeTable() : length(), letter() {
        for (int c = 0; c < 128; ++c) length[c] = c < 0x20 ? 6 : 1;
        const char escapes[][2] = {{'"', '"'},  {'\\', '\\'}, {'\n', 'n'}, {'\r', 'r'},
                                   {'\t', 't'}, {'\b', 'b'},  {'\f', 'f'}};
        for (const auto& e : escapes) {
            length[static_cast<unsigned char>(e[0])] = 2;
            letter[static_cast<unsigned char>(e[0])] = e[1];
        }
    }
};
constexpr EscapeTable kEscape;
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD, for a byte that starts no valid sequence

size_t EscapedLength(std::string_view text) {
    size_t length = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            length += kEscape.length[c];
            ++i;
        } else if (const size_t n = Utf8SequenceLength(text, i)) {
            length += n;
            i += n;
        } else {
            // Three bytes for U+FFFD, as in kReplacement, while the input moves on by one, so each
            // bad byte gets its own replacement.
            length += 3;
            ++i;
        }
    }
    return length;
}

char* WriteEscaped(std::string_view text, char* q) {
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t n = Utf8SequenceLength(text, i);
            if (n > 0) {
                std::memcpy(q, text.data() + i, n);
                q += n;
                i += n;
            } else {
                std::memcpy(q, kReplacement, 3);
                q += 3;
                ++i;
            }
            continue;
        }
        ++i;
        switch (kEscape.length[c]) {
            case 1:
                *q++ = static_cast<char>(c);
                break;
            case 2:
                *q++ = '\\';
                *q++ = kEscape.letter[c];
                break;
            default:
                std::memcpy(q, "\\u00", 4);
                q[4] = kHex[c >> 4];
                q[5] = kHex[c & 0xF];
                q += 6;
        }
    }
    return q;
}

}  // namespace

// Counting first and writing into exact room avoids a capacity check per byte.
void AppendJsonString(std::string& out, std::string_view text) {
    const size_t start = out.size();
    const size_t length = EscapedLength(text);
    // Two more for the quotes: the three characters a"b escape to 4, so 6 bytes are added.
    out.resize(start + length + 2);
    // Taken after the resize, which may move the buffer.
    char* p = out.data() + start;
    *p++ = '"';
    p = WriteEscaped(text, p);
    *p = '"';
}

void AppendJsonInt(std::string& out, int64_t value) {
    // The longest value, the smallest int64_t, takes 20 characters, so to_chars cannot run out of
    // room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace vorbel::server
