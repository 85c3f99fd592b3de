/*
 * Makes colour buttons that report picks to a callback as 0x00BBGGRR numbers, using the dialog
 * button of GTK 4.10 or else the older chooser button. The callback is kept on the button and
 * freed with it; the change handler passes the button's colour to tell_picked, which calls it.
 * show_colour marks the button while it sets a colour, so that a change made by the program is not
 * reported as a pick.
 */
#include "vellum/gtk_shell/colour_button.h"

#include <algorithm>
#include <cmath>

#include "vellum/shapes/colour_channels.h"

namespace vellum::gtk_shell {

namespace {

using Picked = std::function<void(int32_t)>;

// 0x00BBGGRR and back.
GdkRGBA rgba_of(int32_t colour)
{
    const ColourChannels channels = colour_channels(colour);
    return GdkRGBA{static_cast<float>(channels.red), static_cast<float>(channels.green),
        static_cast<float>(channels.blue), 1};
}

int32_t colour_of(const GdkRGBA& rgba)
{
    // Clamping keeps each channel within 8 bits, so none spills into its neighbour when shifted:
    // red 1, green 0.5 and blue 0 give 255, 128 and 0, thus 0x000080FF.
    const auto channel = [](float value) {
        return static_cast<int32_t>(std::lround(std::clamp(value, 0.0F, 1.0F) * 255));
    };
    return channel(rgba.red) | channel(rgba.green) << 8 | channel(rgba.blue) << 16;
}

// Set while a colour is shown, so that the button's notification is no pick.
constexpr const char* showing_key = "vellum-showing";

void keep_picked(GtkWidget* button, Picked picked)
{
    g_object_set_data_full(
        G_OBJECT(button), "vellum-picked", new Picked(std::move(picked)),
        +[](gpointer data) { delete static_cast<Picked*>(data); });
}

void tell_picked(GtkWidget* button, const GdkRGBA& rgba)
{
    if (g_object_get_data(G_OBJECT(button), showing_key) != nullptr)
        return;
    (*static_cast<Picked*>(g_object_get_data(G_OBJECT(button), "vellum-picked")))(colour_of(rgba));
}

} // namespace

#if GTK_CHECK_VERSION(4, 10, 0)

GtkWidget* colour_button(Picked picked)
{
    GtkWidget* button = gtk_color_dialog_button_new(gtk_color_dialog_new());
    // Kept before the handler is connected, since tell_picked relies on finding it.
    keep_picked(button, std::move(picked));
    g_signal_connect(button, "notify::rgba", G_CALLBACK(+[](GObject* self, GParamSpec*, gpointer) {
        tell_picked(GTK_WIDGET(self), *gtk_color_dialog_button_get_rgba(GTK_COLOR_DIALOG_BUTTON(self)));
    }),
        nullptr);
    return button;
}

namespace {

void put_rgba(GtkWidget* button, const GdkRGBA& rgba)
{
    gtk_color_dialog_button_set_rgba(GTK_COLOR_DIALOG_BUTTON(button), &rgba);
}

} // namespace

#else

GtkWidget* colour_button(Picked picked)
{
    GtkWidget* button = gtk_color_button_new();
    keep_picked(button, std::move(picked));
    g_signal_connect(button, "color-set", G_CALLBACK(+[](GtkColorButton* self, gpointer) {
        GdkRGBA rgba;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(self), &rgba);
        tell_picked(GTK_WIDGET(self), rgba);
    }),
        nullptr);
    return button;
}

namespace {

void put_rgba(GtkWidget* button, const GdkRGBA& rgba) { gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(button), &rgba); }

} // namespace

#endif

void show_colour(GtkWidget* button, int32_t colour)
{
    // The notification comes during put_rgba, so the mark must span that call; the button serves
    // only as a value that is not null.
    g_object_set_data(G_OBJECT(button), showing_key, button);
    put_rgba(button, rgba_of(colour));
    g_object_set_data(G_OBJECT(button), showing_key, nullptr);
}

} // namespace vellum::gtk_shell
