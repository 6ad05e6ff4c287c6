#pragma once

namespace vorbel {

// The challenge lobby, my levels, their grid item and the sign-in dialog.
void RegisterOnlineScreens();

}  // namespace vorbel
