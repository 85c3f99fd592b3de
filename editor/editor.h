#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "editor/canvas_relay.h"
#include "editor/editor_view.h"
#include "editor/shape_geometry.h"
#include "editor/shape_slot.h"
#include "editor/shape_style.h"
#include "shapes/canvas.h"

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
    // With Select: a press on a handle of the selection's frame and a drag
    // resize it; else the shape under the point becomes the selection (none
    // on empty canvas) and a drag moves it. With a shape tool: a drag
    // makes that shape.
    bool press(double x, double y);
    bool motion(double x, double y);
    bool release(double x, double y);
    // Escape: ends a drag undone (a moved shape back, no new shape), or
    // else clears the selection.
    bool cancel();

    // Commands on the selection; each does nothing without one.
    bool has_selection() const noexcept;
    bool bring_to_top();
    bool send_to_bottom();
    bool delete_selected();
    bool can_undo() const noexcept;
    bool can_redo() const noexcept;
    // Undo and redo select the shape they changed, if it is in the drawing.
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

    // Draws the drawing through Redraw onto target, seen through the view
    // (the target draws as the view says), and over it the preview of a
    // shape being dragged out and the selection's frame.
    void paint(Canvas& target);

    // The drawing itself, for the toolkit's queries and for tests.
    Drawing& drawing() noexcept { return *drawing_; }

private:
    struct Drag;

    // Undoes or redoes one edit (step), then marks the drawing changed and
    // selects the edit's shape if it is in the drawing.
    bool step_through_history(const Edit* (UndoStack::*step)(Drawing&));
    // SelectedObjectToTop or SelectedObjectToBottom on the selection, kept as an edit.
    bool restack_selection(bool to_top);
    // The selection becomes slot; the style follows it.
    void select(const ShapeSlot& slot);
    // Keeps the edit, and marks the drawing changed.
    void record(Edit edit);
    // The drag's shape as a tool makes it, when the drag is one.
    std::optional<ShapeGeometry> dragged_shape() const;

    std::shared_ptr<CanvasRelay> relay_;
    std::unique_ptr<Drawing> drawing_;
    std::unique_ptr<UndoStack> history_;
    EditorView view_;
    Tool tool_ = Tool::select;
    ShapeStyle style_ = starting_style;
    std::unique_ptr<Drag> drag_;
    std::optional<std::filesystem::path> save_path_;
    // The history's state when the file and the drawing were last the same.
    uint64_t saved_state_ = 0;
};

} // namespace vellum::editor
