/*
 * Maps each endpoint name to its path and computes the checksums that requests carry. Both
 * checksums hash the message text first and the secret right after it, with no separator, so
 * whoever verifies one must join the two in the same way.
 */
#include "game/online/LevelServiceProtocol.h"

#include "engine/core/Digest.h"

namespace vorbel {

std::string_view ProtocolPath(ProtocolName name) {
    switch (name) {
        case ProtocolName::LOGIN:
            return "/session/login";
        case ProtocolName::UPLOAD_LEVEL:
            return "/level_auth/upload";
        case ProtocolName::FETCH_LEVELS:
            return "/level/list";
        case ProtocolName::FETCH_MY_LEVELS:
            return "/level_auth/my_list";
        case ProtocolName::FEED_BACK_LEVEL:
            return "/level/feedback";
        case ProtocolName::CHALLENGE_COUNT:
            return "/level/challenge_count";
        case ProtocolName::WIN_COUNT:
            return "/level/win_count";
        case ProtocolName::REVIEW_LEVELS:
            return "/level/review_list";
        case ProtocolName::REVIEW:
            return "/tools/review";
        case ProtocolName::RECOMMEND:
            return "/tools/recommend";
        case ProtocolName::DELETE:
            return "/level_auth/delete";
        case ProtocolName::EDIT_LEVEL:
            return "/level_auth/edit";
        case ProtocolName::FIX_WINRATE:
            return "/tools/fix_win_rate";
        case ProtocolName::FIX_LIKERATE:
            return "/tools/fix_like_rate";
        case ProtocolName::CANCEL_RECOMMEND:
            return "/tools/cancel_recommend";
    }
    // Reached only by a number cast to ProtocolName that matches no enumerator. With no default
    // case, a compiler can warn when a new name has no path.
    return "";
}

std::string SignUrl(const std::string& url, std::string_view body, std::string_view secret) {
    // The body must be the exact text that is posted: the same record written with other spacing
    // or member order gives another checksum.
    std::string signedText(body);
    signedText.append(secret);
    const char* joiner = url.find('?') == std::string::npos ? "?checksum=" : "&checksum=";
    return url + joiner + engine::Sha1Hex(signedText);
}

std::string LoginChecksum(std::string_view deviceId, std::string_view appSecret) {
    std::string signedText(deviceId);
    signedText.append(appSecret);
    return engine::Sha1Hex(signedText);
}

}  // namespace vorbel
