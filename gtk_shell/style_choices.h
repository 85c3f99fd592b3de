#pragma once

#include <cstdint>

#include <gtk/gtk.h>

namespace vellum::gtk_shell {

// A drop-down of the eight fill styles (code 0 to 7), each shown with a
// small preview drawn by the Cairo canvas, as shapes fill.
GtkWidget* fill_style_chooser();
// A drop-down of the seven draw styles (code 0 to 6), with previews of the pen.
GtkWidget* draw_style_chooser();

// The code of a chooser's item and back: the position is the code.
int32_t chosen_code(GtkWidget* chooser);
void choose_code(GtkWidget* chooser, int32_t code);

} // namespace vellum::gtk_shell
