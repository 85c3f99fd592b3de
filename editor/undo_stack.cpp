/*
 * Moves steps between two stacks, done and undone, whose last entries are the next to undo and to
 * redo.
 */
#include "vellum/editor/undo_stack.h"

#include <utility>

namespace vellum::editor {

void UndoStack::push(Step step)
{
    // The serial goes on counting through clear, so a state number is not given twice.
    done_.push_back(Entry{std::move(step), ++last_serial_});
    undone_.clear();
}

const Step* UndoStack::undo(Drawing& drawing)
{
    if (done_.empty())
        return nullptr;
    const Step& step = done_.back().step;
    for (auto edit = step.rbegin(); edit != step.rend(); ++edit)
        edit->undo(drawing);
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    // step named the entry just popped, so the result points at its new place.
    return &undone_.back().step;
}

const Step* UndoStack::redo(Drawing& drawing)
{
    if (undone_.empty())
        return nullptr;
    for (const Edit& edit : undone_.back().step)
        edit.redo(drawing);
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return &done_.back().step;
}

void UndoStack::clear() noexcept
{
    done_.clear();
    undone_.clear();
}

} // namespace vellum::editor
