#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtk/gtk.h>

#include "editor/editor.h"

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
    GtkWidget* canvas();
    void add_actions();

    // Runs an editor call; on failure shows its error under what. Then
    // brings the controls and title up to date, and repaints only when the
    // call says that something changed.
    void run(const std::string& what, const std::function<bool()>& call);
    void show_state();
    void open_file(const std::filesystem::path& file);
    // Saves, asking for a name when the drawing has none; then, on success, runs next.
    void save(const std::function<void()>& next);
    void save_as(const std::function<void()>& next);
    // Runs next once unsaved changes are saved or given up; not at all when the user cancels.
    void when_changes_settled(const std::function<void()>& next);
    void set_property(editor::StyleProperty property, int32_t value);

    editor::Editor editor_;
    GtkWidget* window_ = nullptr;
    GtkWidget* canvas_ = nullptr;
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
