/*
 * Turns pointer events and commands into changes of one drawing, and those changes into steps that
 * can be undone. A press opens a Drag, motion applies it to the shapes as the pointer goes, and
 * release turns the outcome into edits, while cancel puts the shapes back. Commands change the
 * shapes first and then hand the matching edits to record, which pushes them as one step.
 * Painting, measuring and exporting share one relay, aimed at a canvas while a RelayTarget lives.
 * The history's state stands for the drawing's version in dirty, extent and content_state, so a
 * change kept out of the history goes unnoticed there.
 */
#include "vellum/editor/editor.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <unistd.h>

#include "vellum/canvas/cairo_file_canvas.h"
#include "vellum/conversions/text.h"
#include "vellum/editor/drawing.h"
#include "vellum/editor/selection_frame.h"
#include "vellum/editor/shape_preview.h"
#include "vellum/editor/undo_stack.h"
#include "vellum/tokens/error_codes.h"
#include "vellum/view/extent_canvas.h"

namespace vellum::editor {

namespace {

// Select makes no shape and falls through to rectangle only to give the function a result; both
// callers test for Select first.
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

// Edges that touch count as inside, so a band drawn exactly along a shape's bounds still takes it.
bool inside(const CanvasBox& inner, const CanvasBox& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// The comparison is exact, so ".PNG" gives no kind, just as a name without an extension does.
std::optional<OutputKind> output_kind_of(const std::filesystem::path& file)
{
    const std::string extension = file.extension().string();
    if (extension == ".png")
        return OutputKind::png;
    if (extension == ".svg")
        return OutputKind::svg;
    if (extension == ".pdf")
        return OutputKind::pdf;
    return std::nullopt;
}

// A file of the process's own for the length of a paste, since the
// picture reads records only from files.
class PasteFile {
public:
    explicit PasteFile(std::u16string_view records)
        : path_(std::filesystem::temp_directory_path() /
                ("vellum-edit-paste-" + std::to_string(getpid()) + "-" + std::to_string(++count_) + ".vlp"))
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before paste loads it. Binary mode keeps the CR LF line ends as they are.
        std::ofstream(path_, std::ios::binary) << utf8_from_utf16(records);
    }
    // Two copies would share one path, and the first to go would delete the file under the other.
    PasteFile(const PasteFile&) = delete;
    PasteFile& operator=(const PasteFile&) = delete;
    ~PasteFile()
    {
        // The overload with an error code reports a failure there instead of throwing, which a
        // destructor must not do; a file that cannot be removed is left behind.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    const std::filesystem::path& path() const noexcept { return path_; }

private:
    static inline unsigned count_ = 0;
    std::filesystem::path path_;
};

constexpr double export_units_per_pixel = 15;
constexpr int export_margin = 20;
constexpr double duplicate_offset = 10;

} // namespace

// A pointer drag from a press to its release: with Select, the move of the
// selection, the resize of a shape or a rubber band; with a shape tool,
// the new shape.
struct Editor::Drag {
    // The shape moved or resized, as it was at the press.
    struct Moved {
        ShapeSlot shape;
        // Each motion works from this geometry and not from the last one set, and cancel sets it
        // again.
        ShapeGeometry start;
        // The undo record, taken at the press because motion changes the shape before any edit
        // exists.
        std::u16string before;
    };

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
    // Stays empty for shape tools, for a rubber band, and for a press with extend that took the
    // shape out of the selection.
    std::vector<Moved> moved;
    // The handle pressed on, for a resize of the one shape moved.
    std::optional<Handle::Grip> grip;
    // A press on empty canvas with Select: the rubber band, and the
    // selection that it adds to.
    bool band = false;
    std::vector<ShapeSlot> kept;
};

// The relay is declared before the drawing and so is built first, as the drawing's constructor
// needs it. Later drawings get the same relay.
Editor::Editor(int width, int height)
    : relay_(std::make_shared<CanvasRelay>())
    , drawing_(std::make_unique<Drawing>(relay_))
    , history_(std::make_unique<UndoStack>())
{
    view_.resize(width, height);
}

// Defaulted here and not in the header, where Drawing, UndoStack and Drag are incomplete types
// that a unique_ptr could not delete.
Editor::~Editor() = default;

void Editor::new_drawing()
{
    // Built before anything is let go, so that a throw here leaves the old drawing and its history
    // in place.
    auto fresh = std::make_unique<Drawing>(relay_);
    // The drag and the selection hold shapes of the old drawing, so they go before it is replaced.
    drag_.reset();
    selection_.clear();
    drawing_ = std::move(fresh);
    history_->clear();
    saved_state_ = history_->state();
    // The cleared history may be at the very state that the old extent was measured at, so
    // comparing states alone could bring back the old drawing's extent.
    extent_state_.reset();
    ++drawing_serial_;
    save_path_.reset();
    view_.fit(std::nullopt);
}

std::u16string Editor::open(const std::filesystem::path& file)
{
    std::u16string messages;
    // A load that throws does so here, while the editor still holds its old drawing, selection and
    // history.
    auto loaded = std::make_unique<Drawing>(Drawing::loaded(relay_, file, messages));
    drag_.reset();
    selection_.clear();
    drawing_ = std::move(loaded);
    history_->clear();
    saved_state_ = history_->state();
    extent_state_.reset();
    ++drawing_serial_;
    save_path_.reset();
    // Comes after the drawing is replaced and the cached extent dropped, since it measures what
    // drawing_ now holds.
    fit();
    return messages;
}

bool Editor::dirty() const noexcept { return history_->state() != saved_state_; }

bool Editor::can_undo() const noexcept { return history_->can_undo(); }

bool Editor::can_redo() const noexcept { return history_->can_redo(); }

bool Editor::has_file() { return save_path_.has_value() || !drawing_->file_name().empty(); }

// The drawing's own file name wins over the save path, in the same order as in file_path.
void Editor::save()
{
    const std::u16string name = drawing_->file_name();
    if (!name.empty())
        drawing_->save(std::filesystem::path(std::u16string_view(name)));
    else if (save_path_)
        drawing_->save(*save_path_);
    else
        throw errors::invalid_argument_error();
    // Reached only when the save did not throw, so a drawing that failed to save keeps its dirty
    // state.
    saved_state_ = history_->state();
}

void Editor::save_as(const std::filesystem::path& file)
{
    drawing_->save(file);
    saved_state_ = history_->state();
}

std::optional<std::filesystem::path> Editor::file_path()
{
    const std::u16string name = drawing_->file_name();
    if (!name.empty())
        return std::filesystem::path(std::u16string_view(name));
    return save_path_;
}

std::u16string Editor::title()
{
    std::u16string title = drawing_->file_title();
    if (title.empty() && save_path_)
        title = save_path_->filename().u16string();
    return title.empty() ? u"Untitled" : title;
}

// The test for a drag comes first because cancel without one would clear the selection, which a
// mere change of tool must keep.
bool Editor::set_tool(Tool tool)
{
    const bool repaint = drag_ != nullptr && cancel();
    tool_ = tool;
    return repaint;
}

// Opens a drag for every tool, even if the press turns out to be a click. The selection changes at
// once, at the press, and the result tells whether it did.
bool Editor::press(double x, double y, bool extend)
{
    drag_ = std::make_unique<Drag>();
    Drag& drag = *drag_;
    drag.press_x = x;
    drag.press_y = y;
    drag.from_X = drag.to_X = view_.canvas_x(x);
    drag.from_Y = drag.to_Y = view_.canvas_y(y);
    if (tool_ != Tool::select)
        return false;
    // The handles are tried before the shapes, so a handle that lies over another shape still
    // resizes the selected one. With extend they are skipped, and the press picks shapes instead.
    if (selection_.size() == 1 && !extend) {
        const ShapeSlot& shape = selection_.front();
        const ShapeGeometry geometry = shape->geometry();
        if (const auto handle =
                SelectionFrame(geometry, view_.view().units_per_pixel).handle_at(drag.from_X, drag.from_Y)) {
            drag.moved.push_back({shape, geometry, shape->record()});
            drag.grip = handle->grip;
            return false;
        }
    }
    const std::vector<ShapeSlot> before = selection_;
    const ShapeSlot hit = drawing_->shape_at(drag.from_X, drag.from_Y);
    const bool was_selected = std::ranges::find(selection_, hit) != selection_.end();
    if (hit == nullptr) {
        drag.band = true;
        if (extend)
            drag.kept = selection_;
        else
            select({});
    } else if (extend) {
        std::vector<ShapeSlot> shapes = selection_;
        if (was_selected)
            std::erase(shapes, hit);
        else
            shapes.push_back(hit);
        select(std::move(shapes));
    } else if (!was_selected) {
        // A shape that is already selected leaves the selection alone, so that pressing on one of
        // several selected shapes and dragging moves them all.
        select({hit});
    }
    // A press with extend may just have taken the hit shape out of the selection; then nothing is
    // gathered and the drag moves nothing.
    if (hit != nullptr && std::ranges::find(selection_, hit) != selection_.end()) {
        for (const ShapeSlot& shape : selection_)
            drag.moved.push_back({shape, shape->geometry(), shape->record()});
    }
    return selection_ != before;
}

// Applies the drag to the shapes directly, without a history step; release makes the step. With a
// shape tool or a rubber band it only keeps the pointer's position, which paint_overlay draws
// from.
bool Editor::motion(double x, double y)
{
    if (drag_ == nullptr)
        return false;
    Drag& drag = *drag_;
    // Both distances must be below the threshold for a click: a move of 2 and 2 pixels is still
    // one, a move of 3 and 0 starts a drag. Once started, a drag that comes back near the press is
    // not tested again.
    if (!drag.dragging && std::fabs(x - drag.press_x) < drag_threshold && std::fabs(y - drag.press_y) < drag_threshold)
        return false;
    drag.dragging = true;
    drag.to_X = view_.canvas_x(x);
    drag.to_Y = view_.canvas_y(y);
    if (tool_ != Tool::select || drag.band)
        return true;
    if (drag.moved.empty())
        return false;
    // The distance is taken from the press, not from the last motion, so rounding does not add up
    // over a long drag.
    const double dx = double{drag.to_X} - drag.from_X;
    const double dy = double{drag.to_Y} - drag.from_Y;
    for (const Drag::Moved& moved : drag.moved)
        moved.shape->set_geometry(drag.grip ? resized(moved.start, *drag.grip, dx, dy) : moved.start.moved(dx, dy));
    return true;
}

// Runs motion once more, so that the release point counts even if no motion event reported it.
// Taking the drag out of drag_ then ends it on every path, including a throw.
bool Editor::release(double x, double y)
{
    const bool repaint = motion(x, y);
    const std::unique_ptr<Drag> drag = std::move(drag_);
    if (drag == nullptr || !drag->dragging)
        return repaint;
    if (tool_ != Tool::select) {
        const ShapeSlot made = drawing_->make(
            dragged_geometry(kind_of(tool_), drag->from_X, drag->from_Y, drag->to_X, drag->to_Y), style_);
        record({Edit::made(made, made->record())});
        return true;
    }
    if (drag->band) {
        const CanvasBox band{std::min(drag->from_X, drag->to_X), std::min(drag->from_Y, drag->to_Y),
            std::max(drag->from_X, drag->to_X), std::max(drag->from_Y, drag->to_Y)};
        // The shapes kept from before the press stay in front and those in the band follow in
        // stacking order, so the last shape added becomes the picture's selected object. The
        // search keeps a shape from entering twice.
        std::vector<ShapeSlot> shapes = drag->kept;
        for (const ShapeSlot& shape : drawing_->shapes()) {
            if (std::ranges::find(shapes, shape) == shapes.end() && inside(bounds_of(shape->geometry()), band))
                shapes.push_back(shape);
        }
        select(std::move(shapes));
        return true;
    }
    std::vector<Edit> step;
    for (Drag::Moved& moved : drag->moved) {
        // A shape dragged away and back has the same record as at the press and gives no edit; if
        // that holds for all of them, the history gets no step.
        std::u16string after = moved.shape->record();
        if (after != moved.before)
            step.push_back(Edit::changed(moved.shape, std::move(moved.before), std::move(after)));
    }
    if (!step.empty())
        record(std::move(step));
    return repaint;
}

// With a drag under way this ends the drag and leaves the selection as it is; only without one
// does it clear the selection.
bool Editor::cancel()
{
    const std::unique_ptr<Drag> drag = std::move(drag_);
    if (drag == nullptr) {
        if (!has_selection())
            return false;
        select({});
        return true;
    }
    // Below the threshold no shape has been touched. A new shape needs no undoing, since it is
    // made only at release.
    if (drag->dragging) {
        for (const Drag::Moved& moved : drag->moved)
            moved.shape->set_geometry(moved.start);
    }
    return drag->dragging;
}

bool Editor::select_all()
{
    std::vector<ShapeSlot> shapes = drawing_->shapes();
    // Order counts in this comparison: with every shape selected but picked in another order, the
    // selection is set again in stacking order.
    if (shapes == selection_)
        return false;
    select(std::move(shapes));
    return true;
}

bool Editor::bring_to_top() { return restack_selection(true); }

bool Editor::send_to_bottom() { return restack_selection(false); }

std::vector<ShapeSlot> Editor::selection_in_order() const
{
    std::vector<ShapeSlot> ordered = selection_;
    std::ranges::sort(ordered, {}, [this](const ShapeSlot& shape) { return drawing_->index_of(shape); });
    return ordered;
}

// With A B C D from the bottom and A and C selected, going to the top gives B C D A and then B D A
// C. Going to the bottom takes C first, for C A B D, and then A, for A C B D.
bool Editor::restack_selection(bool to_top)
{
    std::vector<ShapeSlot> ordered = selection_in_order();
    // Those going up go from the lowest, those going down from the
    // highest, so that each ends next to the one before and their order stays.
    if (!to_top)
        std::ranges::reverse(ordered);
    std::vector<Edit> step;
    for (const ShapeSlot& shape : ordered) {
        // Each index is read just before and just after its own move, because the moves before it
        // have shifted the others. The edits are therefore right only when replayed in this order
        // or undone in reverse.
        const size_t from = drawing_->index_of(shape);
        drawing_->place(shape, to_top ? drawing_->shapes().size() - 1 : 0);
        const size_t to = drawing_->index_of(shape);
        if (from != to)
            step.push_back(Edit::restacked(shape, from, to));
    }
    if (step.empty())
        return false;
    record(std::move(step));
    return true;
}

bool Editor::delete_selected()
{
    std::vector<ShapeSlot> ordered = selection_in_order();
    if (ordered.empty())
        return false;
    // From the top down, so that each index that an undo puts back is right.
    std::vector<Edit> step;
    for (auto shape = ordered.rbegin(); shape != ordered.rend(); ++shape) {
        // The index and the record are read while the shape is still in the drawing; both are
        // needed to put it back.
        const size_t index = drawing_->index_of(*shape);
        std::u16string before = (*shape)->record();
        drawing_->remove(*shape);
        step.push_back(Edit::removed(*shape, std::move(before), index));
    }
    selection_.clear();
    record(std::move(step));
    return true;
}

// Compares each shape's record from before and after change, so that a shape left as it was adds
// no edit, and a call that alters nothing adds no step.
template <class Change>
void Editor::change_selection(Change&& change)
{
    std::vector<Edit> step;
    for (const ShapeSlot& shape : selection_) {
        std::u16string before = shape->record();
        change(*shape);
        std::u16string after = shape->record();
        if (after != before)
            step.push_back(Edit::changed(shape, std::move(before), std::move(after)));
    }
    if (!step.empty())
        record(std::move(step));
}

bool Editor::nudge(double dx, double dy)
{
    if (!has_selection())
        return false;
    // Pixels become units, and then the nearest multiple of the precision. At 15 units a pixel and
    // a precision of 10, a nudge of 1 pixel is 15 units, or 1.5 steps, and moves by 20. A distance
    // under half a step rounds to 0 and leaves the shapes and the history alone.
    const double step = view_.precision();
    const double X = std::round(dx * view_.view().units_per_pixel / step) * step;
    const double Y = std::round(dy * view_.view().units_per_pixel / step) * step;
    change_selection([&](ShapeHandle& shape) { shape.set_geometry(shape.geometry().moved(X, Y)); });
    return true;
}

bool Editor::duplicate()
{
    if (!has_selection())
        return false;
    const double step = view_.precision();
    const double offset = std::round(duplicate_offset * view_.view().units_per_pixel / step) * step;
    std::vector<Edit> edits;
    std::vector<ShapeSlot> copies;
    for (const ShapeSlot& shape : selection_in_order()) {
        // Only the kind matters here, as it settles what is made; the empty geometry and style are
        // placeholders that the record then fills in.
        const ShapeSlot copy = drawing_->make(ShapeGeometry{shape->kind(), 0, 0, 0, 0}, ShapeStyle{});
        copy->restore(shape->record());
        // Must follow restore, which brings back the original's place. The record for the edit is
        // taken last, so that a redo makes the copy where it was offset to.
        copy->set_geometry(shape->geometry().moved(offset, offset));
        edits.push_back(Edit::made(copy, copy->record()));
        copies.push_back(copy);
    }
    record(std::move(edits));
    select(std::move(copies));
    return true;
}

std::u16string Editor::copied()
{
    std::u16string records;
    for (const ShapeSlot& shape : selection_in_order())
        records += shape->record() + u"\r\n";
    return records;
}

std::u16string Editor::paste(std::u16string_view records)
{
    // Lives to the end of the function, so the file is there for the load and is removed even when
    // the load throws.
    const PasteFile file(records);
    std::u16string messages;
    // The text is loaded into a drawing of its own, so an error in it is thrown before the edited
    // drawing is touched. The shapes then cross over by their records.
    Drawing pasted = Drawing::loaded(relay_, file.path(), messages);
    std::vector<Edit> edits;
    std::vector<ShapeSlot> made;
    for (const ShapeSlot& shape : pasted.shapes()) {
        const ShapeSlot copy = drawing_->make(ShapeGeometry{shape->kind(), 0, 0, 0, 0}, ShapeStyle{});
        copy->restore(shape->record());
        edits.push_back(Edit::made(copy, copy->record()));
        made.push_back(copy);
    }
    // A text that holds no shapes leaves the selection and the history as they were.
    if (!edits.empty()) {
        record(std::move(edits));
        select(std::move(made));
    }
    return messages;
}

// Draws the shapes twice through the same lambda: once to measure them, then into a canvas of the
// size found.
void Editor::export_to(const std::filesystem::path& file, bool selection_only)
{
    const auto kind = output_kind_of(file);
    if (!kind)
        throw errors::invalid_argument_error();
    const std::vector<ShapeSlot> shapes = selection_in_order();
    const ShapeSlot selected = drawing_->selection();
    // The file shows the shapes as they are, without the picture's highlight.
    drawing_->select(nullptr);
    try {
        const auto draw = [&](Canvas& canvas) {
            // Aims the relay at the given canvas for this one drawing pass; the shapes draw
            // through the relay and not to the canvas itself.
            const RelayTarget target(*relay_, canvas);
            if (!selection_only) {
                drawing_->redraw();
                return;
            }
            for (const ShapeSlot& shape : shapes)
                shape->draw();
        };
        // Measured at the export's own scale and not the window's, so the zoom has no bearing on
        // the file's size.
        ExtentCanvas measure(export_units_per_pixel);
        draw(measure);
        const auto extent = measure.extent();
        if (!extent)
            throw errors::invalid_argument_error();
        // Rounded up so that a part of a pixel is not cut off. An extent 1500 units wide takes 100
        // pixels, and 140 with both margins; the view's origin then lies 300 units left of the
        // extent.
        const int width =
            static_cast<int>(std::ceil((extent->right - extent->left) / export_units_per_pixel)) + 2 * export_margin;
        const int height =
            static_cast<int>(std::ceil((extent->bottom - extent->top) / export_units_per_pixel)) + 2 * export_margin;
        CairoFileCanvas output(width, height, *kind, file,
            CanvasView{extent->left - export_margin * export_units_per_pixel,
                extent->top - export_margin * export_units_per_pixel, export_units_per_pixel});
        draw(output);
        output.save();
    } catch (...) {
        // The picture's selected object was cleared for the export and has to come back on failure
        // too. The editor's own selection_ was never changed.
        drawing_->select(selected);
        throw;
    }
    drawing_->select(selected);
}

bool Editor::undo() { return step_through_history(&UndoStack::undo); }

bool Editor::redo() { return step_through_history(&UndoStack::redo); }

// Shared by undo and redo, which pass the history's member to call. A null result means there was
// no step to take.
bool Editor::step_through_history(const std::vector<Edit>* (UndoStack::*step)(Drawing&))
{
    drag_.reset();
    const std::vector<Edit>* edits = (history_.get()->*step)(*drawing_);
    if (edits == nullptr)
        return false;
    drawing_->set_dirty();
    std::vector<ShapeSlot> shapes;
    for (const Edit& edit : *edits) {
        const ShapeSlot& shape = edit.shape();
        // An index equal to the number of shapes means that the shape is not in the drawing, as
        // after undoing its making. The search keeps a shape with several edits in the step from
        // being selected twice.
        if (drawing_->index_of(shape) < drawing_->shapes().size() && std::ranges::find(shapes, shape) == shapes.end())
            shapes.push_back(shape);
    }
    select(std::move(shapes));
    return true;
}

// The style for new shapes changes even without a selection. The result only tells whether a step
// was added, so it is false when each selected shape already had the value.
bool Editor::set_property(StyleProperty property, int32_t value)
{
    style_ = with_property(style_, property, value);
    const size_t steps = history_->state();
    change_selection([&](ShapeHandle& shape) { shape.set_style(property, value); });
    return history_->state() != steps;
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
    view_.fit(extent());
    return true;
}

// Redraws the whole drawing into a measuring canvas, but only when the history has moved since the
// last time; the scroll ranges can thus be asked for often at little cost.
const std::optional<CanvasBox>& Editor::extent()
{
    if (extent_state_ == history_->state())
        return extent_;
    // The pens' width in pixels depends on the zoom; the margins take them in.
    ExtentCanvas measure(0);
    {
        // The block ends the relay's use of the measuring canvas before the extent is read.
        const RelayTarget target(*relay_, measure);
        drawing_->redraw();
    }
    extent_ = measure.extent();
    extent_state_ = history_->state();
    return extent_;
}

ScrollRange Editor::horizontal_range() { return view_.horizontal_range(extent()); }

ScrollRange Editor::vertical_range() { return view_.vertical_range(extent()); }

bool Editor::scroll_to(double x, double y)
{
    view_.scroll_to(x, y);
    return true;
}

void Editor::paint(Canvas& target)
{
    target.Cls();
    paint_shapes(target, 0, drawing_->shapes().size());
    paint_overlay(target);
}

void Editor::paint_shapes(Canvas& target, size_t begin, size_t end)
{
    const CanvasView& view = view_.view();
    const double upp = view.units_per_pixel;
    // The window reaches half a pixel beyond the centres of its outer pixels. With the origin at
    // 0, 15 units a pixel and a width of 100, it runs from -7.5 to 1492.5.
    const CanvasBox window{view.origin_x - upp / 2, view.origin_y - upp / 2,
        view.origin_x + (view_.width() - 0.5) * upp, view.origin_y + (view_.height() - 0.5) * upp};
    const RelayTarget relayed(*relay_, target);
    const auto& shapes = drawing_->shapes();
    // An end past the last shape is cut short here, so a caller may pass a count that is out of
    // date.
    for (size_t i = begin; i < end && i < shapes.size(); ++i) {
        ShapeHandle& shape = *shapes[i];
        const CanvasBox bounds = bounds_of(shape.geometry());
        // Pens are as wide in pixels at every zoom; a pixel more for smoothing.
        const double pen = (std::abs(static_cast<double>(shape.style().draw_width)) / 2 + 1) * upp;
        // The bounds leave the pen out, so they are widened by it first. A draw width of 4 at 15
        // units a pixel adds (2 + 1) × 15 = 45 units on each side.
        if (bounds.right + pen >= window.left && bounds.left - pen <= window.right &&
            bounds.bottom + pen >= window.top && bounds.top - pen <= window.bottom)
            shape.draw();
    }
}

void Editor::paint_overlay(Canvas& target)
{
    if (const auto shape = dragged_shape())
        draw_preview(target, *shape, style_);
    const double units_per_pixel = view_.view().units_per_pixel;
    for (const ShapeSlot& shape : selection_) {
        // Handles only where a press can take them: on a lone selection.
        SelectionFrame(shape->geometry(), units_per_pixel).draw(target, selection_.size() == 1);
    }
    // The band appears only past the threshold, so a plain click on empty canvas does not flash
    // one.
    if (drag_ != nullptr && drag_->band && drag_->dragging) {
        draw_rubber_band(target, CanvasBox{std::min(drag_->from_X, drag_->to_X), std::min(drag_->from_Y, drag_->to_Y),
                                     std::max(drag_->from_X, drag_->to_X), std::max(drag_->from_Y, drag_->to_Y)});
    }
}

size_t Editor::drawing_size() const noexcept { return drawing_->shapes().size(); }

// The shift binds tighter than the exclusive or: the serial fills the upper 32 bits and the
// history's state the lower. Serial 1 at state 3 gives 4294967299, so another drawing at the same
// state still reads as changed.
uint64_t Editor::content_state() const noexcept { return drawing_serial_ << 32 ^ history_->state(); }

// The range may take in shapes that stay put: with shapes 1 and 4 moving it is 1 to 4. There is
// none for a rubber band or a shape tool, whose drags move no shapes.
std::optional<std::pair<size_t, size_t>> Editor::moving_range() const
{
    if (drag_ == nullptr || !drag_->dragging || drag_->moved.empty())
        return std::nullopt;
    const auto& shapes = drawing_->shapes();
    size_t low = shapes.size();
    size_t high = 0;
    for (const Drag::Moved& moved : drag_->moved) {
        const size_t index = drawing_->index_of(moved.shape);
        if (index == shapes.size())
            return std::nullopt;
        low = std::min(low, index);
        high = std::max(high, index);
    }
    return std::pair{low, high};
}

std::optional<ShapeGeometry> Editor::dragged_shape() const
{
    if (drag_ == nullptr || !drag_->dragging || tool_ == Tool::select)
        return std::nullopt;
    return dragged_geometry(kind_of(tool_), drag_->from_X, drag_->from_Y, drag_->to_X, drag_->to_Y);
}

void Editor::select(std::vector<ShapeSlot> shapes)
{
    // The last shape is read here, before the next line moves the list away.
    drawing_->select(shapes.empty() ? nullptr : shapes.back());
    selection_ = std::move(shapes);
    // An empty selection leaves the style alone, so new shapes go on taking the style of the shape
    // selected last.
    if (!selection_.empty())
        style_ = selection_.back()->style();
}

// Only keeps the step: the callers have already made its changes. They pass at least one edit, so
// that no empty step gets in the way of an undo.
void Editor::record(std::vector<Edit> step)
{
    history_->push(std::move(step));
    drawing_->set_dirty();
}

} // namespace vellum::editor
