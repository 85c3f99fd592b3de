#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "vellum/canvas/cairo_file_canvas.h"

namespace vellum::testing {

inline constexpr int32_t black = 0x000000;
inline constexpr int32_t white = 0xFFFFFF;
inline constexpr int32_t red = 0x0000FF;
inline constexpr int32_t green = 0x00FF00;
inline constexpr int32_t blue = 0xFF0000;

// Pixels in canvas units at the default scale.
constexpr float units(double pixels) { return static_cast<float>(pixels * CairoFileCanvas::default_units_per_pixel); }

// The drawing calls as the shapes make them, with corners, centres and radii in pixels.
void box(Canvas& canvas, double x1, double y1, double x2, double y2, int32_t colour = black);
void segment(Canvas& canvas, double x1, double y1, double x2, double y2, int32_t colour = black);
void circle(Canvas& canvas, double x, double y, double radius, int32_t colour);
void ellipse(Canvas& canvas, double x, double y, double radius, float aspect);

// A file in the program's scratch folder, named after the running test and the given tag.
std::filesystem::path output_path(const std::string& tag);

} // namespace vellum::testing
