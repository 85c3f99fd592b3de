/*
 * Drives the picture through its COM interface and mirrors its stacking order in shapes_, whose
 * back is the topmost shape. The picture is called first, and shapes_ or selection_ follows once
 * check has let the result pass, so the mirror does not run ahead of a failed call. Removal and
 * restacking act on the picture's selection, so they go through select, and remove and place put
 * the earlier selection back. Slots are compared by address, which lets recreate revive a removed
 * shape in the slot that others still hold.
 */
#include "vellum/editor/drawing.h"

#include <algorithm>

#include "vellum/com/bstr.h"
#include "vellum/conversions/text.h"
#include "vellum/server/canvas_automation_object.h"
#include "vellum/server/class_factory.h"
#include "vellum/server/guids.h"
#include "vellum/tokens/error.h"
#include "vellum/tokens/error_codes.h"
#include "vellum/tokens/error_log.h"

namespace vellum::editor {

namespace {

// A new picture from the server's class object, as a host gets one.
com::ComPtr<_vl_Picture> new_picture()
{
    com::ComPtr<IClassFactory> factory;
    com::ComPtr<_vl_Picture> picture;
    check(server::get_class_object(server::CLSID_vl_Picture, IID_IClassFactory, factory.put_void()));
    check(factory->CreateInstance(nullptr, server::IID__vl_Picture, picture.put_void()));
    return picture;
}

com::BStr text_of_path(const std::filesystem::path& path) { return com::BStr(utf16_from_utf8(path.string())); }

com::BStr title_of_path(const std::filesystem::path& path)
{
    return com::BStr(utf16_from_utf8(path.filename().string()));
}

// An empty side counts as known, so moving a shape to the very top or bottom needs no further
// restacking.
bool all_known(std::span<const ShapeSlot> slots)
{
    return std::ranges::all_of(slots, [](const ShapeSlot& slot) { return slot != nullptr; });
}

// The factories hand back their own interface types while a slot holds IDispatch, so each result
// is queried for it.
template <class Shape>
com::ComPtr<IDispatch> as_dispatch(const com::ComPtr<Shape>& shape)
{
    return shape.template query<IDispatch>();
}

} // namespace

Drawing::Drawing(std::shared_ptr<CanvasRelay> relay) : Drawing(std::move(relay), new_picture()) {}

Drawing::Drawing(std::shared_ptr<CanvasRelay> relay, com::ComPtr<_vl_Picture> picture)
    : relay_(std::move(relay))
    , picture_(std::move(picture))
{
    // Wraps the member, as the parameter has already been moved from.
    const auto canvas = com::make<server::CanvasAutomationObject>(relay_);
    check(picture_->Initialize(canvas.get()));
}

Drawing Drawing::loaded(std::shared_ptr<CanvasRelay> relay, const std::filesystem::path& file, std::u16string& messages)
{
    // A local, so when DataLoad fails the new picture is released and messages is left as it was.
    Drawing drawing(std::move(relay));
    const com::BStr name = text_of_path(file);
    const com::BStr title = title_of_path(file);
    check(drawing.picture_->DataLoad(name.get(), title.get()));
    // The server runs on this thread, so what the load logged is in this thread's log.
    messages = taken_error_log();
    drawing.list_loaded_shapes();
    return drawing;
}

void Drawing::list_loaded_shapes()
{
    const auto list = picture_.query<_vl_ShapeList>();
    LONG count = 0;
    check(list->get_Count(&count));
    shapes_.clear();
    shapes_.reserve(static_cast<size_t>(count));
    // The handles in one block that every slot shares, so that an Open
    // allocates once rather than once a shape; the block lives while any
    // of its slots does. Reserved whole, so no handle moves.
    const auto handles = std::make_shared<std::vector<ShapeHandle>>();
    handles->reserve(static_cast<size_t>(count));
    // The list counts from one and shapes_ from zero, so item 1 becomes shapes_[0].
    for (LONG index = 1; index <= count; ++index) {
        com::ComPtr<IDispatch> shape;
        check(list->Item(index, shape.put()));
        shapes_.emplace_back(handles, &handles->emplace_back(std::move(shape)));
    }
}

size_t Drawing::index_of(const ShapeSlot& slot) const noexcept
{
    return static_cast<size_t>(std::ranges::find(shapes_, slot) - shapes_.begin());
}

ShapeSlot Drawing::make(const ShapeGeometry& geometry, const ShapeStyle& style)
{
    com::ComPtr<IDispatch> shape;
    const auto [kind, x1, y1, x2, y2, radius] = geometry;
    switch (kind) {
    case ShapeKind::circle: {
        com::ComPtr<_vl_Circle> circle;
        check(picture_->NewCircle(x1, y1, radius, circle.put()));
        shape = as_dispatch(circle);
        break;
    }
    case ShapeKind::ellipse: {
        com::ComPtr<_vl_Ellipse> ellipse;
        check(picture_->NewEllipse(x1, y1, x2, y2, ellipse.put()));
        shape = as_dispatch(ellipse);
        break;
    }
    case ShapeKind::line: {
        com::ComPtr<_vl_Line> line;
        check(picture_->NewLine(x1, y1, x2, y2, line.put()));
        shape = as_dispatch(line);
        break;
    }
    case ShapeKind::rectangle: {
        com::ComPtr<_vl_Rectangle> rectangle;
        check(picture_->NewRectangle(x1, y1, x2, y2, rectangle.put()));
        shape = as_dispatch(rectangle);
        break;
    }
    }
    auto slot = std::make_shared<ShapeHandle>(shape);
    shapes_.push_back(slot);
    slot->set_style(style);
    set_dirty();
    return slot;
}

void Drawing::recreate(const ShapeSlot& slot, std::u16string_view record)
{
    // The zero geometry and default style only bring an object of the right kind into being;
    // restore then sets its real state. The caller's slot takes over the handle and the new slot's
    // place on top, so whoever holds the caller's slot reaches the new object.
    const ShapeSlot made = make(ShapeGeometry{kind_of_record(record), 0, 0, 0, 0}, ShapeStyle{});
    made->restore(record);
    *slot = *made;
    shapes_.back() = slot;
}

void Drawing::remove(const ShapeSlot& slot)
{
    // Copied before select overwrites selection_, and null when the removed shape was itself
    // selected, so that the last step does not select a shape that is gone.
    const ShapeSlot kept = selection_ == slot ? nullptr : selection_;
    select(slot);
    check(picture_->RemoveSelectedObject());
    selection_ = nullptr;
    shapes_.erase(shapes_.begin() + static_cast<std::ptrdiff_t>(index_of(slot)));
    select(kept);
}

void Drawing::restack(const ShapeSlot& slot, bool to_top)
{
    select(slot);
    check(to_top ? picture_->SelectedObjectToTop() : picture_->SelectedObjectToBottom());
    // Looked up afresh, as earlier restacks may have shifted its index.
    shapes_.erase(shapes_.begin() + static_cast<std::ptrdiff_t>(index_of(slot)));
    shapes_.insert(to_top ? shapes_.end() : shapes_.begin(), slot);
}

void Drawing::place(const ShapeSlot& slot, size_t index)
{
    const size_t current = index_of(slot);
    if (current == shapes_.size())
        throw errors::invalid_argument_error();
    if (current == index)
        return;
    // A copy, because each restack reorders shapes_ while below and above still view this list.
    // With the shape itself left out, the first index entries are the ones that belong under it.
    std::vector<ShapeSlot> others = shapes_;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(current));
    index = std::min(index, others.size());
    const std::span<const ShapeSlot> below(others.data(), index);
    const std::span<const ShapeSlot> above(others.data() + index, others.size() - index);
    // With A B C D, bottom first, moving A to index 2 leaves B C below and D above. The upper side
    // is shorter, so A goes to the top and D after it, giving B C A D.
    const bool up = all_known(above) && (above.size() <= below.size() || !all_known(below));
    if (!up && !all_known(below))
        throw errors::invalid_argument_error();
    const ShapeSlot kept = selection_;
    restack(slot, up);
    if (up) {
        for (const ShapeSlot& shape : above)
            restack(shape, true);
    } else {
        // Walked from the top down, as each shape goes under the one before it: with A B below, B
        // goes to the bottom first and then A, which ends lowest.
        for (auto shape = below.rbegin(); shape != below.rend(); ++shape)
            restack(*shape, false);
    }
    select(kept);
}

