#include "shapes/shape.h"

#include <variant>

#include "tokens/error_codes.h"

namespace vellum {

std::u16string vl_Shape::Serialization() const
{
    std::u16string record;
    append_serialization(record);
    return record;
}

void vl_Shape::append_serialization(std::u16string& out) const
{
    // The table points at the fields so that the reader can write them;
    // the writer only reads through it.
    append_record(out, kind(), const_cast<vl_Shape*>(this)->properties().view());
}

void vl_Shape::Serialization(std::u16string_view new_serialization)
{
    // One table serves the reset and the reader.
    const PropertyTable table = properties();
    reset_to_defaults(table);
    read_property_list(kind(), table.view(), new_serialization);
}

void vl_Shape::SetDefaults() { reset_to_defaults(properties()); }

void vl_Shape::reset_to_defaults(const PropertyTable& table)
{
    for (const Property& property : table.view()) {
        std::visit([](const auto& field) { *field.field = field.default_value; }, property.field);
    }
    Selected = 0;
}

std::shared_ptr<vellum::Canvas> vl_Shape::write_drawing_style() const
{
    std::shared_ptr<vellum::Canvas> canvas = Canvas;
    if (!canvas) {
        throw errors::no_canvas_error();
    }
    canvas->ForeColor(Selected != 0 ? highlight_colour : ForeColor);
    canvas->FillStyle(FillStyle);
    canvas->FillColor(FillColor);
    canvas->DrawWidth(DrawWidth);
    canvas->DrawStyle(DrawStyle);
    return canvas;
}

void vl_Shape::add_shared_properties(PropertyTable& table)
{
    const Property shared[] = {
        {u"DrawWidth", Int16Field{&DrawWidth, 1}},
        {u"ForeColor", Int32Field{&ForeColor, 0}},
        {u"FillColor", Int32Field{&FillColor, 0}},
        {u"FillStyle", Int32Field{&FillStyle, 1, true}},
        {u"DrawStyle", Int32Field{&DrawStyle, 0, true}},
    };
    for (const Property& property : shared) {
        table.items[table.count++] = property;
    }
}

PropertyTable vl_Shape::two_point_properties(float& X1, float& Y1, float& X2, float& Y2)
{
    PropertyTable table{{{
        {u"X1", SingleField{&X1, 0}},
        {u"Y1", SingleField{&Y1, 0}},
        {u"X2", SingleField{&X2, 120}},
        {u"Y2", SingleField{&Y2, 120}},
    }}, 4};
    add_shared_properties(table);
    return table;
}

} // namespace vellum
