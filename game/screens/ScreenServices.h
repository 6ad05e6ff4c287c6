#pragma once
// The host services these screens ask for: the mail composer, the store page and
// analytics events. Each is one host operation; the screens call nothing else.
#include <string>

namespace vorbel::screens {

void SendEmail(const std::string& address, const std::string& title, const std::string& body);
void OpenMarket(const std::string& packageName);
// An analytics event without parameters.
void TrackEvent(const std::string& name);

}  // namespace vorbel::screens
