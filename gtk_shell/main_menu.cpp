/*
 * Builds the main menu and the two help windows, and reads and writes the desktop's list of
 * recently used files. The menu only names actions, by "win." and "app." prefixes, so their
 * handlers have to be registered under the same names for the entries to work. The recent files
 * make a loop: note_recent adds a file, recent_pictures reads the list back newest first, and
 * main_menu turns the paths it is given into entries. The shortcuts window is generated as XML
 * from the window_actions table, so a change to that table shows up there too.
 */
#include "vellum/gtk_shell/main_menu.h"

#include <algorithm>
#include <string>

#include "vellum/gtk_shell/window_actions.h"

namespace vellum::gtk_shell {

namespace {

// Text as an XML attribute value.
std::string escaped(const char* text)
{
    // Accelerators need this as much as titles do: "<Shift>Left" becomes "&lt;Shift&gt;Left",
    // which the XML parser turns back into the original text.
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += *c;
        }
    }
    return out;
}

// The accelerators are one string separated by spaces, and GTK shows them as alternatives for the
// same title.
std::string shortcut_item(const char* accelerators, const char* title)
{
    return "<child><object class=\"GtkShortcutsShortcut\"><property name=\"accelerator\">" + escaped(accelerators) +
           "</property><property name=\"title\">" + escaped(title) + "</property></object></child>";
}

// The shortcuts window as GtkBuilder text, one group a kind of action, in the table's order.
std::string shortcuts_ui()
{
    std::string groups;
    for (const char* group : {files_group, editing_group, view_group}) {
        groups +=
            "<child><object class=\"GtkShortcutsGroup\"><property name=\"title\">" + escaped(group) + "</property>";
        for (const WindowAction& action : window_actions) {
            if (action.group != group)
                continue;
            std::string accelerators;
            // Unused places in the shortcuts are null and skipped. The space goes in only before a
            // second or later one, so "F1" and "F2" give "F1 F2".
            for (const char* shortcut : action.shortcuts) {
                if (shortcut != nullptr)
                    accelerators += (accelerators.empty() ? "" : " ") + std::string(shortcut);
            }
            groups += shortcut_item(accelerators.c_str(), action.title);
        }
        // The arrow keys are written out here, after the table's own rows, to close the editing
        // group.
        if (group == editing_group) {
            groups += shortcut_item("Left Right Up Down", "Nudge the selection a pixel");
            groups += shortcut_item("<Shift>Left <Shift>Right <Shift>Up <Shift>Down", "Nudge it ten pixels");
        }
        groups += "</object></child>";
    }
    // show_shortcuts looks the window up by the id "shortcuts", so the two must change together.
    return "<interface><object class=\"GtkShortcutsWindow\" id=\"shortcuts\"><property name=\"modal\">1</property>"
           "<child><object class=\"GtkShortcutsSection\"><property name=\"section-name\">shortcuts</property>" +
           groups + "</object></child></object></interface>";
}

} // namespace

// The caller owns the returned menu. Each submenu or section is referenced by the menu it is added
// to, so the local reference is dropped straight after.
GMenuModel* main_menu(const std::vector<std::filesystem::path>& recent)
{
    GMenu* menu = g_menu_new();
    GMenu* files = g_menu_new();
    GMenu* recent_files = g_menu_new();
    for (const auto& file : recent) {
        GMenuItem* item = g_menu_item_new(file.filename().c_str(), nullptr);
        // The path travels as a string target beside the action name, not inside a detailed action
        // string, so its characters are never parsed as action syntax. The item takes over the new
        // variant's floating reference.
        g_menu_item_set_action_and_target_value(item, "win.open-recent", g_variant_new_string(file.c_str()));
        g_menu_append_item(recent_files, item);
        g_object_unref(item);
    }
    g_menu_append_submenu(files, "Open _Recent", G_MENU_MODEL(recent_files));
    g_object_unref(recent_files);
    g_menu_append(files, "_Export…", "win.export");
    g_menu_append(files, "Export _Selection…", "win.export-selection");
    g_menu_append_section(menu, nullptr, G_MENU_MODEL(files));
    g_object_unref(files);
    GMenu* help = g_menu_new();
    g_menu_append(help, "_Keyboard Shortcuts", "win.show-help-overlay");
    g_menu_append(help, "_About Vellum Edit", "win.about");
    g_menu_append(help, "_Quit", "app.quit");
    g_menu_append_section(menu, nullptr, G_MENU_MODEL(help));
    g_object_unref(help);
    return G_MENU_MODEL(menu);
}

std::vector<std::filesystem::path> recent_pictures(size_t count)
{
    std::vector<std::filesystem::path> files;
    GList* items = gtk_recent_manager_get_items(gtk_recent_manager_get_default());
    std::vector<std::pair<GDateTime*, std::filesystem::path>> found;
    for (GList* at = items; at != nullptr; at = at->next) {
        auto* info = static_cast<GtkRecentInfo*>(at->data);
        char* path = g_filename_from_uri(gtk_recent_info_get_uri(info), nullptr, nullptr);
        // URIs that are not local files give a null path, so that test must come first. Files
        // deleted since they were listed are left out.
        if (path != nullptr && std::filesystem::path(path).extension() == ".vlp" && gtk_recent_info_exists(info))
            found.emplace_back(gtk_recent_info_get_modified(info), path);
        g_free(path);
    }
    // Later times sort first, so cutting the list at count keeps the newest: with five found and a
    // count of 3, the two oldest drop out.
    std::ranges::sort(found, [](const auto& a, const auto& b) { return g_date_time_compare(a.first, b.first) > 0; });
    for (size_t i = 0; i < found.size() && i < count; ++i)
        files.push_back(found[i].second);
    // The dates in found belong to these items, so the list can be freed only after the sort has
    // compared them.
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(gtk_recent_info_unref));
    return files;
}

void note_recent(const std::filesystem::path& file)
{
    // g_filename_to_uri fails on a relative path, hence the absolute one; if it still gives null,
    // nothing is recorded.
    char* uri = g_filename_to_uri(std::filesystem::absolute(file).c_str(), nullptr, nullptr);
    if (uri != nullptr)
        gtk_recent_manager_add_item(gtk_recent_manager_get_default(), uri);
    g_free(uri);
}

void show_shortcuts(GtkWindow* parent)
{
    const std::string ui = shortcuts_ui();
    // GTK ends the program when this text does not parse, so whatever goes into it must be
    // well-formed and escaped.
    GtkBuilder* builder = gtk_builder_new_from_string(ui.c_str(), static_cast<gssize>(ui.size()));
    GtkWindow* window = GTK_WINDOW(gtk_builder_get_object(builder, "shortcuts"));
    gtk_window_set_transient_for(window, parent);
    gtk_window_present(window);
    // GTK keeps its own reference to a toplevel window, so the window outlives the builder.
    g_object_unref(builder);
}

void show_about(GtkWindow* parent)
{
    const char* authors[] = {"The VellumServer developers", nullptr};
    // The properties are name and value pairs closed by a null, and the authors array needs its
    // own closing null.
    gtk_show_about_dialog(parent, "program-name", "Vellum Edit", "logo-icon-name", "org.vellum.Edit", "version",
        VELLUM_VERSION, "comments", "Draws and edits pictures of circles, ellipses, lines and rectangles.", "authors",
        authors, "license-type", GTK_LICENSE_UNKNOWN, nullptr);
}

} // namespace vellum::gtk_shell
