#pragma once
// Opens a URL with the desktop's opener ("xdg-open"), started directly with a fixed
// argument vector (never through a shell), so nothing in the URL can change the command.
// Only URLs with a known scheme are passed on.
#include <string>

namespace vorbel {

enum class OpenResult { Opened, NoOpener, Refused };

// Starts the opener for url; NoOpener when there is no opener or no display.
OpenResult OpenUrlWithDesktop(const std::string& url);
// Collects finished opener processes (called once per frame by the desktop host).
void ReapUrlOpeners();

// Percent-encodes everything but unreserved characters (RFC 3986).
std::string PercentEncode(const std::string& text);
// True for "https://", "http://" and "mailto:" URLs free of control characters and spaces.
bool IsOpenableUrl(const std::string& url);

}  // namespace vorbel
