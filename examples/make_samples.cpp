// Writes the sample pictures into a folder with the library's own DataSave:
//     make_samples examples
// Coordinates are twips, 15 to a pixel at the default scale.

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"
#include "vellum/tokens/error.h"

namespace {

using vellum::vl_Picture;
using vellum::vl_Shape;

// Colours are 0x00BBGGRR.
constexpr int32_t black = 0x000000;
constexpr int32_t white = 0xFFFFFF;
constexpr int32_t red = 0x0000FF;
constexpr int32_t green = 0x00A000;
constexpr int32_t dark_green = 0x006000;
constexpr int32_t blue = 0xFF0000;
constexpr int32_t navy = 0x800000;
// Red is the low byte: 0x0080FF is red FF, green 80 and blue 00.
constexpr int32_t orange = 0x0080FF;
constexpr int32_t purple = 0x800080;
constexpr int32_t teal = 0x808000;
constexpr int32_t grey = 0x808080;
constexpr int32_t gold = 0x00D0FF;
constexpr int32_t brown = 0x2A4A8B;
constexpr int32_t tan = 0x5A8CD2;
constexpr int32_t brick = 0x20208B;

// Fill styles: 0 solid, 1 transparent, 2 to 7 hatches. Draw styles: 0 solid,
// 1 to 4 dashes and dots, 5 invisible, 6 solid inside the outline.
struct Look {
    // A look names just what differs from these defaults, a thin solid black pen and no fill.
    // Designated initializers must follow the order of the members, so moving one here breaks the
    // calls below.
    int32_t fore_colour = black;
    int16_t draw_width = 1;
    int32_t draw_style = 0;
    int32_t fill_style = 1;
    int32_t fill_colour = black;
};

// Puts all five attributes, so a sample depends on the defaults of Look and not on those of a new
// shape.
void style(vl_Shape& shape, const Look& look)
{
    shape.ForeColor = look.fore_colour;
    shape.DrawWidth = look.draw_width;
    shape.DrawStyle = look.draw_style;
    shape.FillStyle = look.fill_style;
    shape.FillColor = look.fill_colour;
}

// Every kind, every fill style and draw style, overlapping shapes, several
// colours and widths, within about 9000 x 6000 twips.
void draw_sampler(vl_Picture& picture)
{
    constexpr int32_t fill_colours[] = {red, green, blue, orange, purple, teal, grey, brown};
    // The fill style is also the index into fill_colours, which therefore needs eight entries, 0
    // to 7.
    for (int32_t fill_style = 0; fill_style <= 7; ++fill_style) {
        // Squares of 900 with gaps of 180: the first starts at 300, the last at 7860 and ends at
        // 8760, within the 9000 of the sheet.
        const float x = 300.0F + fill_style * 1080.0F;
        style(*picture.NewRectangle(x, 300, x + 900, 1200),
            {.draw_width = 2, .fill_style = fill_style, .fill_colour = fill_colours[fill_style]});
    }

    // Dashes and dots show only on 1-pixel pens.
    constexpr int32_t pen_colours[] = {black, navy, red, green, purple, orange, teal};
    // One line for each of the seven draw styles, each in its own pen colour, from y 1650 down to
    // 3630. The width is left at 1 so that the patterns show.
    for (int32_t draw_style = 0; draw_style <= 6; ++draw_style) {
        const float y = 1650.0F + draw_style * 330.0F;
        style(*picture.NewLine(300, y, 4200, y), {.fore_colour = pen_colours[draw_style], .draw_style = draw_style});
    }

    // Overlapping, each above the one before.
    style(*picture.NewRectangle(4800, 1650, 7000, 3300), {.draw_width = 3, .fill_style = 0, .fill_colour = red});
    // Centred on the rectangle's lower right corner, so that it covers part of the rectangle and
    // reaches beyond it.
    style(*picture.NewCircle(7000, 3300, 800),
        {.fore_colour = navy, .draw_width = 2, .fill_style = 0, .fill_colour = blue});
    style(*picture.NewEllipse(5400, 2700, 8700, 4000),
        {.fore_colour = dark_green, .draw_width = 5, .draw_style = 6, .fill_style = 6, .fill_colour = green});
    // Made last of the four, it crosses the rectangle, the circle and the ellipse on top of them.
    style(*picture.NewLine(4650, 3900, 8700, 1500), {.fore_colour = orange, .draw_width = 4});

    constexpr struct {
        int32_t colour;
        int16_t width;
        int32_t fill_style;
    } rims[] = {{purple, 1, 1}, {teal, 3, 1}, {orange, 6, 4}, {grey, 10, 7}};
    // The centres are 1200 apart, twice the radius, so neighbours just touch: 900, 2100, 3300 and
    // 4500. The bound must stay the number of rims.
    for (int index = 0; index < 4; ++index) {
        const auto& rim = rims[index];
        style(*picture.NewCircle(900.0F + index * 1200.0F, 5000, 600), {.fore_colour = rim.colour,
                                                                           .draw_width = rim.width,
                                                                           .fill_style = rim.fill_style,
                                                                           .fill_colour = rim.colour});
    }
    // This ellipse and the next leave the width at 1, since their pens are dashed or dotted.
    style(*picture.NewEllipse(5400, 4300, 6300, 5800),
        {.fore_colour = teal, .draw_style = 1, .fill_style = 5, .fill_colour = teal});
    style(*picture.NewEllipse(6600, 4700, 8700, 5600),
        {.fore_colour = navy, .draw_style = 3, .fill_style = 0, .fill_colour = gold});
}

// A small house under the sun.
void draw_house(vl_Picture& picture)
{
    // Later shapes cover earlier ones, so the wall has to come before the door, and the door
    // before its knob.
    style(*picture.NewCircle(3900, 600, 360),
        {.fore_colour = orange, .draw_width = 2, .fill_style = 0, .fill_colour = gold});
    style(*picture.NewRectangle(900, 1500, 3300, 3300),
        {.fore_colour = brown, .draw_width = 2, .fill_style = 0, .fill_colour = tan});
    // The two roof lines meet at x 2100, the middle of the wall (900 to 3300), and overhang it by
    // 150 on both sides.
    style(*picture.NewLine(750, 1500, 2100, 450), {.fore_colour = brick, .draw_width = 4});
    style(*picture.NewLine(2100, 450, 3450, 1500), {.fore_colour = brick, .draw_width = 4});
    style(*picture.NewRectangle(1800, 2400, 2400, 3300),
        {.fore_colour = brown, .draw_width = 2, .fill_style = 0, .fill_colour = brown});
    style(*picture.NewCircle(2280, 2880, 45), {.fill_style = 0, .fill_colour = black});
    // The windows span 1050 to 1650 and 2550 to 3150, which leaves 150 to the wall's edge on one
    // side and to the door on the other.
    for (const float x : {1050.0F, 2550.0F}) {
        style(*picture.NewRectangle(x, 1800, x + 600, 2400),
            {.fore_colour = white, .draw_width = 3, .fill_style = 6, .fill_colour = navy});
    }
    // At y 3300, the bottom of wall and door, and made last so that the ground covers their lower
    // edges.
    style(*picture.NewLine(150, 3300, 4350, 3300), {.fore_colour = green, .draw_width = 3});
}

// Each sample gets a new picture, so no shape of one file reaches the next. DataSave takes the
// whole path and, apart from it, the bare file name.
void save(void (*draw)(vl_Picture&), const std::filesystem::path& file)
{
    vl_Picture picture;
    draw(picture);
    picture.DataSave(vellum::utf16_from_utf8(file.string()), vellum::utf16_from_utf8(file.filename().string()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_samples FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        // The files are written one after the other: when the second fails, the first is already
        // there.
        save(draw_sampler, folder / "sampler.vlp");
        save(draw_house, folder / "house.vlp");
    } catch (const vellum::Error& error) {
        std::cerr << "make_samples: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
