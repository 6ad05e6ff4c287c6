/*
 * Turns a GET path into a file read from one folder and sends it with type, cache and compression
 * headers. The route hands the path and the Accept-Encoding header to AnswerWebFile, which first
 * reduces the path to a checked relative name, then reads the plain file and last looks for a
 * packed copy beside it. A failure at either of the first two steps leaves the answer at its
 * default status, 404. The helpers keep no state between requests, so each answer depends on its
 * arguments and on what the folder holds at that moment.
 */
#include "server/WebFiles.h"

#include <httplib.h>

#include <cctype>
#include <optional>
#include <vector>

#include "server/PromoFiles.h"

namespace vorbel::server {
namespace {

// 31536000 seconds is 365 days. This suits names that change with their content, since a browser
// holding the old copy won't ask again within that time.
constexpr const char* kForGood = "public, max-age=31536000, immutable";
constexpr const char* kBriefly = "public, max-age=60, must-revalidate";
constexpr size_t kMaxPathParts = 4;

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size test must come first: with a longer suffix the subtraction would wrap around and
    // substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// "a/b.js" from "/a/b.js" when every part is a plain name; "index.html" for "/".
std::optional<std::string> RelativePath(std::string_view path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    path.remove_prefix(1);
    if (path.empty()) return std::string("index.html");
    std::vector<std::string_view> parts;
    while (true) {
        const size_t slash = path.find('/');
        // On the last part slash is npos, so substr takes all that remains.
        std::string_view part = path.substr(0, slash);
        if (!IsPromoFileName(part)) return std::nullopt;
        parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // "/a/b/c/d.js" has four parts and passes; one folder deeper is refused.
    if (parts.size() > kMaxPathParts) return std::nullopt;
    std::string relative;
    for (std::string_view part : parts) relative += (relative.empty() ? "" : "/") + std::string(part);
    return relative;
}

}  // namespace

bool IsContentHashedName(std::string_view name) {
    const size_t ext = name.rfind('.');
    // With ext at 0, the ext - 1 below would wrap around and search the whole name.
    if (ext == std::string_view::npos || ext == 0) return false;
    const size_t hashStart = name.rfind('.', ext - 1);
    if (hashStart == std::string_view::npos || hashStart == 0) return false;
    // For "app.0123456789abcdef.js" ext is 20 and hashStart is 3, so the hash is the 16 characters
    // from index 4.
    const std::string_view hash = name.substr(hashStart + 1, ext - hashStart - 1);
    if (hash.size() < 16) return false;
    for (char c : hash)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

const char* WebContentType(std::string_view name) {
    static constexpr std::pair<std::string_view, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".css", "text/css; charset=utf-8"},
        {".png", "image/png"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
        {".drive", "text/plain; charset=utf-8"},
    };
    // The comparison is case-sensitive, so "A.PNG" gets the general binary type.
    for (const auto& [ext, type] : kTypes)
        if (EndsWith(name, ext)) return type;
    return "application/octet-stream";
}

// Takes the verdict of the first item that names the coding or is "*". Only the header's side is
// lower-cased, so coding must be passed in lower case. An empty header accepts nothing.
bool AcceptsEncoding(std::string_view header, std::string_view coding) {
    while (!header.empty()) {
        const size_t comma = header.find(',');
        std::string_view item = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        const size_t semi = item.find(';');
        const std::string name = Lower(Trim(item.substr(0, semi)));
        if (name != coding && name != "*") continue;
        if (semi == std::string_view::npos) return true;
        std::string_view param = Trim(item.substr(semi + 1));
        if (param.size() < 2 || Lower(param.substr(0, 2)) != "q=") return true;
        param.remove_prefix(2);
        // q=0, q=0.0, q=0.000: refused; any other weight accepts.
        bool zero = !param.empty() && param.front() == '0';
        // "q=0.5" starts as zero, then the 5 clears it and the coding is accepted. The min keeps
        // substr within range when nothing follows "q=".
        for (char c : param.substr(std::min<size_t>(1, param.size())))
            if (c != '.' && c != '0') zero = false;
        return !zero;
    }
    return false;
}

WebFileAnswer AnswerWebFile(const std::string& folder, std::string_view path,
                            std::string_view acceptEncoding) {
    WebFileAnswer answer;
    const std::optional<std::string> relative = RelativePath(path);
    if (!relative) return answer;
    // The plain file has to be readable even if a packed copy ends up being sent; a lone NAME.br
    // gives 404.
    std::optional<std::string> bytes = ReadPromoFile(folder, *relative, kMaxWebFileBytes);
    if (!bytes) return answer;
    // Without a slash rfind returns npos, and adding 1 wraps to 0, which keeps the whole name.
    const std::string_view name = std::string_view(*relative).substr(relative->rfind('/') + 1);
    answer.status = 200;
    // Type and caching come from the plain name, because "app.js.br" would match no known
    // extension.
    answer.contentType = WebContentType(name);
    answer.cacheControl = IsContentHashedName(name) ? kForGood : kBriefly;
    // The order here decides, not the client's weights: "gzip;q=1, br;q=0.5" still gets brotli if
    // that copy exists. If it can't be read, gzip is tried next.
    for (const char* coding : {"br", "gzip"}) {
        if (!AcceptsEncoding(acceptEncoding, coding)) continue;
        const std::string suffix = std::string(".") + (std::string_view(coding) == "br" ? "br" : "gz");
        if (auto packed = ReadPromoFile(folder, *relative + suffix, kMaxWebFileBytes)) {
            answer.contentEncoding = coding;
            bytes = std::move(packed);
            break;
        }
    }
    answer.body = std::move(*bytes);
    return answer;
}

void RegisterWebRoutes(httplib::Server& http, const std::string& folder) {
    // The folder is captured by value because the handler runs long after this function has
    // returned.
    http.Get(R"(/.*)", [folder](const httplib::Request& req, httplib::Response& res) {
        WebFileAnswer answer = AnswerWebFile(folder, req.path, req.get_header_value("Accept-Encoding"));
        res.status = answer.status;
        if (answer.status != 200) {
            res.set_content("not found\n", "text/plain; charset=utf-8");
            return;
        }
        res.set_header("Cache-Control", answer.cacheControl);
        // The answer depends on Accept-Encoding, so caches must keep one per coding.
        res.set_header("Vary", "Accept-Encoding");
        res.set_header("X-Content-Type-Options", "nosniff");
        if (!answer.contentEncoding.empty()) res.set_header("Content-Encoding", answer.contentEncoding);
        res.set_content(std::move(answer.body), answer.contentType);
        // The bytes go as they are: the library would compress a text type once more on the
        // fly when it sees the client's Accept-Encoding. The request is the library's own
        // (non-const) object, handed to routes as const.
        const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    });
}

}  // namespace vorbel::server
