#pragma once
// The feedback mail the settings dialog opens: subject and body with the facts a
// developer needs to answer (version, language, region, device model).
#include <string>

namespace vorbel {

struct DeviceFacts {
    std::string version;
    std::string language;  // the system language's name ("English")
    std::string region;    // the current region's name; may be empty
    std::string model;
};

// The facts of this machine with the given version: the language and region of the
// locale in the environment, the machine's product name.
DeviceFacts ReadDeviceFacts(const std::string& version);

std::string ContactSubject(const std::string& appName, const std::string& feedbackTitle);
// Ten empty lines to write in, then the four fact lines, each ending with a line break,
// present even when a fact is empty.
std::string ContactBody(const DeviceFacts& facts);

}  // namespace vorbel
