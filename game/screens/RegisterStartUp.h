#pragma once

namespace vorbel {

// The start-up and lifecycle components for templates.
void RegisterStartUpComponents();
// The reset tool's scene, which erases the store as it starts: only `vorbel reset`
// registers it, after asking, so no other way (a --scene flag) leads there.
void RegisterResetScene();

}  // namespace vorbel