ShapeSlot Drawing::shape_at(float X, float Y)
{
    com::ComPtr<IDispatch> shape;
    check(picture_->ObjectAt(X, Y, shape.put()));
    return slot_of(shape.get());
}

ShapeSlot Drawing::slot_of(IDispatch* shape) const
{
    if (shape == nullptr)
        return nullptr;
    // The same pointer is the same object, and asks no shape for its
    // identity; only another pointer to one needs the identities.
    const auto same = std::ranges::find_if(shapes_,
        [&](const ShapeSlot& slot) { return slot != nullptr && slot->dispatch() == shape; });
    if (same != shapes_.end())
        return *same;
    // COM gives one IUnknown pointer for an object whichever of its interfaces is asked, so these
    // pointers can be compared.
    const com::ComPtr<IUnknown> identity = com::ComPtr<IDispatch>(shape).query<IUnknown>();
    const auto found = std::ranges::find_if(shapes_,
        [&](const ShapeSlot& slot) { return slot != nullptr && slot->identity() == identity.get(); });
    return found != shapes_.end() ? *found : nullptr;
}

void Drawing::select(const ShapeSlot& slot)
{
    // selection_ changes only after the picture has taken the call, so it keeps the old shape when
    // check throws.
    check(picture_->putref_SelectedObject(slot != nullptr ? slot->dispatch() : nullptr));
    selection_ = slot;
}

void Drawing::redraw() { check(picture_->Redraw()); }

void Drawing::set_dirty() { check(picture_->SetDirty()); }

void Drawing::save(const std::filesystem::path& file)
{
    const com::BStr name = text_of_path(file);
    const com::BStr title = title_of_path(file);
    check(picture_->DataSave(name.get(), title.get()));
}

std::u16string Drawing::file_name()
{
    com::BStr name;
    check(picture_->get_FileName(name.put()));
    return std::u16string(name.view());
}

std::u16string Drawing::file_title()
{
    com::BStr title;
    check(picture_->get_FileTitle(title.put()));
    return std::u16string(title.view());
}

} // namespace vellum::editor
