// vellum-edit [FILE]: the drawing editor.

#include <gtk/gtk.h>

#include <optional>

#include "com/scoped_apartment.h"
#include "gtk_shell/editor_window.h"

int main(int argc, char** argv)
{
    // The pictures live in this thread's apartment, as a host's objects do.
    const vellum::com::ScopedApartment apartment;
    std::optional<std::filesystem::path> file;
    if (argc > 1)
        file = argv[1];
    GtkApplication* application = gtk_application_new("org.vellum.Edit", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", G_CALLBACK(+[](GtkApplication* app, gpointer data) {
        vellum::gtk_shell::EditorWindow::open_window(app, *static_cast<std::optional<std::filesystem::path>*>(data));
    }),
        &file);
    // The file is taken here, so GTK sees no arguments of its own.
    const int status = g_application_run(G_APPLICATION(application), 1, argv);
    g_object_unref(application);
    return status;
}
