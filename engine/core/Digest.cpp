/*
 * Hashes bytes with OpenSSL and returns the result as hexadecimal text. The public digest
 * functions differ only in the algorithm they hand to DigestHex, which shares ToHex with
 * RandomHex. A failure in OpenSSL is thrown as std::runtime_error, so a returned string is a
 * complete result.
 */
#include "engine/core/Digest.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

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

std::string DigestHex(const EVP_MD* md, std::string_view bytes) {
    // Large enough for any digest; size then receives the real length, such as 16 bytes for MD5,
    // which makes 32 digits.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out, &size, md, nullptr) != 1) {
        throw std::runtime_error("digest failed");
    }
    return ToHex(out, size);
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    return DigestHex(EVP_md5(), bytes);
}
std::string Sha1Hex(std::string_view bytes) {
    return DigestHex(EVP_sha1(), bytes);
}
std::string Sha256Hex(std::string_view bytes) {
    return DigestHex(EVP_sha256(), bytes);
}

std::string RandomHex(size_t byteCount) {
    std::vector<unsigned char> buffer(byteCount);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
        throw std::runtime_error("no cryptographic random source");
    }
    return ToHex(buffer.data(), buffer.size());
}

}  // namespace engine
