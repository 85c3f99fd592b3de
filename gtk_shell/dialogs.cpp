/*
 * Asks questions, shows messages and picks files over a parent window, with the dialogs of GTK
 * 4.10 or, on an older GTK, those before them; the build compiles one set. The functions return at
 * once and the answer comes later, so ask_about_unsaved and choose_file move the caller's callback
 * to the heap, where the dialog or its completion handler owns it. A dismissed question still
 * answers, with cancel, whereas a dismissed file choice calls nothing. Titles, filters and path
 * conversion are shared by both sets.
 */
#include "vellum/gtk_shell/dialogs.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "vellum/conversions/text.h"

namespace vellum::gtk_shell {

namespace {

// The log separates its lines with CR LF; a label wants LF alone.
std::string shown_text(const std::u16string& text)
{
    // Dropping bytes is sound in UTF-8, where a CR byte is never part of a longer character:
    // "a\r\nb" becomes "a\nb".
    std::string shown;
    for (const char c : utf8_from_utf16(text)) {
        if (c != '\r')
            shown += c;
    }
    return shown;
}

using Chosen = std::function<void(const std::filesystem::path&)>;

// Leaves file to its owner. The path is empty for a null file and for one without a local path;
// choose_file takes both as no choice.
std::filesystem::path path_of(GFile* file)
{
    std::filesystem::path path;
    if (char* text = file != nullptr ? g_file_get_path(file) : nullptr) {
        path = text;
        g_free(text);
    }
    return path;
}

// The files of the choice first, then everything; the caller owns the filters.
std::pair<GtkFileFilter*, GtkFileFilter*> file_filters(FileChoice choice)
{
    GtkFileFilter* pictures = gtk_file_filter_new();
    if (choice == FileChoice::export_image) {
        gtk_file_filter_set_name(pictures, "PNG, SVG and PDF files");
        for (const char* pattern : {"*.png", "*.svg", "*.pdf"})
            gtk_file_filter_add_pattern(pictures, pattern);
    } else {
        gtk_file_filter_set_name(pictures, "Pictures (*.vlp)");
        gtk_file_filter_add_pattern(pictures, "*.vlp");
    }
    GtkFileFilter* everything = gtk_file_filter_new();
    gtk_file_filter_set_name(everything, "All files");
    gtk_file_filter_add_pattern(everything, "*");
    return {pictures, everything};
}

// What an unnamed drawing is suggested to be saved as.
constexpr const char* untitled_name = "Untitled.vlp";

const char* title_of(FileChoice choice)
{
    // Without a default label a compiler can warn of a FileChoice that has no case; export_image
    // leaves the switch for the return below, which also ends every other path.
    switch (choice) {
    case FileChoice::open:
        return "Open Picture";
    case FileChoice::save:
        return "Save Picture";
    case FileChoice::export_image:
        break;
    }
    return "Export";
}

#if GTK_CHECK_VERSION(4, 10, 0)

void alert(GtkWindow* parent, GtkMessageType, const std::string& primary, const std::string& detail)
{
    // The text is a printf format, so primary goes through "%s" and a percent sign in it stays as
    // it is.
    GtkAlertDialog* dialog = gtk_alert_dialog_new("%s", primary.c_str());
    gtk_alert_dialog_set_detail(dialog, detail.c_str());
    gtk_alert_dialog_show(dialog, parent);
    // GTK holds its own reference while the dialog is shown.
    g_object_unref(dialog);
}

#else

void alert(GtkWindow* parent, GtkMessageType type, const std::string& primary, const std::string& detail)
{
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", primary.c_str());
    if (!detail.empty())
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Close", GTK_RESPONSE_CLOSE);
    // The handler takes only the signal's first argument, the dialog, so any response destroys it,
    // closing the window included.
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_window_destroy), nullptr);
    gtk_window_present(GTK_WINDOW(dialog));
}

#endif

} // namespace

#if GTK_CHECK_VERSION(4, 10, 0)

