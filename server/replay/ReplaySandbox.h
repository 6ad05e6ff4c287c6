#pragma once
// The replay program's own part of its confinement, on top of what the server set up
// before starting it.

namespace vorbel::server {

// From now on this process starts no program and no process (threads still start).
// False when the filter could not be loaded.
bool GiveUpNewPrograms();

}  // namespace vorbel::server
