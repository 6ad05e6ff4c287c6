/*
 * Makes the protocol's checksums and compares such texts without stopping at the first difference.
 */
#include "server/Signing.h"

#include "engine/core/Digest.h"

namespace vorbel::server {

std::string SignText(std::string_view text, std::string_view secret) {
    std::string signedText;
    signedText.reserve(text.size() + secret.size());
    signedText.append(text);
    signedText.append(secret);
    return engine::Sha1Hex(signedText);
}

bool SameSecretText(std::string_view a, std::string_view b) {
    // Bits set in `diff` stay set, so one differing byte is enough; "ab" against "abc" starts at 1
    // and fails although the shared bytes match.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace vorbel::server
