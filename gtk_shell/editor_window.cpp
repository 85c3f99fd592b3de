/*
 * Builds the editor's window and ties its widgets to one Editor, which holds the drawing. Most
 * input, from tools, drags, scrolling and named actions, goes through run, which calls the editor,
 * reports an Error and has show_state copy the editor's state back to the widgets. showing_ is set
 * during that copy, so that the signals it causes are not taken for the user's edits. Whatever
 * would lose the drawing first goes through when_changes_settled. The GTK window owns the
 * EditorWindow and deletes it when it is itself freed.
 */
#include "vellum/gtk_shell/editor_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "vellum/canvas/cairo_canvas.h"
#include "vellum/conversions/text.h"
#include "vellum/gtk_shell/colour_button.h"
#include "vellum/gtk_shell/dialogs.h"
#include "vellum/gtk_shell/main_menu.h"
#include "vellum/gtk_shell/style_choices.h"
#include "vellum/gtk_shell/window_actions.h"
#include "vellum/tokens/error.h"

namespace vellum::gtk_shell {

namespace {

using editor::StyleProperty;
using editor::Tool;

// One row for each button of the palette, in the order shown. The first must be the tool the
// editor starts with, as tool_palette presses it without telling the editor. The underscore marks
// the Alt letter, which the tooltip repeats.
constexpr struct {
    Tool tool;
    const char* label;
    const char* tooltip;
} tool_entries[] = {
    {Tool::select, "_Select", "Select a shape by clicking it; drag it to move it (Alt+S)"},
    {Tool::circle, "_Circle", "Drag from the centre out to draw a circle (Alt+C)"},
    {Tool::ellipse, "_Ellipse", "Drag across to draw an ellipse (Alt+E)"},
    {Tool::line, "_Line", "Drag from one end to the other to draw a line (Alt+L)"},
    {Tool::rectangle, "_Rectangle", "Drag across to draw a rectangle (Alt+R)"},
};

constexpr const char* application_name = "Vellum Edit";
// Zooming in multiplies by this and zooming out by its inverse, 0.8, so that one step each way
// cancels out: 1.25 * 0.8 = 1.
constexpr double zoom_step = 1.25;
constexpr double scroll_step = 40;
constexpr size_t recent_count = 8;

using Handler = std::function<void(GVariant*)>;

// Adds a named action to the map that calls handler with its parameter.
void add_action(GActionMap* map, const char* name, const GVariantType* parameter, Handler handler)
{
    // The handler moves to the heap and lives as long as the signal connection, which deletes it.
    // The map keeps its own reference to the action. With a null parameter type the handler gets a
    // null value.
    GSimpleAction* action = g_simple_action_new(name, parameter);
    g_signal_connect_data(
        action, "activate",
        G_CALLBACK(+[](GSimpleAction*, GVariant* value, gpointer data) { (*static_cast<Handler*>(data))(value); }),
        new Handler(std::move(handler)), +[](gpointer data, GClosure*) { delete static_cast<Handler*>(data); },
        GConnectFlags{});
    g_action_map_add_action(map, G_ACTION(action));
    g_object_unref(action);
}

void add_shortcut(GtkEventController* keys, const char* trigger, const char* action, GVariant* arguments = nullptr)
{
    // The controller takes over the shortcut, and the shortcut the arguments, so a fresh variant
    // from g_variant_new can be passed without releasing it.
    GtkShortcut* shortcut = gtk_shortcut_new(gtk_shortcut_trigger_parse_string(trigger), gtk_named_action_new(action));
    if (arguments != nullptr)
        gtk_shortcut_set_arguments(shortcut, arguments);
    gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(keys), shortcut);
}

void set_label(GtkWidget* widget, const char* label)
{
    // The list of properties has a variable length and must end with -1.
    gtk_accessible_update_property(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_PROPERTY_LABEL, label, -1);
}

// The application's own actions, once for all its windows.
void add_application_actions(GtkApplication* application)
{
    // Called for each window that opens; finding "quit" means an earlier window has already added
    // the actions.
    if (g_action_map_lookup_action(G_ACTION_MAP(application), "quit") != nullptr)
        return;
    add_action(G_ACTION_MAP(application), "quit", nullptr, [application](GVariant*) {
        // Each window asks about its own unsaved changes.
        GList* windows = g_list_copy(gtk_application_get_windows(application));
        // Walks a copy, since a window that closes at once leaves the application's own list
        // during the loop.
        for (GList* at = windows; at != nullptr; at = at->next)
            gtk_window_close(GTK_WINDOW(at->data));
        g_list_free(windows);
    });
}

EditorWindow* self_of(gpointer data) { return static_cast<EditorWindow*>(data); }

GtkWidget* labelled(const char* mnemonic, GtkWidget* control)
{
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    GtkWidget* label = gtk_label_new_with_mnemonic(mnemonic);
    // Makes the Alt letter of the label act on the control beside it.
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), control);
    gtk_box_append(GTK_BOX(box), label);
    gtk_box_append(GTK_BOX(box), control);
    return box;
}

