#pragma once
// The device facts the ad analytics report: the system language's name, the current
// region and the device model, read once from the locale in the environment and the
// machine's product name.
#include <string>

namespace vorbel {

struct DeviceLocale {
    std::string language;  // "English"
    std::string region;    // "GB"; empty when the locale names none
    std::string model;
};

// From a POSIX locale name ("en_GB.UTF-8@euro") and a product name ("" gives "Linux desktop").
DeviceLocale MakeDeviceLocale(const std::string& locale, const std::string& productName);
// This machine's now: the locale in the environment (LC_ALL, LC_MESSAGES, LANG, the
// first set) and the machine's product name.
DeviceLocale ReadDeviceLocale();
// This machine's, read on first use.
const DeviceLocale& CurrentDeviceLocale();

}  // namespace vorbel
