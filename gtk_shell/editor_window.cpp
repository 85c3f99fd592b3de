#include "gtk_shell/editor_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/cairo_canvas.h"
#include "conversions/text.h"
#include "gtk_shell/dialogs.h"
#include "gtk_shell/style_choices.h"
#include "shapes/colour_channels.h"
#include "tokens/error.h"

namespace vellum::gtk_shell {

namespace {

using editor::StyleProperty;
using editor::Tool;

// Each action of the window, its shortcuts and what it does.
struct ActionEntry {
    const char* name;
    std::array<const char*, 4> shortcuts;
};

constexpr ActionEntry action_entries[] = {
    {"new", {"<Control>n"}},
    {"open", {"<Control>o"}},
    {"save", {"<Control>s"}},
    {"save-as", {"<Control><Shift>s"}},
    {"undo", {"<Control>z"}},
    {"redo", {"<Control><Shift>z"}},
    {"to-top", {}},
    {"to-bottom", {}},
    {"delete", {"Delete", "KP_Delete"}},
    {"escape", {"Escape"}},
    {"zoom-in", {"<Control>plus", "<Control>equal", "<Control>KP_Add"}},
    {"zoom-out", {"<Control>minus", "<Control>KP_Subtract"}},
    {"zoom-fit", {"<Control>0", "<Control>KP_0"}},
};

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

constexpr double zoom_step = 1.25;
constexpr double scroll_step = 40;

// 0x00BBGGRR and back.
GdkRGBA rgba_of(int32_t colour)
{
    const ColourChannels channels = colour_channels(colour);
    return GdkRGBA{static_cast<float>(channels.red), static_cast<float>(channels.green),
        static_cast<float>(channels.blue), 1};
}

int32_t colour_of(const GdkRGBA& rgba)
{
    const auto channel = [](float value) {
        return static_cast<int32_t>(std::lround(std::clamp(value, 0.0F, 1.0F) * 255));
    };
    return channel(rgba.red) | channel(rgba.green) << 8 | channel(rgba.blue) << 16;
}

EditorWindow* self_of(gpointer data) { return static_cast<EditorWindow*>(data); }

GtkWidget* labelled(const char* mnemonic, GtkWidget* control)
{
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    GtkWidget* label = gtk_label_new_with_mnemonic(mnemonic);
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), control);
    gtk_box_append(GTK_BOX(box), label);
    gtk_box_append(GTK_BOX(box), control);
    return box;
}

GtkWidget* action_button(const char* label, const char* action, const char* tooltip)
{
    // Header-bar buttons have their Ctrl shortcuts; the others an Alt mnemonic.
    GtkWidget* button = gtk_button_new_with_mnemonic(label);
    gtk_actionable_set_action_name(GTK_ACTIONABLE(button), action);
    gtk_widget_set_tooltip_text(button, tooltip);
    return button;
}

} // namespace

void EditorWindow::open_window(GtkApplication* application, const std::optional<std::filesystem::path>& file)
{
    auto* self = new EditorWindow(application);
    if (file) {
        std::error_code ignored;
        if (std::filesystem::exists(*file, ignored))
            self->open_file(*file);
        else
            self->editor_.set_save_path(*file);
    }
    self->show_state();
    gtk_window_present(GTK_WINDOW(self->window_));
}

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
    gtk_window_set_child(GTK_WINDOW(window_), content);
    add_actions(application);
    g_object_set_data_full(
        G_OBJECT(window_), "vellum-editor-window", this, +[](gpointer data) { delete self_of(data); });
    g_signal_connect(window_, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer data) -> gboolean {
        EditorWindow& self = *self_of(data);
        if (self.closing_)
            return FALSE;
        self.when_changes_settled([&self] {
            self.closing_ = true;
            gtk_window_close(GTK_WINDOW(self.window_));
        });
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
        if (i > 0)
            gtk_toggle_button_set_group(GTK_TOGGLE_BUTTON(button), GTK_TOGGLE_BUTTON(tools_[0]));
        g_object_set_data(G_OBJECT(button), "vellum-tool", GINT_TO_POINTER(static_cast<int>(tool_entries[i].tool)));
        // Select is the editor's own first tool: pressed before it can signal.
        if (i == 0)
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), TRUE);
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
    gtk_box_append(GTK_BOX(row), palette);
    GtkWidget* order = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_add_css_class(order, "linked");
    gtk_box_append(GTK_BOX(order),
        action_button("Bring to T_op", "win.to-top", "Bring the selection to the top (Alt+O)"));
    gtk_box_append(GTK_BOX(order),
        action_button("Send to _Bottom", "win.to-bottom", "Send the selection to the bottom (Alt+B)"));
    gtk_box_append(GTK_BOX(row), order);
    gtk_box_append(GTK_BOX(row), action_button("_Delete", "win.delete", "Delete the selection (Delete)"));
    return row;
}

