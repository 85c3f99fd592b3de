// One drawing call of a huge shape against one of a shape the size of the
// page: a dashed circle of radius 100,000,000 units (6.7 million pixels)
// whose edge crosses a 400 by 300 page, against a dashed circle that just
// fits the page, each drawn into its own PDF or SVG file. Cut to its part
// within reach of the page, the huge one costs about what the page does.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/side_by_side.h"
#include "tests/support/scratch_folder.h"
#include "vellum/canvas/cairo_file_canvas.h"

namespace vellum::bench {
namespace {

constexpr int width = 400;
constexpr int height = 300;

void draw_dashed_circle(OutputKind kind, const std::string& path, float x, float y, float radius)
{
    CairoFileCanvas canvas(width, height, kind, path);
    canvas.DrawStyle(1);
    canvas.Circle(0, x, y, radius, CanvasValue(), CanvasValue(), CanvasValue(), CanvasValue());
    canvas.save();
}

void BM_HugeDashedCircleVsPageSized(benchmark::State& state)
{
    const auto kind = static_cast<OutputKind>(state.range(0));
    const std::string extension = kind == OutputKind::pdf ? ".pdf" : ".svg";
    const testing::ScratchFolder folder("bench");
    const std::string huge = folder.path_of("huge" + extension).string();
    const std::string page = folder.path_of("page" + extension).string();
    const float units = CairoFileCanvas::default_units_per_pixel;
    side_by_side(
        state, 1, [&] { draw_dashed_circle(kind, huge, 1e8f + 200 * units, 150 * units, 1e8f); },
        [&] { draw_dashed_circle(kind, page, 200 * units, 150 * units, 150 * units); }, "page_sized");
    state.SetLabel(extension.substr(1));
}

BENCHMARK(BM_HugeDashedCircleVsPageSized)
    ->Arg(static_cast<int>(OutputKind::pdf))
    ->Arg(static_cast<int>(OutputKind::svg))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vellum::bench