GtkWidget* action_button(const char* label, const char* action, const char* tooltip)
{
    // Header-bar buttons have their Ctrl shortcuts; the others an Alt mnemonic.
    GtkWidget* button = gtk_button_new_with_mnemonic(label);
    // The drawing keeps the focus, and with it its shortcuts.
    gtk_widget_set_focus_on_click(button, FALSE);
    // The button follows its action: when show_state disables "win.undo", the Undo button greys
    // out with no code here.
    gtk_actionable_set_action_name(GTK_ACTIONABLE(button), action);
    gtk_widget_set_tooltip_text(button, tooltip);
    return button;
}

} // namespace

// The new object is not deleted here, because its constructor hands it to the GTK window. A file
// that exists is opened; a path that does not exist yet becomes the place where the new drawing
// will be saved.
void EditorWindow::open_window(GtkApplication* application, const std::optional<std::filesystem::path>& file)
{
    add_application_actions(application);
    auto* self = new EditorWindow(application);
    if (file) {
        // With an error code the check does not throw; a path that cannot be examined counts as
        // not existing.
        std::error_code ignored;
        if (std::filesystem::exists(*file, ignored))
            self->open_file(*file);
        else
            self->editor_.set_save_path(*file);
    }
    // Needed even after open_file, which is not called for a new drawing: until now the title, the
    // controls and the enabled actions do not reflect the editor.
    self->show_state();
    gtk_window_present(GTK_WINDOW(self->window_));
    gtk_widget_grab_focus(self->canvas_);
}

// The editor's size here is a starting value; the canvas's resize signal brings the real one. The
// order matters: the widgets must exist before add_actions, which puts shortcuts on canvas_, and
// the actions before the first show_state, which looks them up.
EditorWindow::EditorWindow(GtkApplication* application) : editor_(800, 600)
{
    window_ = gtk_application_window_new(application);
    gtk_window_set_default_size(GTK_WINDOW(window_), 900, 640);
    gtk_window_set_titlebar(GTK_WINDOW(window_), header_bar());
    GtkWidget* content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* controls = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_widget_set_margin_start(controls, 6);
    gtk_widget_set_margin_end(controls, 6);
    gtk_widget_set_margin_top(controls, 6);
    gtk_widget_set_margin_bottom(controls, 6);
    gtk_box_append(GTK_BOX(controls), tool_palette());
    gtk_box_append(GTK_BOX(controls), properties_row());
    gtk_box_append(GTK_BOX(content), controls);
    gtk_box_append(GTK_BOX(content), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL));
    gtk_box_append(GTK_BOX(content), canvas());
    gtk_box_append(GTK_BOX(content), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL));
    gtk_box_append(GTK_BOX(content), status_bar());
    gtk_window_set_child(GTK_WINDOW(window_), content);
    accept_dropped_files();
    add_actions();
    // Ties this object's life to the window: it is deleted when the last reference to the window
    // goes, which may be later than its closing, as when paste still holds one.
    g_object_set_data_full(
        G_OBJECT(window_), "vellum-editor-window", this, +[](gpointer data) { delete self_of(data); });
    g_signal_connect(window_, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer data) -> gboolean {
        EditorWindow& self = *self_of(data);
        // Closes at once when nothing would be lost; else asks first and
        // then destroys the window, since a close asked for while GTK
        // still handles this request would be ignored.
        if (!self.editor_.dirty())
            return FALSE;
        self.when_changes_settled([&self] { gtk_window_destroy(GTK_WINDOW(self.window_)); });
        // Stops GTK's own closing. The window stays until the question is answered, and stays open
        // if the answer is cancel or the save fails.
        return TRUE;
    }),
        this);
}

GtkWidget* EditorWindow::header_bar()
{
    GtkWidget* bar = gtk_header_bar_new();
    gtk_header_bar_pack_start(GTK_HEADER_BAR(bar), action_button("New", "win.new", "New drawing (Ctrl+N)"));
    gtk_header_bar_pack_start(GTK_HEADER_BAR(bar), action_button("Open", "win.open", "Open a picture file (Ctrl+O)"));
    gtk_header_bar_pack_start(GTK_HEADER_BAR(bar), action_button("Undo", "win.undo", "Undo (Ctrl+Z)"));
    gtk_header_bar_pack_start(GTK_HEADER_BAR(bar), action_button("Redo", "win.redo", "Redo (Ctrl+Shift+Z)"));
    // Made before refresh_menu, which sets the menu on it.
    menu_button_ = gtk_menu_button_new();
    gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(menu_button_), "open-menu-symbolic");
    gtk_widget_set_tooltip_text(menu_button_, "Main menu (F10)");
    set_label(menu_button_, "Main menu");
    gtk_widget_set_focus_on_click(menu_button_, FALSE);
    refresh_menu();
    // Widgets packed at the end run inwards from the edge, so the menu is outermost, then Save As,
    // then Save.
    gtk_header_bar_pack_end(GTK_HEADER_BAR(bar), menu_button_);
    gtk_header_bar_pack_end(GTK_HEADER_BAR(bar),
        action_button("Save As", "win.save-as", "Save under another name (Ctrl+Shift+S)"));
    gtk_header_bar_pack_end(GTK_HEADER_BAR(bar), action_button("Save", "win.save", "Save (Ctrl+S)"));
    return bar;
}

