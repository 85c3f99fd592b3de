#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vellum/editor/canvas_relay.h"
#include "vellum/editor/editor_view.h"
#include "vellum/editor/shape_geometry.h"
#include "vellum/editor/shape_slot.h"
#include "vellum/editor/shape_style.h"
#include "vellum/shapes/canvas.h"

namespace vellum::editor {

class Drawing;
class Edit;
class UndoStack;

enum class Tool { select, circle, ellipse, line, rectangle };

// The drawing editor without its toolkit: tools, dragging, selection,
// commands with undo, the view and the files, driven by plain events at
// pointer positions of its window (see EditorView), over one picture of
// the automation server. Every change to the drawing goes through the object model.
// The pointer events and commands return whether the window needs
// painting again. Failures throw the automation error as a vellum::Error,
// and leave the editor as it was unless said otherwise. Its header shows
// no COM type, so that a toolkit's headers can sit beside it.
class Editor {
public:
    // Moves of less than this many pixels, either way, are a click.
    static constexpr double drag_threshold = 3;
    // What new shapes take until the user picks otherwise: a shape's own
    // defaults (black pen, no fill), with a light blue ready for the fill.
    static constexpr ShapeStyle starting_style{.fill_colour = 0xF0B060};

    // A new, empty drawing in a window of width × height pixels.
    Editor(int width, int height);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
    ~Editor();

    // Files.
    // A new, empty drawing; the undo history goes.
    void new_drawing();
    // The file, loaded into a new picture that replaces the drawing when
    // the load succeeds and is fitted to the window; gives what the load
    // reported. A failed load throws the raised error and changes nothing.
    std::u16string open(const std::filesystem::path& file);
    // Where Save writes a drawing that was never saved or loaded, as for a
    // file named on the command line that does not exist yet.
    void set_save_path(std::filesystem::path file) { save_path_ = std::move(file); }
    // Whether Save knows where to write without asking.
    bool has_file();
    // DataSave to FileName, or to the save path; the invalid-argument
    // error when there is neither. A failed save throws the raised error
    // and changes nothing.
    void save();
    void save_as(const std::filesystem::path& file);
    // FileTitle, or "Untitled" for a drawing never saved or loaded.
    std::u16string title();
    // Whether the drawing differs from its file: the history is at another
    // step than the one last saved, opened or started anew.
    bool dirty() const noexcept;
    // The folder and file name that Save As starts from: the file's own, or
    // none for a drawing never saved or loaded.
    std::optional<std::filesystem::path> file_path();

    // Tools and the pointer.
    Tool tool() const noexcept { return tool_; }
    // Ends any drag first, as cancel does.
    bool set_tool(Tool tool);
    // With Select: a press on a handle of a lone selection's frame and a
    // drag resize it; else the shape under the point becomes the selection,
    // or with extend (Shift) joins it or leaves it, and a drag moves the
    // whole selection; on empty canvas a drag selects the shapes that lie
    // wholly inside its rubber band (added to the selection with extend).
    // With a shape tool: a drag makes that shape.
    bool press(double x, double y, bool extend = false);
    bool motion(double x, double y);
    bool release(double x, double y);
    // Escape: ends a drag undone (moved shapes back, no new shape), or
    // else clears the selection.
    bool cancel();

    // The selected shapes, in the order they were picked; the picture's
    // SelectedObject holds the last of them, whose style the properties
    // row shows.
    const std::vector<ShapeSlot>& selection() const noexcept { return selection_; }
    bool has_selection() const noexcept { return !selection_.empty(); }
    bool select_all();

    // Commands on the selection, each one step of the history; each does
    // nothing without a selection.
    // Restacking keeps the selected shapes' order among themselves.
    bool bring_to_top();
    bool send_to_bottom();
    bool delete_selected();
    // Moves the selection by dx and dy pixels at the current zoom, in
    // canvas units rounded to the view's precision.
    bool nudge(double dx, double dy);
    // Copies of the selection, on top and 10 pixels right of and below
    // it, become the selection.
    bool duplicate();
    // The records of the selection, bottom first, each line ended with
    // CR LF as in a file; empty without a selection.
    std::u16string copied();
    // Reads records text as a file is loaded: the shapes it holds are made
    // on top in its order and selected, as one step; gives what the load
    // reported. A text that fails to load throws the raised error and
    // changes nothing.
    std::u16string paste(std::u16string_view records);
    // Writes the whole drawing, or the selection alone, to a PNG, SVG or
    // PDF file (by its extension) at 15 units a pixel with a margin of 20
    // pixels, unselected. The invalid-argument error for another extension
    // or for nothing to export.
    void export_to(const std::filesystem::path& file, bool selection_only);
    bool can_undo() const noexcept;
    bool can_redo() const noexcept;
    // Undo and redo select the shapes they changed that are in the drawing.
    bool undo();
    bool redo();

