/*
 * Both checksums are hex SHA-1 over two strings joined without a separator; the URL itself is not
 * part of the signed text.
 */
#include "game/online/LevelServiceProtocol.h"

#include "engine/core/Digest.h"

namespace vorbel {

std::string SignUrl(const std::string& url, std::string_view body, std::string_view secret) {
    std::string signedText(body);
    signedText.append(secret);
    // A '?' anywhere in the URL counts, so "/a?x=1" continues with "&checksum=".
    const char* joiner = url.find('?') == std::string::npos ? "?checksum=" : "&checksum=";
    return url + joiner + engine::Sha1Hex(signedText);
}

std::string LoginChecksum(std::string_view deviceId, std::string_view appSecret) {
    std::string signedText(deviceId);
    signedText.append(appSecret);
    return engine::Sha1Hex(signedText);
}

}  // namespace vorbel
