/*
 * Both followers store target minus own position, then subtract it on each update: target 10 and
 * node 4 give offset 6, so target 15 puts the node at 9.
 */
#include "game/gameplay/PosFlow.h"

#include "engine/scene/Node.h"

namespace vorbel {

void PosFlow::Start() {
    if (engine::Node* t = target.get()) offset = t->localPosition() - node()->localPosition();
    started_ = true;
}

void PosFlow::Update(float) {
    engine::Node* t = target.get();
    if (!t) return;
    // The offset must be measured before the first move.
    if (!started_) Start();
    node()->SetLocalPosition(t->localPosition() - offset);
}

void CameraFlow::StartFlow() {
    if (!target) return;
    offset = target->position() - node()->position();
    flowed = true;
}

void CameraFlow::Update(float) {
    if (flowed && target) node()->SetPosition(target->position() - offset);
}

}  // namespace vorbel