GtkWidget* EditorWindow::tool_palette()
{
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    GtkWidget* palette = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_add_css_class(palette, "linked");
    for (size_t i = 0; i < std::size(tool_entries); ++i) {
        GtkWidget* button = gtk_toggle_button_new_with_mnemonic(tool_entries[i].label);
        gtk_widget_set_tooltip_text(button, tool_entries[i].tooltip);
        // Grouping with the first button lets only one tool be pressed at a time. tools_[0] is
        // already set here, as the first round stores it before the second begins.
        if (i > 0)
            gtk_toggle_button_set_group(GTK_TOGGLE_BUTTON(button), GTK_TOGGLE_BUTTON(tools_[0]));
        g_object_set_data(G_OBJECT(button), "vellum-tool", GINT_TO_POINTER(static_cast<int>(tool_entries[i].tool)));
        // Select is the editor's own first tool: pressed before it can signal.
        if (i == 0)
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), TRUE);
        // A change of tool signals twice, for the button released and for the one pressed; only
        // the pressed one passes its tool on.
        g_signal_connect(button, "toggled", G_CALLBACK(+[](GtkToggleButton* toggled, gpointer data) {
            if (!gtk_toggle_button_get_active(toggled))
                return;
            EditorWindow& self = *self_of(data);
            const auto tool = static_cast<Tool>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(toggled), "vellum-tool")));
            self.run("Could not change the tool", [&] { return self.editor_.set_tool(tool); });
        }),
            this);
        tools_[i] = button;
        gtk_box_append(GTK_BOX(palette), button);
    }
    set_label(palette, "Tools");
    gtk_box_append(GTK_BOX(row), palette);
    GtkWidget* order = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    set_label(order, "Stacking order");
    gtk_widget_add_css_class(order, "linked");
    gtk_box_append(GTK_BOX(order),
        action_button("Bring to T_op", "win.to-top", "Bring the selection to the top (Home, Alt+O)"));
    gtk_box_append(GTK_BOX(order),
        action_button("Send to _Bottom", "win.to-bottom", "Send the selection to the bottom (End, Alt+B)"));
    gtk_box_append(GTK_BOX(row), order);
    gtk_box_append(GTK_BOX(row), action_button("_Delete", "win.delete", "Delete the selection (Delete)"));
    return row;
}

GtkWidget* EditorWindow::properties_row()
{
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 10);
    set_label(row, "Pen and fill");
    // Needs no check of its own for colours set by show_state: show_colour keeps them from the
    // callback.
    pen_colour_ = colour_button([this](int32_t colour) { set_property(StyleProperty::fore_colour, colour); });
    gtk_widget_set_tooltip_text(pen_colour_, "Pen colour of new shapes and of the selection (Alt+P)");
    fill_colour_ = colour_button([this](int32_t colour) { set_property(StyleProperty::fill_colour, colour); });
    gtk_widget_set_tooltip_text(fill_colour_, "Fill colour of new shapes and of the selection (Alt+F)");

    fill_style_ = fill_style_chooser();
    gtk_widget_set_tooltip_text(fill_style_, "Fill style (Alt+I)");
    draw_style_ = draw_style_chooser();
    gtk_widget_set_tooltip_text(draw_style_, "Pen style (Alt+T)");
    // Serves both choosers and tells them apart by the widget, so fill_style_ must be set before
    // either signal is connected. set_property drops the changes that show_state makes.
    const auto style_chosen = +[](GObject* chooser, GParamSpec*, gpointer data) {
        EditorWindow& self = *self_of(data);
        self.set_property(GTK_WIDGET(chooser) == self.fill_style_ ? StyleProperty::fill_style
                                                                  : StyleProperty::draw_style,
            chosen_code(GTK_WIDGET(chooser)));
    };
    g_signal_connect(fill_style_, "notify::selected", G_CALLBACK(style_chosen), this);
    g_signal_connect(draw_style_, "notify::selected", G_CALLBACK(style_chosen), this);

    draw_width_ = gtk_spin_button_new_with_range(1, 100, 1);
    gtk_widget_set_tooltip_text(draw_width_, "Pen width in pixels (Alt+W)");
    g_signal_connect(draw_width_, "value-changed", G_CALLBACK(+[](GtkSpinButton* spin, gpointer data) {
        self_of(data)->set_property(StyleProperty::draw_width, gtk_spin_button_get_value_as_int(spin));
    }),
        this);

    // The letters P, F, I, T and W are free in the row above, which uses S, C, E, L, R, O, B and
    // D. A letter used twice would only move the focus between its widgets.
    gtk_box_append(GTK_BOX(row), labelled("_Pen", pen_colour_));
    gtk_box_append(GTK_BOX(row), labelled("_Fill", fill_colour_));
    gtk_box_append(GTK_BOX(row), labelled("F_ill style", fill_style_));
    gtk_box_append(GTK_BOX(row), labelled("S_tyle", draw_style_));
    gtk_box_append(GTK_BOX(row), labelled("_Width", draw_width_));
    return row;
}

