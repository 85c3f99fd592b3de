#pragma once

#include <cstdint>
#include <functional>

#include <gtk/gtk.h>

namespace vellum::gtk_shell {

// A button that shows a colour (0x00BBGGRR) and lets the user pick another
// with GTK's colour dialog, the newest that the build's GTK has; picked
// gets each colour the user picks.
GtkWidget* colour_button(std::function<void(int32_t)> picked);
// Shows the colour without calling picked.
void show_colour(GtkWidget* button, int32_t colour);

} // namespace vellum::gtk_shell
