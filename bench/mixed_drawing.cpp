/*
 * Generates shape lists as plain values and replays them into a picture. mixed_shapes draws from
 * one seeded generator, small_shapes takes its result and overwrites the geometry and patterns,
 * and add_shapes turns either list into picture shapes in list order. Nothing is shared between
 * calls, so a list depends on its count alone.
 */
#include "bench/mixed_drawing.h"

#include <cmath>
#include <random>

namespace vellum::bench {

std::vector<PlainShape> mixed_shapes(int count)
{
    // The draws do not depend on count, so a shorter list is the start of a longer one.
    std::mt19937 random(42);
    // Tenths from 0 to 20000: whole in half the cases, one decimal in the rest.
    std::uniform_int_distribution<int> tenths(0, 200000);
    const auto coordinate = [&](std::mt19937& generator) {
        // 12346 becomes 1234 by integer division, 12345 becomes 1234.5.
        const int value = tenths(generator);
        return static_cast<float>(value % 2 == 0 ? value / 10 : value) / (value % 2 == 0 ? 1.0f : 10.0f);
    };
    std::vector<PlainShape> shapes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        PlainShape& shape = shapes[static_cast<size_t>(i)];
        shape.kind = static_cast<Kind>(i % 4);
        auto& g = shape.geometry;
        if (shape.kind == Kind::circle) {
            g = {coordinate(random), coordinate(random), coordinate(random) / 10, 120};
        } else {
            g = {coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
        }
        if (shape.kind == Kind::rectangle || shape.kind == Kind::ellipse) {
            // The right side is built in full before it is assigned, so each min and max still
            // reads the old corners.
            g = {std::min(g[0], g[2]), std::min(g[1], g[3]), std::max(g[0], g[2]), std::max(g[1], g[3])};
        }
        shape.draw_width = static_cast<int16_t>(1 + i % 3);
        shape.fore_colour = i % 4 == 3 ? 0 : static_cast<int32_t>(random() & 0xFFFFFF);
        shape.fill_colour = i % 2 == 1 ? 0 : static_cast<int32_t>(random() & 0xFFFFFF);
        shape.fill_style = i % 8;
        shape.draw_style = i % 7;
    }
    return shapes;
}

std::vector<PlainShape> small_shapes(int count)
{
    std::vector<PlainShape> shapes = mixed_shapes(count);
    // 10 shapes give 4 columns, so shape 9 lands at x 100, y 200.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        PlainShape& shape = shapes[static_cast<size_t>(i)];
        const auto x = static_cast<float>(i % columns * 100);
        const auto y = static_cast<float>(i / columns * 100);
        if (shape.kind == Kind::circle)
            shape.geometry = {x + 50, y + 50, 35, 120};
        else
            shape.geometry = {x + 10, y + 15, x + 90, y + 85};
        shape.fill_style = i % 2 == 0 ? 0 : 1;
        shape.draw_style = 0;
    }
    return shapes;
}

void add_shapes(vl_Picture& picture, std::span<const PlainShape> shapes)
{
    for (const PlainShape& plain : shapes) {
        const auto& g = plain.geometry;
        // Each kind must be one of the four: the attributes below are set through this pointer.
        std::shared_ptr<vl_Shape> shape;
        switch (plain.kind) {
        case Kind::circle:
            shape = picture.NewCircle(g[0], g[1], g[2]);
            break;
        case Kind::line:
            shape = picture.NewLine(g[0], g[1], g[2], g[3]);
            break;
        case Kind::rectangle:
            shape = picture.NewRectangle(g[0], g[1], g[2], g[3]);
            break;
        case Kind::ellipse:
            shape = picture.NewEllipse(g[0], g[1], g[2], g[3]);
            break;
        }
        shape->DrawWidth = plain.draw_width;
        shape->ForeColor = plain.fore_colour;
        shape->FillColor = plain.fill_colour;
        shape->FillStyle = plain.fill_style;
        shape->DrawStyle = plain.draw_style;
    }
}

} // namespace vellum::bench
