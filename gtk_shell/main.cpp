// vellum-edit [FILE…]: the drawing editor.

#include <gtk/gtk.h>

#include <cstdio>
#include <optional>

#include "vellum/com/scoped_apartment.h"
#include "vellum/gtk_shell/editor_window.h"

namespace {

using vellum::gtk_shell::EditorWindow;

// The return value steers GApplication: 0 or more ends the process at once with that exit status,
// so --version prints and no window opens, while -1 lets startup go on to "activate" or "open".
gint handle_local_options(GApplication*, GVariantDict* options, gpointer)
{
    if (g_variant_dict_contains(options, "version")) {
        std::printf("vellum-edit %s\n", VELLUM_VERSION);
        return 0;
    }
    return -1;
}

// Each file gets a window of its own. A GFile with no local path gives null and is skipped; g_free
// accepts null, so the free needs no check.
void open_files(GApplication* application, GFile** files, gint count, const gchar*, gpointer)
{
    for (gint i = 0; i < count; ++i) {
        char* path = g_file_get_path(files[i]);
        if (path != nullptr)
            EditorWindow::open_window(GTK_APPLICATION(application), std::filesystem::path(path));
        g_free(path);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The pictures live in this thread's apartment, as a host's objects do.
    const vellum::com::ScopedApartment apartment;
    // NON_UNIQUE keeps each launch in its own process instead of handing its files to one already
    // running. HANDLES_OPEN sends file arguments to "open"; without arguments "activate" runs
    // instead.
    GtkApplication* application = gtk_application_new("org.vellum.Edit",
        static_cast<GApplicationFlags>(G_APPLICATION_NON_UNIQUE | G_APPLICATION_HANDLES_OPEN));
    g_application_set_option_context_parameter_string(G_APPLICATION(application), "[FILE…]");
    g_application_set_option_context_summary(G_APPLICATION(application),
        "Draws and edits pictures of circles, ellipses, lines and rectangles. A FILE that is not there yet is\n"
        "a new drawing that Save writes there.");
    // With no variable given to store the flag, GLib puts it in the dictionary that
    // handle_local_options searches.
    g_application_add_main_option(G_APPLICATION(application), "version", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE,
        "Show the version and exit", nullptr);
    g_signal_connect(application, "handle-local-options", G_CALLBACK(handle_local_options), nullptr);
    g_signal_connect(application, "activate",
        G_CALLBACK(+[](GtkApplication* app, gpointer) { EditorWindow::open_window(app, std::nullopt); }), nullptr);
    g_signal_connect(application, "open", G_CALLBACK(open_files), nullptr);
    const int status = g_application_run(G_APPLICATION(application), argc, argv);
    g_object_unref(application);
    return status;
}
