/*
 * Builds the editor's modal dialogs and hands the user's choice back through a callback. None of
 * the functions waits: each returns once its dialog is on screen, and the answer comes later from
 * GTK's main loop in a "response" handler. A callback is therefore moved to the heap and freed
 * along with the signal connection or the chooser that carries it. Errors and load messages need
 * no answer, so they share one path that adds a Close button and destroys the dialog on its
 * response.
 */
#include "gtk_shell/dialogs.h"

#include <cstdio>
#include <memory>

#include "conversions/text.h"

namespace vellum::gtk_shell {

namespace {

// The log separates its lines with CR LF; a label wants LF alone.
std::string shown_text(const std::u16string& text)
{
    std::string shown;
    // Bytes of a multi-byte UTF-8 character are all 0x80 or above, so dropping CR bytes cannot
    // split one. "a\r\nb" becomes "a\nb"; a CR without an LF is dropped too.
    for (const char c : utf8_from_utf16(text)) {
        if (c != '\r')
            shown += c;
    }
    return shown;
}

GtkWidget* message_dialog(GtkWindow* parent, GtkMessageType type, const std::string& primary, const std::string& detail)
{
    // The text goes in as an argument to "%s", so a percent sign in a file name or an error is
    // shown and not read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", primary.c_str());
    if (!detail.empty())
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
    return dialog;
}

void close_on_response(GtkWidget* dialog)
{
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Close", GTK_RESPONSE_CLOSE);
    // The handler gets the dialog as its first argument, which is all gtk_window_destroy needs. It
    // answers any response, so closing by Escape destroys the dialog as the button does.
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_window_destroy), nullptr);
    gtk_window_present(GTK_WINDOW(dialog));
}

} // namespace

void ask_about_unsaved(GtkWindow* parent, const std::string& title, std::function<void(UnsavedAnswer)> answer)
{
    GtkWidget* dialog = message_dialog(parent, GTK_MESSAGE_QUESTION, "Save changes to \u201c" + title + "\u201d?",
        "If you don't save, your changes will be lost.");
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Discard", GTK_RESPONSE_REJECT);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Save", GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    auto* kept = new std::function<void(UnsavedAnswer)>(std::move(answer));
    g_signal_connect_data(
        dialog, "response", G_CALLBACK(+[](GtkDialog* self, int response, gpointer data) {
            // GObject holds a closure while it runs, so the function behind reply outlives the
            // destroy that drops the connection. The dialog goes first because reply may open
            // another one.
            const auto& reply = *static_cast<std::function<void(UnsavedAnswer)>*>(data);
            gtk_window_destroy(GTK_WINDOW(self));
            // Closing the dialog gives a response that is neither of the two, and so counts as
            // cancel.
            reply(response == GTK_RESPONSE_ACCEPT   ? UnsavedAnswer::save
                  : response == GTK_RESPONSE_REJECT ? UnsavedAnswer::discard
                                                    : UnsavedAnswer::cancel);
        }),
        kept, +[](gpointer data, GClosure*) { delete static_cast<std::function<void(UnsavedAnswer)>*>(data); },
        GConnectFlags{});
    gtk_window_present(GTK_WINDOW(dialog));
}

void show_error(GtkWindow* parent, const std::string& what, const Error& error)
{
    char number[16];
    // The cast shows a negative number as its bits, so -1 reads 0xFFFFFFFF. Two characters, eight
    // digits and the terminator take 11 of the 16 bytes.
    std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(error.number()));
    const std::string detail = "Error " + std::string(number) + " from " + utf8_from_utf16(error.source()) + ":\n" +
                               shown_text(error.description());
    close_on_response(message_dialog(parent, GTK_MESSAGE_ERROR, what, detail));
}

void show_messages(GtkWindow* parent, const std::string& what, const std::u16string& messages)
{
    close_on_response(message_dialog(parent, GTK_MESSAGE_WARNING, what, shown_text(messages)));
}

void choose_file(GtkWindow* parent, bool saving, std::function<void(const std::filesystem::path&)> chosen)
{
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(saving ? "Save Picture" : "Open Picture", parent,
        saving ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, saving ? "_Save" : "_Open", "_Cancel");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    GtkFileFilter* pictures = gtk_file_filter_new();
    gtk_file_filter_set_name(pictures, "Pictures (*.vlp)");
    gtk_file_filter_add_pattern(pictures, "*.vlp");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), pictures);
    g_object_unref(pictures);
    GtkFileFilter* everything = gtk_file_filter_new();
    gtk_file_filter_set_name(everything, "All files");
    gtk_file_filter_add_pattern(everything, "*");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), everything);
    g_object_unref(everything);
    if (saving)
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), "Untitled.vlp");
    auto* kept = new std::function<void(const std::filesystem::path&)>(std::move(chosen));
    g_object_set_data_full(
        G_OBJECT(chooser), "chosen", kept,
        +[](gpointer data) { delete static_cast<std::function<void(const std::filesystem::path&)>*>(data); });
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* self, int response, gpointer) {
        // Stays empty on cancel, and also for a pick without a local path, where g_file_get_path
        // returns null; chosen is then not called.
        std::filesystem::path file;
        if (response == GTK_RESPONSE_ACCEPT) {
            GFile* picked = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(self));
            if (char* path = picked != nullptr ? g_file_get_path(picked) : nullptr) {
                file = path;
                g_free(path);
            }
            if (picked != nullptr)
                g_object_unref(picked);
        }
        // A copy, because the unref below can free the chooser and with it the stored function.
        const auto reply = *static_cast<std::function<void(const std::filesystem::path&)>*>(
            g_object_get_data(G_OBJECT(self), "chosen"));
        // Gives up the reference held since the chooser was created; GTK does not own a native
        // dialog as it owns a window.
        g_object_unref(self);
        if (!file.empty())
            reply(file);
    }),
        nullptr);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

} // namespace vellum::gtk_shell