GtkWidget* EditorWindow::canvas()
{
    canvas_ = gtk_drawing_area_new();
    gtk_widget_set_hexpand(canvas_, TRUE);
    gtk_widget_set_vexpand(canvas_, TRUE);
    gtk_widget_set_focusable(canvas_, TRUE);
    set_label(canvas_, "Drawing");
    gtk_accessible_update_property(GTK_ACCESSIBLE(canvas_), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
        "Click a shape to select it, drag to move it or to draw with a shape tool; the arrow keys nudge the "
        "selection",
        -1);
    // The editor draws itself afresh on each call. An Error is caught here because it must not
    // pass through GTK's C code, and it is logged rather than shown, as a dialog could return with
    // every repaint.
    gtk_drawing_area_set_draw_func(
        GTK_DRAWING_AREA(canvas_),
        +[](GtkDrawingArea*, cairo_t* context, int, int, gpointer data) {
            EditorWindow& self = *self_of(data);
            try {
                self.painter_.paint(self.editor_, context);
            } catch (const Error& error) {
                g_warning("vellum-edit: the drawing failed to draw: %s", error.what());
            }
        },
        this, nullptr);
    g_signal_connect(canvas_, "resize", G_CALLBACK(+[](GtkDrawingArea*, int width, int height, gpointer data) {
        EditorWindow& self = *self_of(data);
        self.run("Could not show the drawing", [&] {
            self.editor_.resize(width, height);
            // open_file sets fit_pending_ when the canvas has no real size yet. The first resize
            // then fits the drawing, after the size is passed on, and clears the flag so that
            // later resizes leave the zoom alone.
            if (std::exchange(self.fit_pending_, false))
                self.editor_.fit();
            return true;
        });
    }),
        this);

    GtkGesture* drag = gtk_gesture_drag_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(drag), GDK_BUTTON_PRIMARY);
    g_signal_connect(drag, "drag-begin", G_CALLBACK(+[](GtkGestureDrag* gesture, double x, double y, gpointer data) {
        EditorWindow& self = *self_of(data);
        gtk_widget_grab_focus(self.canvas_);
        // The start is kept because the later signals give only offsets from it: a drag from (100,
        // 50) with the offset (20, -10) is at (120, 40).
        self.drag_x_ = x;
        self.drag_y_ = y;
        // Shift held at the press is passed on as extend; the later steps of the drag do not look
        // at it again.
        const bool extend =
            (gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(gesture)) & GDK_SHIFT_MASK) != 0;
        self.run("Could not pick a shape", [&] { return self.editor_.press(x, y, extend); });
    }),
        this);
    g_signal_connect(drag, "drag-update", G_CALLBACK(+[](GtkGestureDrag*, double dx, double dy, gpointer data) {
        EditorWindow& self = *self_of(data);
        // Comes before motion, so the label and the stored pointer already match the place that
        // the editor is given.
        self.show_pointer(self.drag_x_ + dx, self.drag_y_ + dy);
        self.run("Could not move the shape", [&] { return self.editor_.motion(self.drag_x_ + dx, self.drag_y_ + dy); });
    }),
        this);
    g_signal_connect(drag, "drag-end", G_CALLBACK(+[](GtkGestureDrag*, double dx, double dy, gpointer data) {
        EditorWindow& self = *self_of(data);
        self.run("Could not finish the drag",
            [&] { return self.editor_.release(self.drag_x_ + dx, self.drag_y_ + dy); });
    }),
        this);
    gtk_widget_add_controller(canvas_, GTK_EVENT_CONTROLLER(drag));

    GtkEventController* motion = gtk_event_controller_motion_new();
    g_signal_connect(motion, "motion", G_CALLBACK(+[](GtkEventControllerMotion*, double x, double y, gpointer data) {
        self_of(data)->show_pointer(x, y);
    }),
        this);
    gtk_widget_add_controller(canvas_, motion);

    GtkEventController* scroll = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    // Ctrl zooms about the last pointer position, Shift scrolls sideways and a plain turn scrolls
    // both ways. With Shift the two axes are added, so a wheel that reports only dy = 1 moves 40
    // across.
    g_signal_connect(scroll, "scroll",
        G_CALLBACK(+[](GtkEventControllerScroll* controller, double dx, double dy, gpointer data) -> gboolean {
            EditorWindow& self = *self_of(data);
            const GdkModifierType state =
                gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(controller));
            if ((state & GDK_CONTROL_MASK) != 0) {
                // Only the sign of dy counts: negative zooms in, positive out. A purely sideways
                // turn with Ctrl does nothing.
                if (dy != 0) {
                    self.run("Could not zoom", [&] {
                        return self.editor_.zoom_at(dy < 0 ? zoom_step : 1 / zoom_step, self.pointer_x_,
                            self.pointer_y_);
                    });
                }
            } else if ((state & GDK_SHIFT_MASK) != 0) {
                self.run("Could not scroll", [&] { return self.editor_.scroll_by((dx + dy) * scroll_step, 0); });
            } else {
                self.run("Could not scroll",
                    [&] { return self.editor_.scroll_by(dx * scroll_step, dy * scroll_step); });
            }
            // Tells GTK that the event is used, so no widget further up scrolls as well.
            return TRUE;
        }),
        this);
    gtk_widget_add_controller(canvas_, scroll);

    // The drawing with a scrollbar on its right and one below.
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_attach(GTK_GRID(grid), canvas_, 0, 0, 1, 1);
    const auto scrollbar = [this](GtkOrientation orientation, const char* label) {
        // The range of 0 to 1 is a placeholder; show_view sets the real one.
        GtkAdjustment* adjustment = gtk_adjustment_new(0, 0, 1, scroll_step, 1, 1);
        g_signal_connect(adjustment, "value-changed", G_CALLBACK(+[](GtkAdjustment*, gpointer data) {
            EditorWindow& self = *self_of(data);
            // show_view's own update moves the adjustment too and signals here; without this check
            // it would call the editor, and through run show_state, again.
            if (self.showing_)
                return;
            // Sends both positions whichever bar has moved, so horizontal_ and vertical_ must both
            // be set before either can signal.
            self.run("Could not scroll", [&self] {
                return self.editor_.scroll_to(gtk_adjustment_get_value(self.horizontal_),
                    gtk_adjustment_get_value(self.vertical_));
            });
        }),
            this);
        GtkWidget* bar = gtk_scrollbar_new(orientation, adjustment);
        set_label(bar, label);
        return bar;
    };
    GtkWidget* across = scrollbar(GTK_ORIENTATION_HORIZONTAL, "Scroll across");
    GtkWidget* down = scrollbar(GTK_ORIENTATION_VERTICAL, "Scroll up and down");
    horizontal_ = gtk_scrollbar_get_adjustment(GTK_SCROLLBAR(across));
    vertical_ = gtk_scrollbar_get_adjustment(GTK_SCROLLBAR(down));
    gtk_grid_attach(GTK_GRID(grid), down, 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), across, 0, 1, 1, 1);
    return grid;
}

