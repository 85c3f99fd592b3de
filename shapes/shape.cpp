/*
 * Reads and writes a shape's record through the Format that its kind's format() returns, and
 * prepares the canvas for a drawing. The public members pick the text or byte form and hand over
 * to the shared readers and writers of the record format.
 */
#include "vellum/shapes/shape.h"

#include "vellum/shapes/shape_format.h"
#include "vellum/tokens/error_codes.h"

namespace vellum {

std::u16string vl_Shape::Serialization() const
{
    std::u16string record;
    append_serialization(record);
    return record;
}

template <typename Unit>
void vl_Shape::read_properties(std::basic_string_view<Unit> list)
{
    const Format& own = format();
    read_property_list(own.kind, *this, own.properties, list);
}

void vl_Shape::append_serialization(std::u16string& out) const
{
    const Format& own = format();
    own.append_text(out, own.kind, *this);
}

void vl_Shape::append_serialization(std::string& out) const
{
    const Format& own = format();
    own.append_bytes(out, own.kind, *this);
}

void vl_Shape::Serialization(std::u16string_view new_serialization)
{
    SetDefaults();
    read_properties(new_serialization);
}

void vl_Shape::Serialization(std::string_view new_serialization)
{
    SetDefaults();
    read_properties(new_serialization);
}

std::size_t vl_Shape::read_new_record(std::string_view text, std::size_t from)
{
    const Format& own = format();
    return read_open_property_list(own.kind, *this, own.properties, text, from);
}

void vl_Shape::SetDefaults() { SetDefaults(format()); }

std::shared_ptr<vellum::Canvas> vl_Shape::write_drawing_style() const
{
    // The local copy holds its own reference, so the canvas outlives the calls below even if one
    // of them replaces this shape's Canvas.
    std::shared_ptr<vellum::Canvas> canvas = Canvas;
    if (!canvas) {
        throw errors::no_canvas_error();
    }
    // The highlight goes to the pen only; ForeColor itself stays as it was, so deselecting
    // restores the old colour.
    canvas->ForeColor(Selected != 0 ? highlight_colour : ForeColor);
    canvas->FillStyle(FillStyle);
    canvas->FillColor(FillColor);
    canvas->DrawWidth(DrawWidth);
    canvas->DrawStyle(DrawStyle);
    return canvas;
}

} // namespace vellum