void ask_about_unsaved(GtkWindow* parent, const std::string& title, std::function<void(UnsavedAnswer)> answer)
{
    GtkAlertDialog* dialog = gtk_alert_dialog_new("Save changes to \u201c%s\u201d?", title.c_str());
    gtk_alert_dialog_set_detail(dialog, "If you don't save, your changes will be lost.");
    // The order sets the numbers used below: 0 cancels, 1 discards, 2 saves. Moving a button means
    // changing the cancel and default buttons and the test in the callback too.
    const char* buttons[] = {"_Cancel", "_Discard", "_Save", nullptr};
    gtk_alert_dialog_set_buttons(dialog, buttons);
    gtk_alert_dialog_set_cancel_button(dialog, 0);
    gtk_alert_dialog_set_default_button(dialog, 2);
    // Owned by the callback from here on: GTK calls it once, whether the user answers or
    // dismisses, and unique_ptr then frees the function.
    auto* kept = new std::function<void(UnsavedAnswer)>(std::move(answer));
    gtk_alert_dialog_choose(
        dialog, parent, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<std::function<void(UnsavedAnswer)>> reply(
                static_cast<std::function<void(UnsavedAnswer)>*>(data));
            // Any number but 1 and 2 counts as cancel, so a failed or dismissed question never
            // discards the changes.
            const int button = gtk_alert_dialog_choose_finish(GTK_ALERT_DIALOG(source), result, nullptr);
            (*reply)(button == 2 ? UnsavedAnswer::save : button == 1 ? UnsavedAnswer::discard : UnsavedAnswer::cancel);
        },
        kept);
    g_object_unref(dialog);
}

void choose_file(GtkWindow* parent, FileChoice choice, const std::optional<std::filesystem::path>& suggested,
    Chosen chosen)
{
    const bool saving = choice != FileChoice::open;
    GtkFileDialog* dialog = gtk_file_dialog_new();
    gtk_file_dialog_set_title(dialog, title_of(choice));
    gtk_file_dialog_set_modal(dialog, TRUE);
    const auto [pictures, everything] = file_filters(choice);
    GListStore* filters = g_list_store_new(GTK_TYPE_FILE_FILTER);
    // The store takes its own reference to each filter, and the dialog one to the store, so those
    // held here are released.
    g_list_store_append(filters, pictures);
    g_list_store_append(filters, everything);
    g_object_unref(pictures);
    g_object_unref(everything);
    gtk_file_dialog_set_filters(dialog, G_LIST_MODEL(filters));
    g_object_unref(filters);
    // A suggestion sets both folder and name. It has no effect when opening.
    if (saving && suggested) {
        GFile* file = g_file_new_for_path(suggested->c_str());
        gtk_file_dialog_set_initial_file(dialog, file);
        g_object_unref(file);
    } else if (saving) {
        gtk_file_dialog_set_initial_name(dialog, untitled_name);
    }
    auto* kept = new Chosen(std::move(chosen));
    // A GTK callback is a plain function and can capture nothing: the reply comes as data, and the
    // kind of dialog as a mark on the dialog.
    const GAsyncReadyCallback done = +[](GObject* source, GAsyncResult* result, gpointer data) {
        const std::unique_ptr<Chosen> reply(static_cast<Chosen*>(data));
        auto* self = GTK_FILE_DIALOG(source);
        // The finish function must match the call that started the dialog, save with save and open
        // with open.
        const bool saving = g_object_get_data(source, "vellum-saving") != nullptr;
        GFile* picked = saving ? gtk_file_dialog_save_finish(self, result, nullptr)
                               : gtk_file_dialog_open_finish(self, result, nullptr);
        const std::filesystem::path file = path_of(picked);
        if (picked != nullptr)
            g_object_unref(picked);
        if (!file.empty())
            (*reply)(file);
    };
    // Set before the dialog starts, since the callback reads it; the dialog itself serves as a
    // value that is not null.
    g_object_set_data(G_OBJECT(dialog), "vellum-saving", saving ? dialog : nullptr);
    if (saving)
        gtk_file_dialog_save(dialog, parent, nullptr, done, kept);
    else
        gtk_file_dialog_open(dialog, parent, nullptr, done, kept);
    g_object_unref(dialog);
}

