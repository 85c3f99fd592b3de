#include "editor/editor.h"

#include <cmath>

#include "editor/drawing.h"
#include "editor/shape_preview.h"
#include "editor/undo_stack.h"
#include "tokens/error_codes.h"
#include "view/extent_canvas.h"

namespace vellum::editor {

namespace {

ShapeKind kind_of(Tool tool)
{
    switch (tool) {
    case Tool::circle:
        return ShapeKind::circle;
    case Tool::ellipse:
        return ShapeKind::ellipse;
    case Tool::line:
        return ShapeKind::line;
    case Tool::rectangle:
    case Tool::select:
        break;
    }
    return ShapeKind::rectangle;
}

} // namespace

// A pointer drag from a press to its release: with Select, the move of
// the shape pressed on; with a shape tool, the new shape.
struct Editor::Drag {
    // Where the press was, in the window's pixels.
    double press_x = 0;
    double press_y = 0;
    // The press and the pointer now, in canvas units.
    float from_X = 0;
    float from_Y = 0;
    float to_X = 0;
    float to_Y = 0;
    // Past the threshold once, a drag stays one.
    bool dragging = false;
    // The shape being moved, as it was at the press.
    ShapeSlot shape;
    ShapeGeometry start{ShapeKind::rectangle, 0, 0, 0, 0};
    std::u16string before;
};

Editor::Editor(int width, int height)
    : relay_(std::make_shared<CanvasRelay>())
    , drawing_(std::make_unique<Drawing>(relay_))
    , history_(std::make_unique<UndoStack>())
{
    view_.resize(width, height);
}

Editor::~Editor() = default;

void Editor::new_drawing()
{
    auto fresh = std::make_unique<Drawing>(relay_);
    drag_.reset();
    drawing_ = std::move(fresh);
    history_->clear();
    save_path_.reset();
    view_.fit(std::nullopt);
}

std::u16string Editor::open(const std::filesystem::path& file)
{
    std::u16string messages;
    auto loaded = std::make_unique<Drawing>(Drawing::loaded(relay_, file, messages));
    drag_.reset();
    drawing_ = std::move(loaded);
    history_->clear();
    save_path_.reset();
    fit();
    return messages;
}

bool Editor::dirty() { return drawing_->dirty(); }

bool Editor::has_selection() const noexcept { return drawing_->selection() != nullptr; }

bool Editor::can_undo() const noexcept { return history_->can_undo(); }

bool Editor::can_redo() const noexcept { return history_->can_redo(); }

bool Editor::has_file() { return save_path_.has_value() || !drawing_->file_name().empty(); }

void Editor::save()
{
    const std::u16string name = drawing_->file_name();
    if (!name.empty())
        drawing_->save(std::filesystem::path(std::u16string_view(name)));
    else if (save_path_)
        drawing_->save(*save_path_);
    else
        throw errors::invalid_argument_error();
}

void Editor::save_as(const std::filesystem::path& file) { drawing_->save(file); }

std::u16string Editor::title()
{
    std::u16string title = drawing_->file_title();
    if (title.empty() && save_path_)
        title = save_path_->filename().u16string();
    return title.empty() ? u"Untitled" : title;
}

bool Editor::set_tool(Tool tool)
{
    const bool repaint = drag_ != nullptr && cancel();
    tool_ = tool;
    return repaint;
}

bool Editor::press(double x, double y)
{
    drag_ = std::make_unique<Drag>();
    drag_->press_x = x;
    drag_->press_y = y;
    drag_->from_X = drag_->to_X = view_.canvas_x(x);
    drag_->from_Y = drag_->to_Y = view_.canvas_y(y);
    if (tool_ != Tool::select)
        return false;
    const ShapeSlot before = drawing_->selection();
    const ShapeSlot hit = drawing_->shape_at(drag_->from_X, drag_->from_Y);
    select(hit);
    if (hit != nullptr) {
        drag_->shape = hit;
        drag_->start = hit->geometry();
        drag_->before = hit->record();
    }
    // Putting the same shape again changes nothing that shows.
    return hit != before;
}

bool Editor::motion(double x, double y)
{
    if (drag_ == nullptr)
        return false;
    Drag& drag = *drag_;
    if (!drag.dragging && std::fabs(x - drag.press_x) < drag_threshold && std::fabs(y - drag.press_y) < drag_threshold)
        return false;
    drag.dragging = true;
    drag.to_X = view_.canvas_x(x);
    drag.to_Y = view_.canvas_y(y);
    if (tool_ != Tool::select)
        return true;
    if (drag.shape == nullptr)
        return false;
    drag.shape->set_geometry(drag.start.moved(double{drag.to_X} - drag.from_X, double{drag.to_Y} - drag.from_Y));
    return true;
}

bool Editor::release(double x, double y)
{
    const bool repaint = motion(x, y);
    const std::unique_ptr<Drag> drag = std::move(drag_);
    if (drag == nullptr || !drag->dragging)
        return repaint;
    if (tool_ != Tool::select) {
        const ShapeSlot made = drawing_->make(
            dragged_geometry(kind_of(tool_), drag->from_X, drag->from_Y, drag->to_X, drag->to_Y), style_);
        history_->push(Edit::made(made, made->record()));
        return true;
    }
    if (drag->shape == nullptr)
        return repaint;
    std::u16string after = drag->shape->record();
    if (after != drag->before)
        record(Edit::changed(drag->shape, std::move(drag->before), std::move(after)));
    return true;
}

bool Editor::cancel()
{
    const std::unique_ptr<Drag> drag = std::move(drag_);
    if (drag == nullptr) {
        if (!has_selection())
            return false;
        select(nullptr);
        return true;
    }
    if (drag->shape != nullptr && drag->dragging)
        drag->shape->set_geometry(drag->start);
    return drag->dragging;
}

bool Editor::bring_to_top() { return restack_selection(true); }

bool Editor::send_to_bottom() { return restack_selection(false); }

bool Editor::restack_selection(bool to_top)
{
    const ShapeSlot shape = drawing_->selection();
    if (shape == nullptr)
        return false;
    const size_t from = drawing_->index_of(shape);
    drawing_->place(shape, to_top ? drawing_->shapes().size() - 1 : 0);
    const size_t to = drawing_->index_of(shape);
    if (from == to)
        return false;
    record(Edit::restacked(shape, from, to));
    return true;
}

bool Editor::delete_selected()
{
    const ShapeSlot shape = drawing_->selection();
    if (shape == nullptr)
        return false;
    const size_t index = drawing_->index_of(shape);
    std::u16string before = shape->record();
    drawing_->remove(shape);
    record(Edit::removed(shape, std::move(before), index));
    return true;
}

bool Editor::undo() { return step_through_history(&UndoStack::undo); }

bool Editor::redo() { return step_through_history(&UndoStack::redo); }

bool Editor::step_through_history(const Edit* (UndoStack::*step)(Drawing&))
{
    drag_.reset();
    const Edit* edit = (history_.get()->*step)(*drawing_);
    if (edit == nullptr)
        return false;
    drawing_->set_dirty();
    const ShapeSlot& shape = edit->shape();
    select(drawing_->index_of(shape) < drawing_->shapes().size() ? shape : nullptr);
    return true;
}

bool Editor::set_property(StyleProperty property, int32_t value)
{
    style_ = with_property(style_, property, value);
    const ShapeSlot shape = drawing_->selection();
    if (shape == nullptr)
        return false;
    std::u16string before = shape->record();
    shape->set_style(property, value);
    std::u16string after = shape->record();
    if (after == before)
        return false;
    record(Edit::changed(shape, std::move(before), std::move(after)));
    return true;
}

bool Editor::resize(int width, int height)
{
    view_.resize(width, height);
    return true;
}

bool Editor::scroll_by(double dx, double dy)
{
    view_.scroll_by(dx, dy);
    return true;
}

bool Editor::zoom_at(double factor, double x, double y)
{
    view_.zoom_at(factor, x, y);
    return true;
}

bool Editor::zoom(double factor) { return zoom_at(factor, view_.width() / 2.0, view_.height() / 2.0); }

bool Editor::fit()
{
    // The pens' width in pixels depends on the zoom being found; the margin takes them in.
    ExtentCanvas measure(0);
    {
        const RelayTarget target(*relay_, measure);
        drawing_->redraw();
    }
    view_.fit(measure.extent());
    return true;
}

void Editor::paint(Canvas& target)
{
    const RelayTarget relayed(*relay_, target);
    drawing_->redraw();
    if (const auto shape = dragged_shape())
        draw_preview(target, *shape, style_);
}

std::optional<ShapeGeometry> Editor::dragged_shape() const
{
    if (drag_ == nullptr || !drag_->dragging || tool_ == Tool::select)
        return std::nullopt;
    return dragged_geometry(kind_of(tool_), drag_->from_X, drag_->from_Y, drag_->to_X, drag_->to_Y);
}

void Editor::select(const ShapeSlot& slot)
{
    drawing_->select(slot);
    if (slot != nullptr)
        style_ = slot->style();
}

void Editor::record(Edit edit)
{
    history_->push(std::move(edit));
    drawing_->set_dirty();
}

} // namespace vellum::editor
