/*
 * Undo and redo move one cursor, done_, along the recorded steps, and each also brings current_ in
 * line, since Record compares new content against it.
 */
#include "game/editor/EditorHistory.h"

#include <utility>

namespace vorbel {

void EditorHistory::Reset(std::vector<ElementData> content) {
    steps_.clear();
    done_ = 0;
    current_ = std::move(content);
}

bool EditorHistory::Record(int selectedBefore, std::vector<ElementData> after, int selectedAfter) {
    if (after == current_) return false;
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    steps_.push_back({{current_, selectedBefore}, {after, selectedAfter}});
    // Losing the oldest step shifts the indices, so done_ is taken from the size afterwards.
    if (steps_.size() > kMaxSteps) steps_.pop_front();
    done_ = steps_.size();
    current_ = std::move(after);
    return true;
}

const EditorState* EditorHistory::Undo() {
    if (!CanUndo()) return nullptr;
    // The returned pointer leads into steps_, so use it before the next Reset or Record.
    const EditorState& s = steps_[--done_].before;
    current_ = s.content;
    return &s;
}

const EditorState* EditorHistory::Redo() {
    if (!CanRedo()) return nullptr;
    const EditorState& s = steps_[done_++].after;
    current_ = s.content;
    return &s;
}

}  // namespace vorbel