GtkWidget* EditorWindow::properties_row()
{
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 10);
    pen_colour_ = gtk_color_button_new();
    gtk_widget_set_tooltip_text(pen_colour_, "Pen colour of new shapes and of the selection (Alt+P)");
    fill_colour_ = gtk_color_button_new();
    gtk_widget_set_tooltip_text(fill_colour_, "Fill colour of new shapes and of the selection (Alt+F)");
    const auto colour_set = +[](GtkColorButton* button, gpointer data) {
        EditorWindow& self = *self_of(data);
        GdkRGBA rgba;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(button), &rgba);
        self.set_property(GTK_WIDGET(button) == self.pen_colour_ ? StyleProperty::fore_colour
                                                                 : StyleProperty::fill_colour,
            colour_of(rgba));
    };
    g_signal_connect(pen_colour_, "color-set", G_CALLBACK(colour_set), this);
    g_signal_connect(fill_colour_, "color-set", G_CALLBACK(colour_set), this);

    fill_style_ = fill_style_chooser();
    gtk_widget_set_tooltip_text(fill_style_, "Fill style (Alt+I)");
    draw_style_ = draw_style_chooser();
    gtk_widget_set_tooltip_text(draw_style_, "Pen style (Alt+T)");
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
    gtk_drawing_area_set_draw_func(
        GTK_DRAWING_AREA(canvas_),
        +[](GtkDrawingArea*, cairo_t* context, int, int, gpointer data) {
            EditorWindow& self = *self_of(data);
            try {
                CairoCanvas canvas(context, self.editor_.view().view());
                self.editor_.paint(canvas);
            } catch (const Error& error) {
                g_warning("vellum-edit: the drawing failed to draw: %s", error.what());
            }
        },
        this, nullptr);
    g_signal_connect(canvas_, "resize", G_CALLBACK(+[](GtkDrawingArea*, int width, int height, gpointer data) {
        EditorWindow& self = *self_of(data);
        self.run("Could not show the drawing", [&] {
            self.editor_.resize(width, height);
            if (std::exchange(self.fit_pending_, false))
                self.editor_.fit();
            return true;
        });
    }),
        this);

    GtkGesture* drag = gtk_gesture_drag_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(drag), GDK_BUTTON_PRIMARY);
    g_signal_connect(drag, "drag-begin", G_CALLBACK(+[](GtkGestureDrag*, double x, double y, gpointer data) {
        EditorWindow& self = *self_of(data);
        gtk_widget_grab_focus(self.canvas_);
        self.drag_x_ = x;
        self.drag_y_ = y;
        self.run("Could not pick a shape", [&] { return self.editor_.press(x, y); });
    }),
        this);
    g_signal_connect(drag, "drag-update", G_CALLBACK(+[](GtkGestureDrag*, double dx, double dy, gpointer data) {
        EditorWindow& self = *self_of(data);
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
        self_of(data)->pointer_x_ = x;
        self_of(data)->pointer_y_ = y;
    }),
        this);
    gtk_widget_add_controller(canvas_, motion);

    GtkEventController* scroll = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    g_signal_connect(scroll, "scroll",
        G_CALLBACK(+[](GtkEventControllerScroll* controller, double dx, double dy, gpointer data) -> gboolean {
            EditorWindow& self = *self_of(data);
            const GdkModifierType state =
                gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(controller));
            if ((state & GDK_CONTROL_MASK) != 0) {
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
            return TRUE;
        }),
        this);
    gtk_widget_add_controller(canvas_, scroll);
    return canvas_;
}

