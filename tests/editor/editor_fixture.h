#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "vellum/editor/editor.h"

namespace vellum::testing {

// Presses at one device position, moves to another in a few steps and releases there.
void drag(editor::Editor& editor, double from_x, double from_y, double to_x, double to_y);
// A press and release at one position.
void click(editor::Editor& editor, double x, double y);

// The fore colour that each shape writes as it draws, in the picture's own
// stacking order, bottom first: 0xFFFF for the selection.
std::vector<int32_t> drawn_pens(editor::Editor& editor);

// A file in the test's temporary folder, with the given bytes or none.
std::filesystem::path scratch_file(const std::string& tag, std::string_view bytes);
std::filesystem::path scratch_path(const std::string& tag);

} // namespace vellum::testing
