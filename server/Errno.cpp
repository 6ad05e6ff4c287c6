/*
 * Maps each error code to a fixed English text; the texts are literals, so callers never free
 * them.
 */
#include "server/Errno.h"

namespace vorbel::server {

const char* ErrnoMessage(Errno code) {
    // There is no default case, so compilers that check enum switches can warn when a new code
    // lacks its text. A number cast to Errno without being one of its codes falls through to the
    // last return.
    switch (code) {
        case Errno::Ok:
            return "ok";
        case Errno::BadRequest:
            return "bad request";
        case Errno::InvalidValue:
            return "invalid value";
        case Errno::BadChecksum:
            return "bad checksum";
        case Errno::NotLoggedIn:
            return "not logged in";
        case Errno::NoSuchLevel:
            return "no such level";
        case Errno::InvalidContent:
            return "invalid level content";
        case Errno::InvalidPlayerName:
            return "invalid player name";
        case Errno::ModeratorKeyRequired:
            return "moderator key required";
        case Errno::ServerError:
            return "server error";
        case Errno::ShotDoesNotWin:
            return "recorded shot does not win";
        case Errno::ServerBusy:
            return "server busy, try again";
    }
    return "unknown error";
}

}  // namespace vorbel::server
