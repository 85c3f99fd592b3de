#pragma once

#include <array>

namespace vellum::gtk_shell {

// Where an action's shortcuts work: anywhere in the window (after the
// focused control has had the key, so text fields keep theirs), or only
// while the drawing has the focus, for those that edit it.
enum class Scope { window, drawing };

// Each named action of the window ("win." + name, or "app." for those of
// the application), its shortcuts and how the Keyboard Shortcuts window
// lists it.
struct WindowAction {
    const char* name;
    Scope scope;
    std::array<const char*, 3> shortcuts;
    const char* group;
    const char* title;
};

inline constexpr const char* files_group = "Files";
inline constexpr const char* editing_group = "Editing";
inline constexpr const char* view_group = "View";

inline constexpr WindowAction window_actions[] = {
    {"win.new", Scope::window, {"<Control>n"}, files_group, "New drawing"},
    {"win.open", Scope::window, {"<Control>o"}, files_group, "Open a picture"},
    {"win.save", Scope::window, {"<Control>s"}, files_group, "Save"},
    {"win.save-as", Scope::window, {"<Control><Shift>s"}, files_group, "Save under another name"},
    {"win.export", Scope::window, {"<Control>e"}, files_group, "Export the drawing as PNG, SVG or PDF"},
    {"win.export-selection", Scope::window, {"<Control><Shift>e"}, files_group, "Export the selection"},
    {"win.close", Scope::window, {"<Control>w"}, files_group, "Close the window"},
    {"app.quit", Scope::window, {"<Control>q"}, files_group, "Quit"},
    {"win.undo", Scope::drawing, {"<Control>z"}, editing_group, "Undo"},
    {"win.redo", Scope::drawing, {"<Control><Shift>z", "<Control>y"}, editing_group, "Redo"},
    {"win.select-all", Scope::drawing, {"<Control>a"}, editing_group, "Select every shape"},
    {"win.escape", Scope::drawing, {"Escape"}, editing_group, "End a drag undone, or clear the selection"},
    {"win.copy", Scope::drawing, {"<Control>c"}, editing_group, "Copy the selection as records text"},
    {"win.cut", Scope::drawing, {"<Control>x"}, editing_group, "Cut the selection"},
    {"win.paste", Scope::drawing, {"<Control>v"}, editing_group, "Paste records text as shapes"},
    {"win.duplicate", Scope::drawing, {"<Control>d"}, editing_group, "Duplicate the selection"},
    {"win.delete", Scope::drawing, {"Delete", "KP_Delete"}, editing_group, "Delete the selection"},
    {"win.to-top", Scope::drawing, {"Home"}, editing_group, "Bring the selection to the top"},
    {"win.to-bottom", Scope::drawing, {"End"}, editing_group, "Send the selection to the bottom"},
    {"win.zoom-in", Scope::window, {"<Control>plus", "<Control>equal", "<Control>KP_Add"}, view_group, "Zoom in"},
    {"win.zoom-out", Scope::window, {"<Control>minus", "<Control>KP_Subtract"}, view_group, "Zoom out"},
    {"win.zoom-fit", Scope::window, {"<Control>0", "<Control>KP_0"}, view_group, "Show the whole drawing"},
    {"win.menu", Scope::window, {"F10"}, view_group, "Open the main menu"},
    {"win.show-help-overlay", Scope::window, {"<Control>question"}, view_group, "Keyboard shortcuts"},
};

// The arrow keys move the selection a pixel, or with Shift ten (the
// parameter of "win.nudge", in pixels across and down).
struct Nudge {
    const char* shortcut;
    double dx;
    double dy;
};

inline constexpr Nudge nudges[] = {
    {"Left", -1, 0},
    {"Right", 1, 0},
    {"Up", 0, -1},
    {"Down", 0, 1},
    {"<Shift>Left", -10, 0},
    {"<Shift>Right", 10, 0},
    {"<Shift>Up", 0, -10},
    {"<Shift>Down", 0, 10},
};

} // namespace vellum::gtk_shell
