#include "engine/core/Digest.h"

// libmd: the message digests of the BSD libc, the same small library on the desktop and
// in the browser build. The random bytes come from the system's entropy source.
#include <md5.h>
#include <sha1.h>
#include <sha2.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

const uint8_t* Bytes(std::string_view bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

std::string ToHex(const unsigned char* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        // High half first, and always two digits a byte: 0x0A becomes "0a".
        out[2 * i] = kDigits[data[i] >> 4];
        out[2 * i + 1] = kDigits[data[i] & 0xF];
    }
    return out;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    char out[MD5_DIGEST_STRING_LENGTH];
    return MD5Data(Bytes(bytes), bytes.size(), out);
}
std::string Sha1Hex(std::string_view bytes) {
    char out[SHA1_DIGEST_STRING_LENGTH];
    return SHA1Data(Bytes(bytes), bytes.size(), out);
}
std::string Sha256Hex(std::string_view bytes) {
    char out[SHA256_DIGEST_STRING_LENGTH];
    return SHA256Data(Bytes(bytes), bytes.size(), out);
}

std::string RandomHex(size_t byteCount) {
    std::vector<unsigned char> buffer(byteCount);
    // getentropy hands out at most 256 bytes a call.
    for (size_t done = 0; done < buffer.size();) {
        size_t chunk = std::min<size_t>(256, buffer.size() - done);
        if (getentropy(buffer.data() + done, chunk) != 0) {
            throw std::runtime_error("no cryptographic random source");
        }
        done += chunk;
    }
    return ToHex(buffer.data(), buffer.size());
}

}  // namespace engine
