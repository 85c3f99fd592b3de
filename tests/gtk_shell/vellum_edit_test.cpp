// vellum-edit as a person uses it: in a virtual X display that the test
// starts itself, with a theme, font and settings of its own, driven by real
// pointer and key events, and judged by the file it saves and the pixels
// it shows.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/gtk_shell/child_process.h"
#include "tests/gtk_shell/xwd_image.h"
#include "tests/support/scratch_folder.h"

namespace vellum::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* gtk_settings = "[Settings]\n"
                                     "gtk-theme-name=Adwaita\n"
                                     "gtk-icon-theme-name=hicolor\n"
                                     "gtk-font-name=DejaVu Sans 10\n"
                                     "gtk-enable-animations=false\n"
                                     "gtk-cursor-blink=false\n"
                                     "gtk-xft-dpi=98304\n"; // 96 dpi

// The number after key( in the record, or nothing.
std::optional<double> value_in(const std::string& record, const std::string& key)
{
    const size_t at = record.find(key + "(");
    if (at == std::string::npos)
        return std::nullopt;
    return std::stod(record.substr(at + key.size() + 1));
}

// The window's title as xdotool prints it: the drawing's name, marked while it has unsaved changes.
std::string titled(const std::string& name, bool unsaved = false)
{
    return (unsaved ? "*" : "") + name + " \u2014 Vellum Edit\n";
}

