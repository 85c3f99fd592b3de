#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtk/gtk.h>

#include "vellum/tokens/error.h"

namespace vellum::gtk_shell {

enum class UnsavedAnswer { save, discard, cancel };

// Asks, over parent, whether to save the changes to the drawing called
// title before they are lost; answer gets the choice (cancel also when the
// dialog is closed).
void ask_about_unsaved(GtkWindow* parent, const std::string& title, std::function<void(UnsavedAnswer)> answer);

// Shows what failed and the error: its number, source and description,
// the error log's lines included.
void show_error(GtkWindow* parent, const std::string& what, const Error& error);

// Shows what a successful load reported, and that saving drops what could not be read.
void show_messages(GtkWindow* parent, const std::string& what, const std::u16string& messages);

// What a file chooser is for: a picture file (*.vlp) to open or to save
// as, or a PNG, SVG or PDF file to export to.
enum class FileChoice { open, save, export_image };

// GTK's file chooser, starting at suggested (its folder and name) when
// saving or exporting; chosen gets the file unless the user cancels. The
// dialogs are GTK's newest that the build's GTK has.
void choose_file(GtkWindow* parent, FileChoice choice, const std::optional<std::filesystem::path>& suggested,
    std::function<void(const std::filesystem::path&)> chosen);

} // namespace vellum::gtk_shell
