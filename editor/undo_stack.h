#pragma once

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

private:
    std::vector<Edit> done_;
    std::vector<Edit> undone_;
};

} // namespace vellum::editor
