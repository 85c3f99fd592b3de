#pragma once

// The values that the subcommands take from their words. Each throws
// UsageError, naming what it reads, for a text that is no such value.

#include <filesystem>
#include <string_view>

#include "vellum/canvas/cairo_file_canvas.h"
#include "vellum/cli/pixel_size.h"

namespace vellum::cli {

// A point in canvas units.
struct CanvasPoint {
    float X;
    float Y;
};

// A finite number; what names the value in the message.
float coordinate_from(std::string_view text, std::string_view what);
// "X,Y".
CanvasPoint point_from(std::string_view text, std::string_view what);
// "WxH", whole pixels from 1 to PixelSize::max_side.
PixelSize size_from(std::string_view text, std::string_view what);
// A finite number above zero.
double scale_from(std::string_view text, std::string_view what);
// By the file's extension: .png, .svg or .pdf, in any case.
OutputKind output_kind_from(const std::filesystem::path& path);

} // namespace vellum::cli
