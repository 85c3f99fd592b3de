#pragma once

#include <cstdint>
#include <vector>

#include "vellum/editor/edit.h"

namespace vellum::editor {

// One user action as the history keeps it: the edits it made, in order,
// undone together last to first.
using Step = std::vector<Edit>;

// The steps since the last New or Open, and those undone since the last
// new step. An undo or redo that fails leaves its step where it was.
class UndoStack {
public:
    // Keeps a step of at least one edit; forgets what was undone.
    void push(Step step);
    bool can_undo() const noexcept { return !done_.empty(); }
    bool can_redo() const noexcept { return !undone_.empty(); }
    // Undoes the last step on the drawing and gives it; null when there is none.
    const Step* undo(Drawing& drawing);
    // Redoes the last step undone and gives it; null when there is none.
    const Step* redo(Drawing& drawing);
    void clear() noexcept;
    // Names the point of the history that the drawing is at: the same
    // again when undo or redo come back to it, never the same after other
    // steps; 0 before any step since the last clear.
    uint64_t state() const noexcept { return done_.empty() ? 0 : done_.back().serial; }

private:
    struct Entry {
        Step step;
        uint64_t serial;
    };

    std::vector<Entry> done_;
    std::vector<Entry> undone_;
    uint64_t last_serial_ = 0;
};

} // namespace vellum::editor
