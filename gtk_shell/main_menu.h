#pragma once

#include <filesystem>
#include <vector>

#include <gtk/gtk.h>

namespace vellum::gtk_shell {

// The header bar's primary menu: Open Recent (the files given, most
// recent first, each through "win.open-recent" with its path), the
// exports, Keyboard Shortcuts, About and Quit.
GMenuModel* main_menu(const std::vector<std::filesystem::path>& recent);

// The picture files that GTK's recent-files list holds, newest first, at most count.
std::vector<std::filesystem::path> recent_pictures(size_t count);
// Adds the file to GTK's recent-files list.
void note_recent(const std::filesystem::path& file);

// The Keyboard Shortcuts window of the window's actions, over parent.
void show_shortcuts(GtkWindow* parent);
// The About dialog.
void show_about(GtkWindow* parent);

} // namespace vellum::gtk_shell
