#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtk/gtk.h>

#include "vellum/editor/editor.h"
#include "vellum/editor/layered_painter.h"

namespace vellum::gtk_shell {

// The one window of vellum-edit: a thin shell that turns GTK's signals
// into the editor's events and shows what the editor holds. It owns
// itself: it is deleted when its window is destroyed.
class EditorWindow {
public:
    // Shows a new window for the application: with file, that file opened,
    // or a new drawing that Save writes there when there is no such file.
    static void open_window(GtkApplication* application, const std::optional<std::filesystem::path>& file);

    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

private:
    explicit EditorWindow(GtkApplication* application);

    GtkWidget* header_bar();
    GtkWidget* tool_palette();
    GtkWidget* properties_row();
    // The drawing area and its scrollbars.
    GtkWidget* canvas();
    // The pointer's position and the zoom.
    GtkWidget* status_bar();
    void add_actions();
    // A picture file dropped on the window opens, once unsaved changes are settled.
    void accept_dropped_files();
    // The main menu again, with the recent files as they are now.
    void refresh_menu();

    // Runs an editor call; on failure shows its error under what. Then
    // brings the controls and title up to date, and repaints only when the
    // call says that something changed.
    void run(const std::string& what, const std::function<bool()>& call);
    void show_state();
    // The scrollbars and the zoom as the view is.
    void show_view();
    void show_pointer(double x, double y);
    // Puts the selection's records on the clipboard; whether there were any.
    bool copy();
    // Pastes the clipboard's text as records, once it comes.
    void paste();
    // Asks for a PNG, SVG or PDF file and writes the drawing, or the selection, to it.
    void export_to(bool selection_only);
    void open_file(const std::filesystem::path& file);
    // Saves, asking for a name when the drawing has none; then, on success, runs next.
    void save(const std::function<void()>& next);
    void save_as(const std::function<void()>& next);
    // Runs next once unsaved changes are saved or given up; not at all when the user cancels.
    void when_changes_settled(const std::function<void()>& next);
    void set_property(editor::StyleProperty property, int32_t value);

    editor::Editor editor_;
    editor::LayeredPainter painter_;
    GtkWidget* window_ = nullptr;
    GtkWidget* canvas_ = nullptr;
    GtkAdjustment* horizontal_ = nullptr;
    GtkAdjustment* vertical_ = nullptr;
    GtkWidget* menu_button_ = nullptr;
    GtkWidget* pointer_label_ = nullptr;
    GtkWidget* zoom_label_ = nullptr;
    std::array<GtkWidget*, 5> tools_{};
    GtkWidget* pen_colour_ = nullptr;
    GtkWidget* fill_colour_ = nullptr;
    GtkWidget* fill_style_ = nullptr;
    GtkWidget* draw_style_ = nullptr;
    GtkWidget* draw_width_ = nullptr;
    // Set while the controls are being shown, so that their signals are not edits.
    bool showing_ = false;
    // The canvas fits the drawing once it has its size.
    bool fit_pending_ = false;
    double drag_x_ = 0;
    double drag_y_ = 0;
    double pointer_x_ = 0;
    double pointer_y_ = 0;
};

} // namespace vellum::gtk_shell