    // The pen and fill that new shapes take; the selection's own while
    // there is one.
    const ShapeStyle& style() const noexcept { return style_; }
    // Sets the attribute for new shapes and on the selection.
    bool set_property(StyleProperty property, int32_t value);

    // The view.
    const EditorView& view() const noexcept { return view_; }
    bool resize(int width, int height);
    bool scroll_by(double dx, double dy);
    // Zoom in by factor round a device position, or round the window's centre.
    bool zoom_at(double factor, double x, double y);
    bool zoom(double factor);
    // Shows the whole drawing (Ctrl+0).
    bool fit();
    // The scrollbars' ranges round the drawing, and a scroll to a place in them.
    ScrollRange horizontal_range();
    ScrollRange vertical_range();
    bool scroll_to(double x, double y);

    // Draws the drawing onto target, seen through the view (the target
    // draws as the view says): Cls, each shape that meets the window
    // through its own Draw in stacking order, and over them the overlay.
    void paint(Canvas& target);
    // The parts of paint, for a painter that keeps layers: the shapes from
    // index begin to end that meet the window (no Cls), and the overlay:
    // the preview of a shape being dragged out, the selection's frames and
    // a rubber band.
    void paint_shapes(Canvas& target, size_t begin, size_t end);
    void paint_overlay(Canvas& target);
    // While a drag moves or resizes shapes, the indexes of the lowest and
    // the highest of them: the shapes below and above them do not change
    // until the drag ends. Nothing otherwise.
    std::optional<std::pair<size_t, size_t>> moving_range() const;
    // How many shapes the drawing has.
    size_t drawing_size() const noexcept;
    // Changes whenever a shape may have changed other than by the drag under way.
    uint64_t content_state() const noexcept;

    // The drawing itself, for the toolkit's queries and for tests.
    Drawing& drawing() noexcept { return *drawing_; }

private:
    struct Drag;

    // Undoes or redoes one step, then marks the drawing changed and
    // selects the step's shapes that are in the drawing.
    bool step_through_history(const std::vector<Edit>* (UndoStack::*step)(Drawing&));
    // Each selected shape to the top or bottom, kept as one step.
    bool restack_selection(bool to_top);
    // The selection becomes the shapes (none for an empty list), the last
    // of them the picture's SelectedObject; the style follows it.
    void select(std::vector<ShapeSlot> shapes);
    // The selection in stacking order, bottom first.
    std::vector<ShapeSlot> selection_in_order() const;
    // Every selected shape's geometry changed by change, kept as one step.
    template <class Change>
    void change_selection(Change&& change);
    // Keeps the step, and marks the drawing changed.
    void record(std::vector<Edit> step);
    // How far the drawing reaches, pens left out; measured again only
    // after the drawing changed.
    const std::optional<CanvasBox>& extent();
    // The drag's shape as a tool makes it, when the drag is one.
    std::optional<ShapeGeometry> dragged_shape() const;

    std::shared_ptr<CanvasRelay> relay_;
    std::unique_ptr<Drawing> drawing_;
    std::unique_ptr<UndoStack> history_;
    EditorView view_;
    Tool tool_ = Tool::select;
    ShapeStyle style_ = starting_style;
    std::unique_ptr<Drag> drag_;
    std::vector<ShapeSlot> selection_;
    // The extent and the step that it was measured at; none after New and Open.
    std::optional<CanvasBox> extent_;
    std::optional<uint64_t> extent_state_;
    // Counts New and Open.
    uint64_t drawing_serial_ = 0;
    std::optional<std::filesystem::path> save_path_;
    // The history's state when the file and the drawing were last the same.
    uint64_t saved_state_ = 0;
};

} // namespace vellum::editor
