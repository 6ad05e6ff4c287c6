#include "game/gameplay/GameplayTags.h"

namespace vorbel::tags {

// Each id is interned on first use and kept, so hot paths compare integers.
#define VORBEL_TAG(fn, text)                                        \
    engine::TagId fn() {                                            \
        static const engine::TagId id = engine::Tags::Intern(text); \
        return id;                                                  \
    }
VORBEL_TAG(Player, "Player")
VORBEL_TAG(Obstacle, "Obstacle")
VORBEL_TAG(Spring, "Spring")
VORBEL_TAG(Spring2, "Spring2")
VORBEL_TAG(Balloon, "Balloon")
VORBEL_TAG(Anti, "Anti")
VORBEL_TAG(Anti2, "Anti2")
VORBEL_TAG(SpeedChange, "SpeedChange")
#undef VORBEL_TAG

}  // namespace vorbel::tags
