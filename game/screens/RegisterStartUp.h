#pragma once

namespace vorbel {

// The start-up and lifecycle components for templates, and the reset tool's scene.
void RegisterStartUpComponents();

}  // namespace vorbel
