#pragma once
// Standard digests as lower-case hexadecimal text.
#include <string>
#include <string_view>

namespace engine {

std::string Md5Hex(std::string_view bytes);
std::string Sha1Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);
// Cryptographically random bytes, as hexadecimal text of 2 * byteCount digits.
std::string RandomHex(size_t byteCount);

}  // namespace engine