#else

void ask_about_unsaved(GtkWindow* parent, const std::string& title, std::function<void(UnsavedAnswer)> answer)
{
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
        "Save changes to \u201c%s\u201d?", title.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog),
        "If you don't save, your changes will be lost.");
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Discard", GTK_RESPONSE_REJECT);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Save", GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    // The signal connection owns the function and deletes it when the connection goes, so the
    // handler must not.
    auto* kept = new std::function<void(UnsavedAnswer)>(std::move(answer));
    g_signal_connect_data(
        dialog, "response", G_CALLBACK(+[](GtkDialog* self, int response, gpointer data) {
            // Destroying the dialog drops the connection, but GObject holds the running closure
            // until the handler returns, so this reference stays good for the call below. The
            // question is gone before reply opens any further dialog. A response from closing the
            // window is neither accept nor reject and becomes cancel.
            const auto& reply = *static_cast<std::function<void(UnsavedAnswer)>*>(data);
            gtk_window_destroy(GTK_WINDOW(self));
            reply(response == GTK_RESPONSE_ACCEPT   ? UnsavedAnswer::save
                  : response == GTK_RESPONSE_REJECT ? UnsavedAnswer::discard
                                                    : UnsavedAnswer::cancel);
        }),
        kept, +[](gpointer data, GClosure*) { delete static_cast<std::function<void(UnsavedAnswer)>*>(data); },
        GConnectFlags{});
    gtk_window_present(GTK_WINDOW(dialog));
}

void choose_file(GtkWindow* parent, FileChoice choice, const std::optional<std::filesystem::path>& suggested,
    Chosen chosen)
{
    const bool saving = choice != FileChoice::open;
    // This reference is the program's own: nothing else keeps the chooser alive while it is shown,
    // and the response handler releases it.
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(title_of(choice), parent,
        saving ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
        choice == FileChoice::export_image ? "_Export"
        : saving                           ? "_Save"
                                           : "_Open",
        "_Cancel");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    const auto [pictures, everything] = file_filters(choice);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), pictures);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), everything);
    g_object_unref(pictures);
    g_object_unref(everything);
    if (saving && suggested) {
        // Folder and name are set apart here: /tmp/a.vlp gives /tmp and a.vlp.
        GFile* folder = g_file_new_for_path(suggested->parent_path().c_str());
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder, nullptr);
        g_object_unref(folder);
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), suggested->filename().c_str());
    } else if (saving) {
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), untitled_name);
    }
    auto* kept = new Chosen(std::move(chosen));
    // The chooser owns the callback and deletes it when it is itself freed.
    g_object_set_data_full(
        G_OBJECT(chooser), "chosen", kept, +[](gpointer data) { delete static_cast<Chosen*>(data); });
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* self, int response, gpointer) {
        std::filesystem::path file;
        if (response == GTK_RESPONSE_ACCEPT) {
            GFile* picked = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(self));
            file = path_of(picked);
            if (picked != nullptr)
                g_object_unref(picked);
        }
        // A copy, because the unref below may free the chooser and the stored callback with it,
        // before reply is called.
        const Chosen reply = *static_cast<Chosen*>(g_object_get_data(G_OBJECT(self), "chosen"));
        g_object_unref(self);
        if (!file.empty())
            reply(file);
    }),
        nullptr);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

#endif

void show_error(GtkWindow* parent, const std::string& what, const Error& error)
{
    char number[16];
    // Ten characters and the closing null fit in the 16. The cast shows a negative number by its
    // bits: -1 reads 0xFFFFFFFF.
    std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(error.number()));
    alert(parent, GTK_MESSAGE_ERROR, what,
        "Error " + std::string(number) + " from " + utf8_from_utf16(error.source()) + ":\n" +
            shown_text(error.description()));
}

void show_messages(GtkWindow* parent, const std::string& what, const std::u16string& messages)
{
    alert(parent, GTK_MESSAGE_WARNING, what,
        shown_text(messages) + "\n\nSaving the drawing writes only what was read: the rest is dropped from the file.");
}

} // namespace vellum::gtk_shell