GtkWidget* EditorWindow::status_bar()
{
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 18);
    set_label(bar, "Status");
    gtk_widget_set_margin_start(bar, 8);
    gtk_widget_set_margin_end(bar, 8);
    gtk_widget_set_margin_top(bar, 3);
    gtk_widget_set_margin_bottom(bar, 3);
    pointer_label_ = gtk_label_new("");
    gtk_widget_set_tooltip_text(pointer_label_, "The pointer's position in canvas units");
    zoom_label_ = gtk_label_new("");
    gtk_widget_set_tooltip_text(zoom_label_, "Zoom (Ctrl+plus, Ctrl+minus, Ctrl+0 to show all)");
    // The wide pointer label pushes the zoom to the right end, and the alignment of 0 keeps its
    // own text at the left.
    gtk_widget_set_hexpand(pointer_label_, TRUE);
    gtk_label_set_xalign(GTK_LABEL(pointer_label_), 0);
    gtk_box_append(GTK_BOX(bar), pointer_label_);
    gtk_box_append(GTK_BOX(bar), zoom_label_);
    return bar;
}

// Takes widget coordinates and keeps them as they are, since zoom_at wants those; only the label
// shows them converted to canvas units. %g leaves out needless zeros, so 12.50 reads 12.5.
void EditorWindow::show_pointer(double x, double y)
{
    pointer_x_ = x;
    pointer_y_ = y;
    const editor::EditorView& view = editor_.view();
    char text[64];
    std::snprintf(text, sizeof text, "X %g   Y %g", static_cast<double>(view.canvas_x(x)),
        static_cast<double>(view.canvas_y(y)));
    gtk_label_set_text(GTK_LABEL(pointer_label_), text);
}

// Takes the first of the dropped files and ignores the rest. An empty list, or a first file
// without a local path, refuses the drop.
void EditorWindow::accept_dropped_files()
{
    GtkDropTarget* target = gtk_drop_target_new(GDK_TYPE_FILE_LIST, GDK_ACTION_COPY);
    g_signal_connect(target, "drop",
        G_CALLBACK(+[](GtkDropTarget*, const GValue* value, double, double, gpointer data) -> gboolean {
            EditorWindow& self = *self_of(data);
            GSList* files = gdk_file_list_get_files(static_cast<GdkFileList*>(g_value_get_boxed(value)));
            std::filesystem::path file;
            if (files != nullptr) {
                if (char* path = g_file_get_path(G_FILE(files->data))) {
                    file = path;
                    g_free(path);
                }
            }
            // Frees the list alone; its files still belong to the dropped value.
            g_slist_free(files);
            if (file.empty())
                return FALSE;
            // file is captured by value, because the question about unsaved changes may be
            // answered long after this handler has returned.
            self.when_changes_settled([&self, file] { self.open_file(file); });
            return TRUE;
        }),
        this);
    gtk_widget_add_controller(window_, GTK_EVENT_CONTROLLER(target));
}

