// ObjectAt over mixed shapes where nothing is hit, so every shape is
// asked, against a tight loop doing the same hit tests, with the same
// rounding to single precision, over plain structs in one array.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/mixed_drawing.h"
#include "bench/side_by_side.h"
#include "vellum/document/picture.h"

namespace vellum::bench {
namespace {

// Far outside the drawing: no shape is hit.
constexpr float miss_x = -50000;
constexpr float miss_y = -50000;

float single(double value) { return static_cast<float>(value); }

float length(float x, float y) { return single(std::sqrt(static_cast<double>(y) * y + static_cast<double>(x) * x)); }

// Projects the point on the line through the segment, as a fraction t of its length from the
// start, and measures to the nearer end when t falls outside 0 to 1. For a segment from (0, 0) to
// (10, 0), the point (4, 3) gives t 0.4 and distance 3, and (-3, 4) gives t -0.3 and distance 5.
float segment_distance(float X, float Y, const std::array<float, 4>& g)
{
    const float dx = single(static_cast<double>(g[2]) - g[0]);
    const float dy = single(static_cast<double>(g[3]) - g[1]);
    const auto from_start = [&] {
        return length(single(static_cast<double>(X) - g[0]), single(static_cast<double>(Y) - g[1]));
    };
    // Start and end coincide: the division below would be 0 by 0, giving a NaN that passes neither
    // test of t.
    if (dx == 0 && dy == 0) {
        return from_start();
    }
    const double sum = (static_cast<double>(Y) - g[1]) * dy + (static_cast<double>(X) - g[0]) * dx;
    const float t = single(sum / (static_cast<double>(dy) * dy + static_cast<double>(dx) * dx));
    if (t < 0) {
        return from_start();
    }
    if (t > 1) {
        return length(single(static_cast<double>(X) - g[2]), single(static_cast<double>(Y) - g[3]));
    }
    const float fx = single(static_cast<double>(t) * dx + g[0]);
    const float fy = single(static_cast<double>(dy) * t + g[1]);
    return length(single(static_cast<double>(X) - fx), single(static_cast<double>(Y) - fy));
}

bool hits(const PlainShape& shape, float X, float Y)
{
    const auto& g = shape.geometry;
    switch (shape.kind) {
    case Kind::circle: {
        const double dx = single(static_cast<double>(g[0]) - X);
        const double dy = single(static_cast<double>(g[1]) - Y);
        // Squares are compared, which saves the root; a point exactly on the circle is no hit, as
        // 25 > 25 is false for radius 5.
        return single(static_cast<double>(g[2]) * g[2]) > single(dy * dy + dx * dx);
    }
    case Kind::line:
        return segment_distance(X, Y, g) < vl_Line::hit_distance;
    default:
        // Ellipses are tested by their bounding box too; the test needs the corners in order, and
        // the edges count as hits.
        return g[0] <= X && X <= g[2] && g[1] <= Y && Y <= g[3];
    }
}

// Searches from the last shape back, so the last one hit in list order wins; a miss visits the
// whole list.
const PlainShape* tight_loop_hit(const std::vector<PlainShape>& shapes, float X, float Y)
{
    for (auto shape = shapes.rbegin(); shape != shapes.rend(); ++shape) {
        if (hits(*shape, X, Y)) {
            return &*shape;
        }
    }
    return nullptr;
}

void BM_ObjectAtVsTightLoop(benchmark::State& state)
{
    const std::vector<PlainShape> shapes = mixed_shapes(static_cast<int>(state.range(0)));
    vl_Picture picture;
    add_shapes(picture, shapes);
    bool found = false;
    side_by_side(
        state, state.range(0),
        [&] {
            const auto hit = picture.ObjectAt(miss_x, miss_y);
            found = found || hit != nullptr;
            benchmark::DoNotOptimize(hit);
        },
        [&] {
            const PlainShape* hit = tight_loop_hit(shapes, miss_x, miss_y);
            found = found || hit != nullptr;
            benchmark::DoNotOptimize(hit);
        },
        "loop");
    // A hit ends the loop early, and dividing by the full count would then understate the time per
    // shape.
    if (found) {
        state.SkipWithError("a shape was hit");
    }
}

BENCHMARK(BM_ObjectAtVsTightLoop)->Arg(32768)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vellum::bench