bool near(uint32_t pixel, uint32_t colour, int tolerance = 24)
{
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((colour >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

// A virtual X display, an editor in it and xdotool to drive it.
class EditorSession {
public:
    explicit EditorSession(const std::filesystem::path& folder) : folder_(folder)
    {
        std::filesystem::create_directories(folder_ / "config" / "gtk-4.0");
        std::ofstream(folder_ / "config" / "gtk-4.0" / "settings.ini") << gtk_settings;
        std::filesystem::create_directories(folder_ / "runtime");
        std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all);
        // A display number that no other server holds.
        for (int number = 100 + getpid() % 400;; ++number) {
            const std::string digits = std::to_string(number);
            if (!std::filesystem::exists("/tmp/.X" + digits + "-lock")) {
                display_ = ":" + digits;
                break;
            }
        }
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", display_, "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, (folder_ / "xvfb.log").string());
        for (int tries = 0; tries < 100 && run("xdotool getdisplaygeometry").status != 0; ++tries)
            std::this_thread::sleep_for(50ms);
    }

    std::vector<std::string> environment() const
    {
        const std::string folder = folder_.string();
        return {"DISPLAY=" + display_, "GDK_BACKEND=x11", "GTK_THEME=Adwaita", "GSK_RENDERER=cairo", "GDK_SCALE=1",
            "GDK_DPI_SCALE=1", "GTK_A11Y=none", "NO_AT_BRIDGE=1", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
            "GTK_IM_MODULE=gtk-im-context-simple", "HOME=" + folder, "XDG_CONFIG_HOME=" + folder + "/config",
            "XDG_DATA_HOME=" + folder + "/data", "XDG_CACHE_HOME=" + folder + "/cache",
            "XDG_RUNTIME_DIR=" + folder + "/runtime", "DBUS_SESSION_BUS_ADDRESS=disabled:", "GSETTINGS_BACKEND=memory"};
    }

    ToolResult run(const std::string& command) const { return run_tool(command, environment()); }

    // Starts the editor on file and waits for its window.
    std::string start_editor(const std::filesystem::path& file)
    {
        editor_ = std::make_unique<ChildProcess>(std::vector<std::string>{VELLUM_EDIT_COMMAND, file.string()},
            environment(), (folder_ / "vellum-edit.log").string());
        // A large file takes a few seconds to load before the window shows.
        const ToolResult found = run("timeout 60 xdotool search --sync --name '" + file.filename().string() + "'");
        window_ = found.output.substr(0, found.output.find('\n'));
        return window_;
    }

    // Starts beside the editor a window that offers the files to a drag, as
    // a file manager does, and waits for it.
    std::string start_drag_source(const std::vector<std::filesystem::path>& files)
    {
        std::vector<std::string> command{FILE_DRAG_SOURCE_COMMAND};
        for (const auto& file : files)
            command.push_back(file.string());
        drag_source_ = std::make_unique<ChildProcess>(command, environment(), (folder_ / "drag-source.log").string());
        const ToolResult found = run("timeout 30 xdotool search --sync --name '^file drag source$'");
        return found.output.substr(0, found.output.find('\n'));
    }

    bool editor_running() { return editor_ != nullptr && editor_->running(); }

    // Whether the editor has ended, within a few seconds.
    bool editor_ends()
    {
        for (int tries = 0; tries < 30 && editor_running(); ++tries)
            std::this_thread::sleep_for(100ms);
        return !editor_running();
    }

    void key(const std::string& keys)
    {
        run("xdotool key --clearmodifiers " + keys);
        settle();
    }

    void click(int x, int y)
    {
        run("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        settle();
    }

    // Presses the first button at one point of the window, moves to the other in steps and lets go.
    void drag(int from_x, int from_y, int to_x, int to_y)
    {
        std::string command = "xdotool mousemove --window " + window_ + " " + std::to_string(from_x) + " " +
                              std::to_string(from_y) + " mousedown 1";
        constexpr int steps = 6;
        for (int step = 1; step <= steps; ++step) {
            command += " mousemove --window " + window_ + " " +
                       std::to_string(from_x + (to_x - from_x) * step / steps) + " " +
                       std::to_string(from_y + (to_y - from_y) * step / steps) + " sleep 0.03";
        }
        run(command + " mouseup 1");
        settle();
    }

    std::string title() const { return run("xdotool getwindowname " + window_).output; }

    // The window's title once it is the one expected, or as it stands after a few seconds.
    std::string title_when(const std::string& expected) const
    {
        std::string now = title();
        for (int tries = 0; tries < 40 && now != expected; ++tries) {
            std::this_thread::sleep_for(100ms);
            now = title();
        }
        return now;
    }

    XwdImage screenshot() const
    {
        const auto file = folder_ / "window.xwd";
        run("xwd -silent -id " + window_ + " -out '" + file.string() + "'");
        return XwdImage(file);
    }

    const std::filesystem::path& folder() const noexcept { return folder_; }
    const std::string& window() const noexcept { return window_; }

private:
    // Gives the editor time to handle what it was sent and to paint.
    static void settle() { std::this_thread::sleep_for(250ms); }

    std::filesystem::path folder_;
    std::string display_;
    std::string window_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> editor_;
    std::unique_ptr<ChildProcess> drag_source_;
};

TEST(VellumEditTest, HelpAndVersionAreOptionsNotFileNames)
{
    const ToolResult version = run_tool(std::string(VELLUM_EDIT_COMMAND) + " --version", {});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "vellum-edit " VELLUM_VERSION "\n");
    const ToolResult help = run_tool(std::string(VELLUM_EDIT_COMMAND) + " --help", {});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage:\n  vellum-edit [OPTION…] [FILE…]")) << help.output;
    EXPECT_NE(run_tool(std::string(VELLUM_EDIT_COMMAND) + " --no-such-option 2>/dev/null", {}).status, 0);
}

TEST(VellumEditTest, DrawSelectRestyleMoveRestackDeleteUndoAndSave)
{
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        ASSERT_TRUE(on_path(tool)) << tool << " is missing: scripts/install-deps.sh installs it";
    const auto folder = std::filesystem::path(::testing::TempDir()) / ("vellum_edit_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    auto owned_session = std::make_unique<EditorSession>(folder);
    EditorSession& session = *owned_session;
    const auto file = folder / "drawn.vlp";
    ASSERT_FALSE(session.start_editor(file).empty()) << contents_of(folder / "vellum-edit.log");
    EXPECT_EQ(session.title(), titled("drawn.vlp"));

    // A rectangle, then a circle to its right, both unfilled (the starting style).
    session.key("alt+r");
    session.drag(100, 250, 300, 400);
    session.key("alt+c");
    session.drag(600, 330, 660, 330);
    EXPECT_EQ(session.title_when(titled("drawn.vlp", true)), titled("drawn.vlp", true));
    // Select the circle and fill it: the fill-style list's first entry is Solid.
    session.key("alt+s");
    session.click(600, 330);
    session.key("alt+i");
    session.key("Up");
    session.key("Return");
    // Over the rectangle's right edge, then beneath the rectangle.
    session.drag(600, 330, 300, 330);
    session.key("alt+b");
    // Gone, and back where it was, selected.
    session.key("Delete");
    session.key("ctrl+z");
    session.key("ctrl+s");
    EXPECT_EQ(session.title_when(titled("drawn.vlp")), titled("drawn.vlp"));
    ASSERT_TRUE(session.editor_running()) << contents_of(folder / "vellum-edit.log");

    // The file: the circle at the bottom, filled, centred on the rectangle's
    // right edge; sizes as dragged at 15 units a pixel.
    const std::string saved = contents_of(file);
    const size_t end_of_first = saved.find("\r\n");
    ASSERT_NE(end_of_first, std::string::npos) << saved;
    const std::string circle = saved.substr(0, end_of_first);
    const std::string rectangle =
        saved.substr(end_of_first + 2, saved.find("\r\n", end_of_first + 2) - end_of_first - 2);
    ASSERT_TRUE(circle.starts_with("Circle(")) << saved;
    ASSERT_TRUE(rectangle.starts_with("Rectangle(")) << saved;
    EXPECT_EQ(saved.size(), circle.size() + rectangle.size() + 4) << saved;
    // Whole pixels at 15 units a pixel are whole units: no rounding tails.
    EXPECT_EQ(saved.find('.'), std::string::npos) << saved;
    EXPECT_EQ(value_in(circle, "Radius"), 900);
    EXPECT_EQ(value_in(circle, "FillStyle"), 0);
    EXPECT_EQ(value_in(circle, "FillColor"), 0xF0B060);
    EXPECT_EQ(value_in(rectangle, "FillStyle"), std::nullopt);
    EXPECT_EQ(value_in(rectangle, "X2").value_or(-1) - value_in(rectangle, "X1").value_or(0), 3000);
    EXPECT_EQ(value_in(rectangle, "Y2").value_or(-1) - value_in(rectangle, "Y1").value_or(0), 2250);
    EXPECT_EQ(value_in(circle, "X0"), value_in(rectangle, "X2"));
    EXPECT_EQ(value_in(circle, "Y0").value_or(0) - value_in(rectangle, "Y1").value_or(0), 1200);

    // What shows: the fill where the circle is, the rectangle's pen over it,
    // the highlight round the selected circle, white where nothing is.
    const XwdImage shot = session.screenshot();
    shot.save_png(EDITOR_SCREENSHOT);
    ASSERT_GE(shot.width(), 700);
    ASSERT_GE(shot.height(), 420);
    constexpr uint32_t fill = 0x60B0F0;
    constexpr uint32_t black = 0x000000;
    constexpr uint32_t yellow = 0xFFFF00;
    constexpr uint32_t white = 0xFFFFFF;
    const struct Probe {
        const char* what;
        int x;
        int y;
        uint32_t colour;
    } probes[] = {
        {"inside the circle, outside the rectangle", 330, 330, fill},
        {"inside both", 270, 330, fill},
        {"the rectangle's edge over the circle", 300, 300, black},
        {"the rectangle's left edge", 100, 320, black},
        {"inside the rectangle alone", 150, 300, white},
        {"the circle's rim, right", 360, 330, yellow},
        {"the circle's rim, left, seen through the rectangle", 240, 330, yellow},
        {"where the circle was first drawn", 600, 330, white},
        {"the selection frame's top-right handle", 360, 266, 0x3584E4},
        {"inside that handle", 364, 266, white},
    };
    for (const Probe& probe : probes) {
        EXPECT_TRUE(near(shot.pixel(probe.x, probe.y), probe.colour))
            << probe.what << ": " << std::hex << shot.pixel(probe.x, probe.y);
    }

    // Keys typed in a text field are the field's: they edit neither the
    // drawing nor its history. A click on the circle gives the drawing the
    // focus back and keeps the selection.
    session.key("alt+w");
    session.key("Delete");
    session.key("ctrl+z");
    session.click(330, 330);
    EXPECT_EQ(session.title(), titled("drawn.vlp"));
    EXPECT_TRUE(near(session.screenshot().pixel(330, 330), fill));
    // Undoing back to the saved step is saved again.
    session.key("Delete");
    EXPECT_EQ(session.title_when(titled("drawn.vlp", true)), titled("drawn.vlp", true));
    session.key("ctrl+z");
    EXPECT_EQ(session.title_when(titled("drawn.vlp")), titled("drawn.vlp"));

    // An unsaved change: New asks first, and nothing happens until the answer.
    session.key("Delete");
    EXPECT_EQ(session.title_when(titled("drawn.vlp", true)), titled("drawn.vlp", true));
    session.key("ctrl+n");
    EXPECT_EQ(session.title(), titled("drawn.vlp", true));
    session.key("alt+d"); // Discard
    EXPECT_EQ(session.title_when(titled("Untitled")), titled("Untitled"));
    EXPECT_EQ(contents_of(file), saved);

    // With nothing unsaved, one click on the header bar's close button closes.
    session.click(872, 27);
    EXPECT_TRUE(session.editor_ends()) << contents_of(folder / "vellum-edit.log");

    // The editor and the display stop first; a failure's logs and files stay to be read.
    owned_session.reset();
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(folder);
}

// Records of the saved file, one a line.
std::vector<std::string> records_in(const std::string& saved)
{
    std::vector<std::string> records;
    for (size_t at = 0; at < saved.size();) {
        const size_t end = saved.find("\r\n", at);
        records.push_back(saved.substr(at, end - at));
        at = end == std::string::npos ? saved.size() : end + 2;
    }
    return records;
}

TEST(VellumEditTest, SeveralShapesMoveNudgeDuplicateCopyPasteExportAndQuit)
{
    const auto folder =
        std::filesystem::path(::testing::TempDir()) / ("vellum_edit_several_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    auto owned_session = std::make_unique<EditorSession>(folder);
    EditorSession& session = *owned_session;
    const auto file = folder / "several.vlp";
    ASSERT_FALSE(session.start_editor(file).empty()) << contents_of(folder / "vellum-edit.log");

    // Two boxes side by side, both selected, one dragged: both go down 100 pixels.
    session.key("alt+r");
    session.drag(100, 200, 200, 300);
    session.drag(300, 200, 400, 300);
    session.key("ctrl+s");
    EXPECT_EQ(session.title_when(titled("several.vlp")), titled("several.vlp"));
    const std::vector<std::string> drawn = records_in(contents_of(file));
    ASSERT_EQ(drawn.size(), 2U) << contents_of(file);
    session.key("alt+s");
    session.click(150, 250);
    session.run("xdotool mousemove --window " + session.window() + " 350 250 keydown shift click 1 keyup shift");
    session.drag(150, 250, 150, 350);
    // A pixel right, then ten more; then copies 10 pixels right and down, selected.
    session.key("Right");
    session.key("shift+Right");
    session.key("ctrl+d");
    // Those copies through the clipboard: everything deleted, the copies pasted back.
    session.key("ctrl+c");
    session.key("ctrl+a");
    session.key("Delete");
    session.key("ctrl+v");
    session.key("ctrl+s");
    EXPECT_EQ(session.title_when(titled("several.vlp")), titled("several.vlp"));
    const std::vector<std::string> records = records_in(contents_of(file));
    ASSERT_EQ(records.size(), 2U) << contents_of(file);
    // Both moved 100 pixels down and 11 right, the copies 10 on, at 15 units a pixel.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(records[i]);
        for (const char* key : {"X1", "X2"})
            EXPECT_EQ(value_in(records[i], key).value_or(0) - value_in(drawn[i], key).value_or(0), 165 + 150) << key;
        for (const char* key : {"Y1", "Y2"})
            EXPECT_EQ(value_in(records[i], key).value_or(0) - value_in(drawn[i], key).value_or(0), 1500 + 150) << key;
    }

    // Export suggests the drawing's own folder and name, as a PNG.
    session.key("ctrl+e");
    std::this_thread::sleep_for(1500ms);
    session.key("Return");
    const auto exported = folder / "several.png";
    for (int tries = 0; tries < 30 && !std::filesystem::exists(exported); ++tries)
        std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(contents_of(exported).starts_with("\x89PNG")) << contents_of(folder / "vellum-edit.log");

    // Nothing unsaved: Ctrl+Q quits at once.
    session.key("ctrl+q");
    EXPECT_TRUE(session.editor_ends()) << contents_of(folder / "vellum-edit.log");
    owned_session.reset();
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(folder);
}

// The box that holds every pixel of the drawing area near the colour (the
// rows below the controls, whose colour buttons may show it too); nothing
// when none is.
struct PixelBox {
    int left;
    int top;
    int right;
    int bottom;
};

bool operator==(const PixelBox& a, const PixelBox& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::optional<PixelBox> where_is(const XwdImage& shot, uint32_t colour)
{
    std::optional<PixelBox> box;
    constexpr int drawing_top = 140;
    for (int y = drawing_top; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (!near(shot.pixel(x, y), colour, 8))
                continue;
            if (!box)
                box = PixelBox{x, y, x, y};
            box->left = std::min(box->left, x);
            box->top = std::min(box->top, y);
            box->right = std::max(box->right, x);
            box->bottom = std::max(box->bottom, y);
        }
    }
    return box;
}

// A red box that shows in the middle of the window when the drawing is fitted to it.
constexpr const char* red_box_record = "Rectangle(X1(1000)Y1(1000)X2(2000)Y2(2000)FillColor(255)FillStyle(0))\r\n";

// Whether the window shows the red box, within a few seconds.
bool shows_red_box(const EditorSession& session)
{
    for (int tries = 0; tries < 20; ++tries) {
        if (where_is(session.screenshot(), 0xFF0000))
            return true;
        std::this_thread::sleep_for(250ms);
    }
    return false;
}

TEST(VellumEditTest, OpenedFilesJoinTheRecentFilesAndReopenFromTheMenu)
{
    const auto folder =
        std::filesystem::path(::testing::TempDir()) / ("vellum_edit_recent_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto first = folder / "first.vlp";
    const auto second = folder / "second.vlp";
    std::ofstream(first, std::ios::binary) << red_box_record;
    std::ofstream(second, std::ios::binary) << "Circle(X0(500)Y0(500)Radius(100))\r\n";
    auto owned_session = std::make_unique<EditorSession>(folder);
    EditorSession& session = *owned_session;

    // Opened and closed: GTK's list of recent files, in the user's data folder, holds it.
    ASSERT_FALSE(session.start_editor(first).empty()) << contents_of(folder / "vellum-edit.log");
    session.key("ctrl+q");
    ASSERT_TRUE(session.editor_ends()) << contents_of(folder / "vellum-edit.log");
    const std::string recent = contents_of(folder / "data" / "recently-used.xbel");
    EXPECT_NE(recent.find("\"file://" + first.string() + "\""), std::string::npos) << recent;

    // Another run on the other file: the main menu's Open Recent lists both,
    // newest first, and its second entry opens the first file.
    ASSERT_FALSE(session.start_editor(second).empty()) << contents_of(folder / "vellum-edit.log");
    EXPECT_FALSE(where_is(session.screenshot(), 0xFF0000));
    session.click(745, 27);
    // The menu is a popup window of its own, named as the program.
    ASSERT_EQ(session.run("timeout 10 xdotool search --sync --onlyvisible --name '^vellum-edit$'").status, 0)
        << "the main menu did not open";
    for (const char* key : {"Right", "Down", "Return"})
        session.key(key);
    EXPECT_EQ(session.title_when(titled("first.vlp")), titled("first.vlp")) << contents_of(folder / "vellum-edit.log");
    EXPECT_TRUE(shows_red_box(session));

    owned_session.reset();
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(folder);
}

TEST(VellumEditTest, AFileDroppedOnTheWindowOpens)
{
    const auto folder = std::filesystem::path(::testing::TempDir()) / ("vellum_edit_drop_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto dropped = folder / "dropped.vlp";
    std::ofstream(dropped, std::ios::binary) << red_box_record;
    auto owned_session = std::make_unique<EditorSession>(folder);
    EditorSession& session = *owned_session;
    ASSERT_FALSE(session.start_editor(folder / "empty.vlp").empty()) << contents_of(folder / "vellum-edit.log");
    const std::string source = session.start_drag_source({dropped});
    ASSERT_FALSE(source.empty()) << contents_of(folder / "drag-source.log");
    // No window manager places the windows: the source goes right of the editor.
    session.run("xdotool windowmove " + source + " 1000 100");
    std::this_thread::sleep_for(250ms);

    // Pressed on the source, carried over the editor in steps and let go there.
    std::string command = "xdotool mousemove --window " + source + " 100 100 mousedown 1";
    for (int step = 1; step <= 10; ++step)
        command += " mousemove " + std::to_string(1100 - step * 70) + " 300 sleep 0.05";
    session.run(command + " sleep 0.5 mouseup 1");
    EXPECT_EQ(session.title_when(titled("dropped.vlp")), titled("dropped.vlp"))
        << contents_of(folder / "vellum-edit.log") << contents_of(folder / "drag-source.log");
    EXPECT_TRUE(shows_red_box(session));

    owned_session.reset();
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(folder);
}

TEST(VellumEditTest, AHundredThousandShapesShowMoveAndSaveWhole)
{
    const auto folder = std::filesystem::path(::testing::TempDir()) / ("vellum_edit_large_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Small shapes of every kind in a grid, and on top a red box over the middle third.
    constexpr int count = 100000;
    constexpr int columns = 317;
    std::string records;
    for (int i = 0; i < count - 1; ++i) {
        const int x = i % columns * 100;
        const int y = i / columns * 100;
        const std::string corners = "X1(" + std::to_string(x + 10) + ")Y1(" + std::to_string(y + 15) + ")X2(" +
                                    std::to_string(x + 90) + ")Y2(" + std::to_string(y + 85) + ")";
        switch (i % 4) {
        case 0:
            records += "Circle(X0(" + std::to_string(x + 50) + ")Y0(" + std::to_string(y + 50) + ")Radius(35))";
            break;
        case 1:
            records += "Line(" + corners + ")";
            break;
        case 2:
            records +=
                "Rectangle(" + corners + "FillColor(" + std::to_string(0x101010 * (1 + i % 15)) + ")FillStyle(0))";
            break;
        default:
            records += "Ellipse(" + corners + ")";
        }
        records += "\r\n";
    }
    // Records as a save writes them, so that a save gives each back as it was.
    const std::string red_box = "Rectangle(X1(10500)Y1(10500)X2(21200)Y2(21200)FillColor(255)FillStyle(0))";
    records += red_box + "\r\n";
    const auto file = folder / "large.vlp";
    std::ofstream(file, std::ios::binary) << records;

    auto owned_session = std::make_unique<EditorSession>(folder);
    EditorSession& session = *owned_session;
    ASSERT_FALSE(session.start_editor(file).empty()) << contents_of(folder / "vellum-edit.log");
    constexpr uint32_t red = 0xFF0000;
    // Where the red box shows once the window stays the same (it fits the drawing when it gets its size).
    std::optional<PixelBox> box;
    for (int tries = 0; tries < 60; ++tries) {
        std::this_thread::sleep_for(250ms);
        const std::optional<PixelBox> now = where_is(session.screenshot(), red);
        if (now && now == box)
            break;
        box = now;
    }
    ASSERT_TRUE(box) << "the red box never showed";
    // The whole drawing fits: the box a third of it across, the grid round it.
    EXPECT_GT(box->right - box->left, 100);
    const XwdImage shown = session.screenshot();
    EXPECT_FALSE(near(shown.pixel(box->left - 30, (box->top + box->bottom) / 2), 0xFFFFFF, 4))
        << "no grid left of the box";

    // A drag from the box's middle moves it by as far.
    const int x = (box->left + box->right) / 2;
    const int y = (box->top + box->bottom) / 2;
    session.key("alt+s");
    session.drag(x, y, x + 60, y + 40);
    // A frame of the whole drawing takes a while: the box shows where the pointer left it within seconds.
    std::optional<PixelBox> moved;
    for (int tries = 0; tries < 60; ++tries) {
        moved = where_is(session.screenshot(), red);
        if (moved && std::abs(moved->left - box->left - 60) <= 1 && std::abs(moved->top - box->top - 40) <= 1)
            break;
        std::this_thread::sleep_for(250ms);
    }
    // Kept with the logs for a failure to be looked at.
    session.screenshot().save_png((folder / "moved.png").string());
    ASSERT_TRUE(moved) << "the red box never showed again";
    EXPECT_NEAR(moved->left - box->left, 60, 1);
    EXPECT_NEAR(moved->top - box->top, 40, 1);
    EXPECT_EQ(moved->right - moved->left, box->right - box->left);

    session.key("ctrl+s");
    EXPECT_EQ(session.title_when(titled("large.vlp")), titled("large.vlp"));
    const std::vector<std::string> saved = records_in(contents_of(file));
    const std::vector<std::string> written = records_in(records);
    ASSERT_EQ(saved.size(), written.size());
    // Every record as it was but the red box's, which moved right and down.
    size_t differing = 0;
    for (size_t i = 0; i + 1 < saved.size(); ++i)
        differing += saved[i] != written[i] ? 1 : 0;
    EXPECT_EQ(differing, 0U);
    const std::string& box_record = saved.back();
    EXPECT_GT(value_in(box_record, "X1").value_or(0), 10500) << box_record;
    EXPECT_GT(value_in(box_record, "Y1").value_or(0), 10500) << box_record;
    EXPECT_EQ(value_in(box_record, "X2").value_or(0) - value_in(box_record, "X1").value_or(0), 10700) << box_record;
    EXPECT_TRUE(box_record.ends_with("FillColor(255)FillStyle(0))")) << box_record;

    owned_session.reset();
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vellum::testing