// Builds the menu anew with the current recent files, so it is called after each noted file. The
// button keeps its own reference to the model.
void EditorWindow::refresh_menu()
{
    GMenuModel* menu = main_menu(recent_pictures(recent_count));
    gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(menu_button_), menu);
    g_object_unref(menu);
}

void EditorWindow::add_actions()
{
    // Makes a handler from an Editor method without arguments; its bool goes to run, which
    // repaints on true. Everything is captured by value, as the handler outlives this function.
    const auto command = [this](const char* what, bool (editor::Editor::*call)()) {
        return [this, what, call](GVariant*) { run(what, [this, call] { return (editor_.*call)(); }); };
    };
    const std::pair<const char*, Handler> handlers[] = {
        {"new",
            [this](GVariant*) {
                when_changes_settled([this] {
                    run("Could not start a new drawing", [this] {
                        editor_.new_drawing();
                        return true;
                    });
                });
            }},
        {"open",
            [this](GVariant*) {
                when_changes_settled([this] {
                    // The chooser opens only once the old changes are settled, so by the time a
                    // file is picked open_file can replace the drawing without asking.
                    choose_file(GTK_WINDOW(window_), FileChoice::open, std::nullopt,
                        [this](const std::filesystem::path& file) { open_file(file); });
                });
            }},
        {"save", [this](GVariant*) { save([] {}); }},
        {"save-as", [this](GVariant*) { save_as([] {}); }},
        {"export", [this](GVariant*) { export_to(false); }},
        {"export-selection", [this](GVariant*) { export_to(true); }},
        {"close", [this](GVariant*) { gtk_window_close(GTK_WINDOW(window_)); }},
        {"undo", command("Could not undo", &editor::Editor::undo)},
        {"redo", command("Could not redo", &editor::Editor::redo)},
        {"select-all", command("Could not select the shapes", &editor::Editor::select_all)},
        {"escape", command("Could not cancel", &editor::Editor::cancel)},
        {"copy", [this](GVariant*) { copy(); }},
        {"cut",
            [this](GVariant*) {
                // Deletes only what has reached the clipboard: if copying fails or gives nothing,
                // the selection stays.
                if (copy())
                    run("Could not cut the selection", [this] { return editor_.delete_selected(); });
            }},
        {"paste", [this](GVariant*) { paste(); }},
        {"duplicate", command("Could not duplicate the selection", &editor::Editor::duplicate)},
        {"delete", command("Could not delete the selection", &editor::Editor::delete_selected)},
        {"to-top", command("Could not bring the selection to the top", &editor::Editor::bring_to_top)},
        {"to-bottom", command("Could not send the selection to the bottom", &editor::Editor::send_to_bottom)},
        {"zoom-in", [this](GVariant*) { run("Could not zoom", [this] { return editor_.zoom(zoom_step); }); }},
        {"zoom-out", [this](GVariant*) { run("Could not zoom", [this] { return editor_.zoom(1 / zoom_step); }); }},
        {"zoom-fit", command("Could not fit the drawing", &editor::Editor::fit)},
        {"menu", [this](GVariant*) { gtk_menu_button_popup(GTK_MENU_BUTTON(menu_button_)); }},
        {"show-help-overlay", [this](GVariant*) { show_shortcuts(GTK_WINDOW(window_)); }},
        {"about", [this](GVariant*) { show_about(GTK_WINDOW(window_)); }},
    };
    for (const auto& [name, handler] : handlers)
        add_action(G_ACTION_MAP(window_), name, nullptr, handler);
    // The parameter is the file's path. It is copied into file at once, since the variant need not
    // last until the question is answered.
    add_action(G_ACTION_MAP(window_), "open-recent", G_VARIANT_TYPE_STRING, [this](GVariant* value) {
        const std::filesystem::path file = g_variant_get_string(value, nullptr);
        when_changes_settled([this, file] { open_file(file); });
    });
    // The type "(dd)" is two doubles and must match both the g_variant_get here and the
    // g_variant_new for the nudge shortcuts below.
    add_action(G_ACTION_MAP(window_), "nudge", G_VARIANT_TYPE("(dd)"), [this](GVariant* value) {
        double dx = 0;
        double dy = 0;
        g_variant_get(value, "(dd)", &dx, &dy);
        run("Could not move the selection", [&] { return editor_.nudge(dx, dy); });
    });

    // Window shortcuts work wherever the focus is in the window, drawing shortcuts only while the
    // canvas has it. So the nudge keys do not move shapes while the user is in the pen width
    // field.
    GtkEventController* window_keys = gtk_shortcut_controller_new();
    GtkEventController* drawing_keys = gtk_shortcut_controller_new();
    for (const WindowAction& action : window_actions) {
        for (const char* shortcut : action.shortcuts) {
            // A null entry is an unused place in the action's list of shortcuts.
            if (shortcut != nullptr)
                add_shortcut(action.scope == Scope::window ? window_keys : drawing_keys, shortcut, action.name);
        }
    }
    for (const Nudge& nudge : nudges)
        add_shortcut(drawing_keys, nudge.shortcut, "win.nudge", g_variant_new("(dd)", nudge.dx, nudge.dy));
    gtk_widget_add_controller(window_, window_keys);
    gtk_widget_add_controller(canvas_, drawing_keys);
}

