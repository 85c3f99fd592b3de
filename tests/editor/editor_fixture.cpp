/*
 * Drives an Editor as a pointer would, reads back the pens of a paint, and names scratch files for
 * the editor tests.
 */
#include "tests/editor/editor_fixture.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/support/recording_canvas.h"

namespace vellum::testing {

void drag(editor::Editor& editor, double from_x, double from_y, double to_x, double to_y)
{
    editor.press(from_x, from_y);
    constexpr int steps = 4;
    for (int step = 1; step <= steps; ++step) {
        // Step 1 of 4 from 0 to 100 gives 25, and the last step lands on the target, so the
        // release comes at a point already moved to.
        editor.motion(from_x + (to_x - from_x) * step / steps, from_y + (to_y - from_y) * step / steps);
    }
    editor.release(to_x, to_y);
}

void click(editor::Editor& editor, double x, double y)
{
    editor.press(x, y);
    editor.release(x, y);
}

std::vector<int32_t> drawn_pens(editor::Editor& editor)
{
    RecordingCanvas canvas;
    editor.paint(canvas);
    std::vector<int32_t> pens;
    const std::string write = "ForeColor = i32 ";
    for (const std::string& call : canvas.calls) {
        if (call.starts_with(write))
            pens.push_back(std::stoi(call.substr(write.size())));
    }
    return pens;
}

std::filesystem::path scratch_path(const std::string& tag)
{
    // One folder for the program: the same test run by another program at
    // once writes files of the same names.
    static const ScratchFolder folder("editor-tests");
    // This is null outside a running test, so a path can only be made from inside one.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return folder.path_of(std::string(test->test_suite_name()) + "_" + test->name() + "_" + tag);
}

std::filesystem::path scratch_file(const std::string& tag, std::string_view bytes)
{
    const auto path = scratch_path(tag);
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace vellum::testing
