#pragma once
// The game's web page, served from the level service's own origin (--web-dir DIR):
// GET / answers DIR/index.html and GET /PATH the file DIR/PATH, where each part of PATH is
// a plain name as in the promotion folder and nothing leads out of DIR. A file with a
// content hash in its name (NAME.0123456789abcdef.EXT) never changes and is cached for
// good; the page and the other files briefly. When the client accepts brotli or gzip and
// the folder holds NAME.br or NAME.gz beside NAME, that copy is sent instead.
//
// The answer is worked out apart from the HTTP library (AnswerWebFile), so only
// RegisterWebRoutes knows how requests arrive.
#include <cstddef>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace vorbel::server {

inline constexpr size_t kMaxWebFileBytes = 64u << 20;

struct WebFileAnswer {
    int status = 404;
    std::string body;
    std::string contentType;
    std::string contentEncoding;  // "br", "gzip" or "" for the file as it is
    std::string cacheControl;
};

// The answer to GET path (the request's path, without its query) with this Accept-Encoding.
WebFileAnswer AnswerWebFile(const std::string& folder, std::string_view path,
                            std::string_view acceptEncoding);
// NAME.HASH.EXT with at least 16 lower-case hexadecimal digits of hash.
bool IsContentHashedName(std::string_view name);
// "application/wasm" and the like from the name's extension.
const char* WebContentType(std::string_view name);
// Whether the Accept-Encoding header accepts this coding (a q of 0 refuses it).
bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding);

// GET (and HEAD) of every path no earlier route answered: register after the others.
void RegisterWebRoutes(httplib::Server& http, const std::string& folder);

}  // namespace vorbel::server
