#pragma once
// What every HTTP back end (libcurl on the desktop, the page's fetch in the browser)
// shares: the schemes it accepts and the texts of its failures.
#include <cstddef>
#include <string>

namespace engine::net {

// http:// or https://, in any case.
bool HasWebScheme(const std::string& url);
// "response larger than N bytes"
std::string TooLargeError(size_t maxResponseBytes);
// "HTTP 404 Not Found" (the reason phrase when the answer had one)
std::string StatusError(int status, const std::string& reason);

}  // namespace engine::net