void EditorWindow::add_actions(GtkApplication* application)
{
    const std::function<void()> handlers[] = {
        [this] {
            when_changes_settled([this] {
                run("Could not start a new drawing", [this] {
                    editor_.new_drawing();
                    return true;
                });
            });
        },
        [this] {
            when_changes_settled([this] {
                choose_file(GTK_WINDOW(window_), false, [this](const std::filesystem::path& file) { open_file(file); });
            });
        },
        [this] { save([] {}); },
        [this] { save_as([] {}); },
        [this] { run("Could not undo", [this] { return editor_.undo(); }); },
        [this] { run("Could not redo", [this] { return editor_.redo(); }); },
        [this] { run("Could not bring the shape to the top", [this] { return editor_.bring_to_top(); }); },
        [this] { run("Could not send the shape to the bottom", [this] { return editor_.send_to_bottom(); }); },
        [this] { run("Could not delete the shape", [this] { return editor_.delete_selected(); }); },
        [this] { run("Could not cancel", [this] { return editor_.cancel(); }); },
        [this] { run("Could not zoom", [this] { return editor_.zoom(zoom_step); }); },
        [this] { run("Could not zoom", [this] { return editor_.zoom(1 / zoom_step); }); },
        [this] { run("Could not fit the drawing", [this] { return editor_.fit(); }); },
    };
    static_assert(std::size(handlers) == std::size(action_entries));
    for (size_t i = 0; i < std::size(action_entries); ++i) {
        GSimpleAction* action = g_simple_action_new(action_entries[i].name, nullptr);
        auto* handler = new std::function<void()>(handlers[i]);
        g_signal_connect_data(
            action, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
                (*static_cast<std::function<void()>*>(data))();
            }),
            handler, +[](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); },
            GConnectFlags{});
        g_action_map_add_action(G_ACTION_MAP(window_), G_ACTION(action));
        g_object_unref(action);
        const std::string detailed = std::string("win.") + action_entries[i].name;
        std::array<const char*, 5> shortcuts{};
        std::copy(action_entries[i].shortcuts.begin(), action_entries[i].shortcuts.end(), shortcuts.begin());
        gtk_application_set_accels_for_action(application, detailed.c_str(), shortcuts.data());
    }
}

void EditorWindow::run(const std::string& what, const std::function<bool()>& call)
{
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

void EditorWindow::show_state()
{
    showing_ = true;
    try {
        const std::string title = utf8_from_utf16(editor_.title());
        gtk_window_set_title(GTK_WINDOW(window_), ((editor_.dirty() ? "*" : "") + title).c_str());
    } catch (const Error& error) {
        gtk_window_set_title(GTK_WINDOW(window_), "vellum-edit");
    }
    const editor::ShapeStyle& style = editor_.style();
    const GdkRGBA pen = rgba_of(style.fore_colour);
    const GdkRGBA fill = rgba_of(style.fill_colour);
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(pen_colour_), &pen);
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(fill_colour_), &fill);
    choose_code(fill_style_, style.fill_style);
    choose_code(draw_style_, style.draw_style);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(draw_width_), style.draw_width);
    const auto enable = [this](const char* name, bool enabled) {
        g_simple_action_set_enabled(G_SIMPLE_ACTION(g_action_map_lookup_action(G_ACTION_MAP(window_), name)), enabled);
    };
    enable("undo", editor_.can_undo());
    enable("redo", editor_.can_redo());
    enable("to-top", editor_.has_selection());
    enable("to-bottom", editor_.has_selection());
    enable("delete", editor_.has_selection());
    showing_ = false;
}

void EditorWindow::open_file(const std::filesystem::path& file)
{
    try {
        const std::u16string messages = editor_.open(file);
        fit_pending_ = !gtk_widget_get_realized(canvas_);
        if (!messages.empty())
            show_messages(GTK_WINDOW(window_),
                "Parts of \u201c" + file.filename().string() + "\u201d could not be read", messages);
    } catch (const Error& error) {
        show_error(GTK_WINDOW(window_), "Could not open \u201c" + file.filename().string() + "\u201d", error);
    }
    show_state();
    gtk_widget_queue_draw(canvas_);
}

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
        saved = true;
        return false;
    });
    if (saved)
        next();
}

void EditorWindow::save_as(const std::function<void()>& next)
{
    choose_file(GTK_WINDOW(window_), true, [this, next](const std::filesystem::path& file) {
        bool saved = false;
        run("Could not save \u201c" + file.filename().string() + "\u201d", [&] {
            editor_.save_as(file);
            saved = true;
            return false;
        });
        if (saved)
            next();
    });
}

void EditorWindow::when_changes_settled(const std::function<void()>& next)
{
    bool dirty = false;
    try {
        dirty = editor_.dirty();
    } catch (const Error&) {
        // A picture that cannot answer has nothing that could be saved either.
    }
    if (!dirty) {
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
    if (showing_)
        return;
    run("Could not change the shape", [&] { return editor_.set_property(property, value); });
}

} // namespace vellum::gtk_shell
