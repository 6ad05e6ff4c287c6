#pragma once
// Builds small animated GIFs in memory for tests: each frame one solid colour of a
// four-colour table, written with an uncompressed LZW stream (a clear code before every
// second pixel keeps the code width at three bits).
#include <cstdint>
#include <string>
#include <vector>

namespace render_test {

struct GifTestFrame {
    int colour = 0;    // index into kGifTestColours
    int delayCs = 10;  // hundredths of a second
};

// Red, blue, green, white.
inline constexpr uint8_t kGifTestColours[4][3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};

// Appends v as two bytes, low first.
inline void GifU16(std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// The header and the screen of w x h with a global table of the four test colours.
inline std::string GifHead(int w, int h) {
    std::string out = "GIF89a";
    GifU16(out, w);
    GifU16(out, h);
    out += static_cast<char>(0x81);  // a global table of four colours
    out += '\0';
    out += '\0';
    for (const auto& c : kGifTestColours) out.append(reinterpret_cast<const char*>(c), 3);
    return out;
}

inline std::string AnimatedGifBytes(int w, int h, const std::vector<GifTestFrame>& frames) {
    std::string out = GifHead(w, h);
    auto u16 = [&](int v) { GifU16(out, v); };
    out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const GifTestFrame& f : frames) {
        out += std::string("\x21\xF9\x04\x04", 4);  // keep the frame under the next one
        u16(f.delayCs);
        out += '\0';
        out += '\0';
        out += '\x2C';
        u16(0);
        u16(0);
        u16(w);
        u16(h);
        out += '\0';
        out += '\x02';  // LZW minimum code size
        std::vector<int> codes;
        for (int i = 0; i < w * h; ++i) {
            if (i % 2 == 0) codes.push_back(4);  // clear
            codes.push_back(f.colour);
        }
        codes.push_back(5);  // end of information
        std::string data;
        uint32_t bits = 0;
        int count = 0;
        for (int code : codes) {
            bits |= static_cast<uint32_t>(code) << count;
            count += 3;
            while (count >= 8) {
                data += static_cast<char>(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0) data += static_cast<char>(bits & 0xFF);
        for (size_t at = 0; at < data.size(); at += 255) {
            const std::string block = data.substr(at, 255);
            out += static_cast<char>(block.size());
            out += block;
        }
        out += '\0';
    }
    out += '\x3B';
    return out;
}

// A GIF whose headers state a screen and frames of any size, with next to no pixel data
// (each frame's LZW stream is a clear code and the end): the shape of a decompression
// bomb, a few dozen bytes that would decode to gigabytes.
struct GifFrameSize {
    int w = 0, h = 0;
};
inline std::string GifOfSizes(int screenW, int screenH, const std::vector<GifFrameSize>& frames) {
    std::string out = GifHead(screenW, screenH);
    auto u16 = [&](int v) { GifU16(out, v); };
    for (const GifFrameSize& f : frames) {
        out += '\x2C';
        u16(0);
        u16(0);
        u16(f.w);
        u16(f.h);
        out += '\0';
        out += std::string("\x02\x01\x2C\x00", 4);  // code size 2; one block: clear, end
    }
    out += '\x3B';
    return out;
}

// The start and end of a PNG that states its size (the IHDR chunk) around no image data.
inline std::string PngOfSize(uint32_t w, uint32_t h) {
    auto u32 = [](uint32_t v) {
        std::string b(4, '\0');
        for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
        return b;
    };
    return std::string("\x89PNG\r\n\x1a\n", 8) + u32(13) + "IHDR" + u32(w) + u32(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + u32(0) + u32(0) + "IEND" +
           std::string("\xAE\x42\x60\x82", 4);
}

}  // namespace render_test
