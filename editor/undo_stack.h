#pragma once

#include <cstdint>
#include <vector>

#include "editor/edit.h"

namespace vellum::editor {

// The edits since the last New or Open, and those undone since the last
// new edit. An undo or redo that fails leaves its edit where it was.
class UndoStack {
public:
    // Forgets what was undone.
    void push(Edit edit);
    bool can_undo() const noexcept { return !done_.empty(); }
    bool can_redo() const noexcept { return !undone_.empty(); }
    // Undoes the last edit on the drawing and gives it; null when there is none.
    const Edit* undo(Drawing& drawing);
    // Redoes the last edit undone and gives it; null when there is none.
    const Edit* redo(Drawing& drawing);
    void clear() noexcept;
    // Names the point of the history that the drawing is at: the same
    // again when undo or redo come back to it, never the same after other
    // edits; 0 before any edit since the last clear.
    uint64_t state() const noexcept { return done_.empty() ? 0 : done_.back().serial; }

private:
    struct Entry {
        Edit edit;
        uint64_t serial;
    };

    std::vector<Entry> done_;
    std::vector<Entry> undone_;
    uint64_t last_serial_ = 0;
};

} // namespace vellum::editor
