#pragma once
// The names the game gives the engine at start-up: its asset folder, the environment
// variables it reads and its data folder's name.
#include "engine/core/Settings.h"

namespace vorbel {

engine::Settings GameEngineSettings();
// Hands them to the engine (the program's start, and every headless start).
void UseGameEngineSettings();

}  // namespace vorbel
