/*
 * Builds the mail text by plain joining; only ReadDeviceFacts touches the machine, so the other
 * two give the same text for the same input.
 */
#include "game/screens/ContactMail.h"

#include "game/platform/DeviceLocale.h"

namespace vorbel {

DeviceFacts ReadDeviceFacts(const std::string& version) {
    const DeviceLocale device = ReadDeviceLocale();
    return DeviceFacts{version, device.language, device.region, device.model};
}

std::string ContactSubject(const std::string& appName, const std::string& feedbackTitle) {
    return appName + " " + feedbackTitle;
}

std::string ContactBody(const DeviceFacts& facts) {
    std::string body = "My problem/suggestion is:";
    body.append(10, '\n');
    body += "Please don't delete the important info below!";
    // The leading break ends the notice, so the version starts its own line: "1.2" gives
    // "Version=1.2". An empty region leaves "Region=".
    body += "\nVersion=" + facts.version + "\n";
    body += "Language=" + facts.language + "\n";
    body += "Region=" + facts.region + "\n";
    body += "Model=" + facts.model + "\n";
    return body;
}

}  // namespace vorbel
