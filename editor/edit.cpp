/*
 * Holds one change to a drawing as data that can be played either way: undo brings back the
 * earlier state, redo the later one. Each factory fills the fields its kind needs and leaves the
 * rest empty or zero. An edit keeps the shape's slot, which outlives removal and is refilled by
 * recreate. Stored positions fit only the stack as it was, so edits must be undone newest first
 * and redone in their first order.
 */
#include "vellum/editor/edit.h"

#include <utility>

namespace vellum::editor {

Edit::Edit(Kind kind, ShapeSlot shape, std::u16string before, std::u16string after, size_t from, size_t to)
    : kind_(kind)
    , shape_(std::move(shape))
    , before_(std::move(before))
    , after_(std::move(after))
    , from_(from)
    , to_(to)
{
}

Edit Edit::made(ShapeSlot shape, std::u16string record)
{
    return Edit(Kind::made, std::move(shape), {}, std::move(record), 0, 0);
}

Edit Edit::removed(ShapeSlot shape, std::u16string record, size_t index)
{
    return Edit(Kind::removed, std::move(shape), std::move(record), {}, index, 0);
}

Edit Edit::changed(ShapeSlot shape, std::u16string before, std::u16string after)
{
    return Edit(Kind::changed, std::move(shape), std::move(before), std::move(after), 0, 0);
}

Edit Edit::restacked(ShapeSlot shape, size_t from, size_t to)
{
    return Edit(Kind::restacked, std::move(shape), {}, {}, from, to);
}

void Edit::undo(Drawing& drawing) const
{
    switch (kind_) {
    case Kind::made:
        drawing.remove(shape_);
        return;
    case Kind::removed:
        // recreate leaves the shape on top, so place then moves it down: B removed from A B C
        // returns as A C B, and index 1 gives A B C.
        drawing.recreate(shape_, before_);
        drawing.place(shape_, from_);
        return;
    case Kind::changed:
        shape_->restore(before_);
        return;
    case Kind::restacked:
        drawing.place(shape_, from_);
        return;
    }
}

void Edit::redo(Drawing& drawing) const
{
    switch (kind_) {
    case Kind::made:
        // Nothing was made after it and is still there, so it is on top again.
        drawing.recreate(shape_, after_);
        return;
    case Kind::removed:
        drawing.remove(shape_);
        return;
    case Kind::changed:
        shape_->restore(after_);
        return;
    case Kind::restacked:
        drawing.place(shape_, to_);
        return;
    }
}

} // namespace vellum::editor
