#include "editor/undo_stack.h"

#include <utility>

namespace vellum::editor {

void UndoStack::push(Edit edit)
{
    done_.push_back(Entry{std::move(edit), ++last_serial_});
    undone_.clear();
}

const Edit* UndoStack::undo(Drawing& drawing)
{
    if (done_.empty())
        return nullptr;
    done_.back().edit.undo(drawing);
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return &undone_.back().edit;
}

const Edit* UndoStack::redo(Drawing& drawing)
{
    if (undone_.empty())
        return nullptr;
    undone_.back().edit.redo(drawing);
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return &done_.back().edit;
}

void UndoStack::clear() noexcept
{
    done_.clear();
    undone_.clear();
}

} // namespace vellum::editor