// Returns true only if text was put on the clipboard, which cut relies on. An Error is shown and
// gives false; empty records give false silently and leave the clipboard as it was.
bool EditorWindow::copy()
{
    std::u16string records;
    try {
        records = editor_.copied();
    } catch (const Error& error) {
        show_error(GTK_WINDOW(window_), "Could not copy the selection", error);
        return false;
    }
    if (records.empty())
        return false;
    gdk_clipboard_set_text(gtk_widget_get_clipboard(window_), utf8_from_utf16(records).c_str());
    return true;
}

void EditorWindow::paste()
{
    // The window is kept until the text comes; a window closed meanwhile takes nothing.
    gdk_clipboard_read_text_async(
        gtk_widget_get_clipboard(window_), nullptr,
        +[](GObject* clipboard, GAsyncResult* result, gpointer data) {
            // This is the reference taken when the read began. It keeps the window, and with it
            // the EditorWindow, alive until the unref at the end, which must stay last as it may
            // delete both.
            GtkWidget* window = GTK_WIDGET(data);
            char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(clipboard), result, nullptr);
            auto* self = static_cast<EditorWindow*>(g_object_get_data(G_OBJECT(window), "vellum-editor-window"));
            // text is null when the clipboard holds nothing readable as text, and nothing happens
            // then.
            if (text != nullptr && self != nullptr && gtk_widget_get_visible(window)) {
                std::u16string messages;
                self->run("Could not paste", [&] {
                    messages = self->editor_.paste(utf16_from_utf8(text));
                    return true;
                });
                // Shown after run, when the window already displays what could be pasted.
                if (!messages.empty())
                    show_messages(GTK_WINDOW(window), "Parts of the pasted text could not be read", messages);
            }
            g_free(text);
            g_object_unref(window);
        },
        g_object_ref(window_));
}

void EditorWindow::export_to(bool selection_only)
{
    // Without a selection there is nothing to export, so no chooser opens.
    if (selection_only && !editor_.has_selection())
        return;
    std::optional<std::filesystem::path> suggested;
    try {
        suggested = editor_.file_path();
    } catch (const Error&) {
        // Then the name of a new drawing.
    }
    std::filesystem::path name = suggested ? *suggested : std::filesystem::path("Untitled");
    // The picture's folder and name are kept and only the extension changes: /a/b.vlp suggests
    // /a/b.png, and an unnamed drawing Untitled.png.
    name.replace_extension(".png");
    choose_file(GTK_WINDOW(window_), FileChoice::export_image, name,
        [this, selection_only](const std::filesystem::path& file) {
            run("Could not export to \u201c" + file.filename().string() + "\u201d", [&] {
                editor_.export_to(file, selection_only);
                // Exporting does not change what the canvas shows, so no repaint is asked for.
                return false;
            });
        });
}

// The common path for calls to the editor. The call's result says whether to repaint, not whether
// it succeeded; a caller that must know sets a flag of its own, as save does.
void EditorWindow::run(const std::string& what, const std::function<bool()>& call)
{
    // Stays true if the call throws, so the canvas is drawn again in case the editor changed
    // before it failed.
    bool repaint = true;
    try {
        repaint = call();
    } catch (const Error& error) {
        show_error(GTK_WINDOW(window_), what, error);
    }
    show_state();
    if (repaint)
        gtk_widget_queue_draw(canvas_);
}

// Copies the editor's state to the title, controls, actions and scrollbars. showing_ stays set to
// the end, because setting a control signals as if the user had done it.
void EditorWindow::show_state()
{
    showing_ = true;
    try {
        const std::string title = utf8_from_utf16(editor_.title());
        gtk_window_set_title(GTK_WINDOW(window_),
            ((editor_.dirty() ? "*" : "") + title + " \u2014 " + application_name).c_str());
    } catch (const Error& error) {
        gtk_window_set_title(GTK_WINDOW(window_), application_name);
    }
    const editor::ShapeStyle& style = editor_.style();
    show_colour(pen_colour_, style.fore_colour);
    show_colour(fill_colour_, style.fill_colour);
    choose_code(fill_style_, style.fill_style);
    choose_code(draw_style_, style.draw_style);
    // The field holds 1 to 100, so a width of 150 would show as 100. As showing_ is set, the shown
    // value is not written back to the shape.
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(draw_width_), style.draw_width);
    // Each name must have been added by add_actions, as the lookup's result is used directly.
    const auto enable = [this](const char* name, bool enabled) {
        g_simple_action_set_enabled(G_SIMPLE_ACTION(g_action_map_lookup_action(G_ACTION_MAP(window_), name)), enabled);
    };
    enable("undo", editor_.can_undo());
    enable("redo", editor_.can_redo());
    // These act on the selection, so their buttons, menu items and shortcuts go dead together
    // without one.
    for (const char* name : {"to-top", "to-bottom", "delete", "copy", "cut", "duplicate", "nudge", "export-selection"})
        enable(name, editor_.has_selection());
    // Must come before showing_ is cleared, as configuring the adjustments signals a scroll.
    show_view();
    showing_ = false;
}

