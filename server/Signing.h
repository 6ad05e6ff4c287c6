#pragma once
// Checksums of the level service protocol: SHA-1 (lower-case hex) of a text
// immediately followed by a secret.
#include <string>
#include <string_view>

namespace vorbel::server {

// Owner requests sign the exact body bytes with the session secret; sign-in signs
// the device id with the application secret.
std::string SignText(std::string_view text, std::string_view secret);

// Compares in time independent of where the texts differ, so that a checksum or
// key cannot be guessed byte by byte from response times.
bool SameSecretText(std::string_view a, std::string_view b);

}  // namespace vorbel::server
