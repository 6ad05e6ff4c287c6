#pragma once
// The editor's undo history. Each step keeps the level content before and after one
// change (the very records the content writer writes), with the piece selected on each
// side, so that going back and forth rebuilds exactly what was there.
#include <cstddef>
#include <deque>
#include <vector>

#include "game/level/LevelContent.h"

namespace vorbel {

// The level content of the editor at one moment, and which piece (index into the
// placed pieces, -1 for none) is selected.
struct EditorState {
    std::vector<ElementData> content;
    int selected = -1;
};

class EditorHistory {
public:
    // The oldest steps go beyond this many.
    static constexpr size_t kMaxSteps = 200;

    // Forgets every step; `content` is what the editor holds now.
    void Reset(std::vector<ElementData> content);
    // Records a change from the content held now to `after`, selecting `selectedBefore`
    // when it is undone and `selectedAfter` when it is redone. Drops the redo steps.
    // False (and nothing recorded) when the content did not change.
    bool Record(int selectedBefore, std::vector<ElementData> after, int selectedAfter);
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The state to rebuild, or null when there is nothing to undo or redo.
    const EditorState* Undo();
    const EditorState* Redo();
    const std::vector<ElementData>& current() const { return current_; }
    size_t undoCount() const { return done_; }
    size_t redoCount() const { return steps_.size() - done_; }

private:
    struct Step {
        EditorState before, after;
    };
    std::deque<Step> steps_;
    size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
    std::vector<ElementData> current_;
};

}  // namespace vorbel
