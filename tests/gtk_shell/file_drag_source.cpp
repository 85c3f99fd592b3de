// A window that offers the files named on its command line to a drag
// started on it, as a file manager does, so that a test can drop them on
// another window with real pointer events.

#include <gtk/gtk.h>

namespace {

GdkContentProvider* offered_files(GtkDragSource*, double, double, gpointer data)
{
    return gdk_content_provider_new_typed(GDK_TYPE_FILE_LIST, static_cast<GSList*>(data));
}

void show_window(GtkApplication* application, gpointer data)
{
    GtkWidget* window = gtk_application_window_new(application);
    gtk_window_set_title(GTK_WINDOW(window), "file drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
    GtkWidget* area = gtk_label_new("drag me");
    GtkDragSource* source = gtk_drag_source_new();
    gtk_drag_source_set_actions(source, GDK_ACTION_COPY);
    g_signal_connect(source, "prepare", G_CALLBACK(offered_files), data);
    gtk_widget_add_controller(area, GTK_EVENT_CONTROLLER(source));
    gtk_window_set_child(GTK_WINDOW(window), area);
    gtk_window_present(GTK_WINDOW(window));
}

} // namespace

int main(int argc, char** argv)
{
    GSList* files = nullptr;
    for (int i = argc - 1; i >= 1; --i)
        files = g_slist_prepend(files, g_file_new_for_path(argv[i]));
    GtkApplication* application = gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", G_CALLBACK(show_window), files);
    // The files are this program's to offer, not GApplication's to open.
    char* name[] = {argv[0], nullptr};
    const int status = g_application_run(G_APPLICATION(application), 1, name);
    g_object_unref(application);
    g_slist_free_full(files, g_object_unref);
    return status;
}
