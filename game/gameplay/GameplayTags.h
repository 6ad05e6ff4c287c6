#pragma once
// Tags the level objects are recognised by; interned once, compared by id.
#include "engine/scene/Tag.h"

namespace vorbel::tags {

engine::TagId Player();
engine::TagId Obstacle();
engine::TagId Spring();
engine::TagId Spring2();
engine::TagId Balloon();
engine::TagId Anti();
engine::TagId Anti2();
engine::TagId SpeedChange();

}  // namespace vorbel::tags