void EditorWindow::show_view()
{
    try {
        const auto show = [](GtkAdjustment* adjustment, const editor::ScrollRange& range) {
            // A page step is nine tenths of what is visible, so some of the old view stays in
            // sight: with a page of 500 it moves 450.
            gtk_adjustment_configure(adjustment, range.value, range.lower, range.upper, scroll_step, range.page * 0.9,
                range.page);
        };
        show(horizontal_, editor_.horizontal_range());
        show(vertical_, editor_.vertical_range());
    } catch (const Error& error) {
        // Logged and not shown, since this runs after every command and a dialog would return each
        // time. The zoom below is still updated.
        g_warning("vellum-edit: the drawing could not be measured: %s", error.what());
    }
    char zoom[32];
    // Fewer units per pixel mean a larger picture: half the default gives 200%, twice the default
    // 50%.
    std::snprintf(zoom, sizeof zoom, "Zoom %.0f%%",
        100 * CairoCanvas::default_units_per_pixel / editor_.view().view().units_per_pixel);
    gtk_label_set_text(GTK_LABEL(zoom_label_), zoom);
}

// Replaces the drawing without asking, so callers settle unsaved changes first; open_window need
// not, as its editor is new.
void EditorWindow::open_file(const std::filesystem::path& file)
{
    try {
        const std::u16string messages = editor_.open(file);
        // Before the canvas is realized its size is not known, so fitting is left to the first
        // resize.
        fit_pending_ = !gtk_widget_get_realized(canvas_);
        // Reached only if the file was opened; a failed one is not put in the recent list.
        note_recent(file);
        refresh_menu();
        if (!messages.empty())
            show_messages(GTK_WINDOW(window_),
                "Parts of \u201c" + file.filename().string() + "\u201d could not be read", messages);
    } catch (const Error& error) {
        show_error(GTK_WINDOW(window_), "Could not open \u201c" + file.filename().string() + "\u201d", error);
    }
    show_state();
    gtk_widget_queue_draw(canvas_);
}

// Runs next only after the drawing is saved. A drawing without a file goes through save_as, which
// takes next along; an Error or a cancelled chooser ends the chain, so a window being closed stays
// open.
void EditorWindow::save(const std::function<void()>& next)
{
    bool known = false;
    try {
        known = editor_.has_file();
    } catch (const Error& error) {
        show_error(GTK_WINDOW(window_), "Could not save", error);
        return;
    }
    if (!known) {
        save_as(next);
        return;
    }
    bool saved = false;
    run("Could not save", [&] {
        editor_.save();
        // Set after the editor's save, so it stays false if that throws; run itself shows the
        // error and returns normally.
        saved = true;
        return false;
    });
    if (saved) {
        if (const auto file = editor_.file_path())
            note_recent(*file);
        refresh_menu();
        // Comes last, since next may destroy the window and this object with it.
        next();
    }
}

void EditorWindow::save_as(const std::function<void()>& next)
{
    std::optional<std::filesystem::path> suggested;
    try {
        suggested = editor_.file_path();
    } catch (const Error&) {
        // A picture that cannot tell its file gets the suggestion of a new one.
    }
    // next is copied into the callback, as the caller's function may be gone when the user picks a
    // file. Cancelling calls nothing, so next is dropped.
    choose_file(GTK_WINDOW(window_), FileChoice::save, suggested, [this, next](const std::filesystem::path& file) {
        bool saved = false;
        run("Could not save \u201c" + file.filename().string() + "\u201d", [&] {
            editor_.save_as(file);
            saved = true;
            return false;
        });
        if (saved) {
            note_recent(file);
            refresh_menu();
            next();
        }
    });
}

// Runs next at once if nothing is unsaved; otherwise the answer decides. Save runs it after a
// successful save, discard runs it straight away and cancel does nothing. next may therefore run
// after this returns, and must capture by value whatever does not live that long.
void EditorWindow::when_changes_settled(const std::function<void()>& next)
{
    if (!editor_.dirty()) {
        next();
        return;
    }
    ask_about_unsaved(GTK_WINDOW(window_), utf8_from_utf16(editor_.title()), [this, next](UnsavedAnswer answer) {
        if (answer == UnsavedAnswer::save)
            save(next);
        else if (answer == UnsavedAnswer::discard)
            next();
    });
}

void EditorWindow::set_property(StyleProperty property, int32_t value)
{
    // Without this, showing the style of a newly selected shape would come back here as an edit of
    // that shape.
    if (showing_)
        return;
    run("Could not change the shape", [&] { return editor_.set_property(property, value); });
}

} // namespace vellum::gtk_shell
