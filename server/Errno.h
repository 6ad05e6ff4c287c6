#pragma once
// Application error codes of the level service. They travel as HTTP 200 with
// {"errno":N,"errmsg":"..."}, so the game's client treats them as failed results.
namespace vorbel::server {

enum class Errno : int {
    Ok = 0,
    BadRequest = 1,            // body is not a JSON object, or a field has the wrong type
    InvalidValue = 2,          // a field is outside its allowed range
    BadChecksum = 3,           // sign-in or URL checksum does not match
    NotLoggedIn = 4,           // unknown or expired session token
    NoSuchLevel = 5,           // no such level (or not the caller's, for owner requests)
    InvalidContent = 6,        // content is not a level of 7..51 elements within 64 KiB
    InvalidPlayerName = 7,     // player name is not 1..32 characters
    ModeratorKeyRequired = 8,  // header X-Moderator-Key missing or wrong
    ServerError = 9,           // storage failure; the request may be retried
    ShotDoesNotWin = 10,       // the content's recorded shot, replayed, does not win
    ServerBusy = 11,           // too many uploads wait for their replay; try again later
};

const char* ErrnoMessage(Errno code);

}  // namespace vorbel::server
