/*
 * Turns shapes into JSON text and reads such text back into plain structs. Writing goes through a
 * picture: each shape's serialized record becomes one object, with its leading word under "kind"
 * and its properties as further members. Reading walks the array once with simdjson's on-demand
 * parser and sorts members into fields by key.
 */
#include "bench/json_drawing.h"

#include <simdjson.h>

#include "vellum/document/picture.h"

namespace vellum::bench {

namespace {

// A record's property list "K(v)K(v)" becomes "K":v,"K":v.
void append_properties(std::string& out, std::string_view record)
{
    const size_t open = record.find('(');
    // Drops the leading word with its bracket and the record's last bracket: "Circle(X0(1)Y0(2))"
    // has open 6 and size 18, so the 10 characters X0(1)Y0(2) remain. Values are copied unquoted,
    // so they must be valid JSON numbers.
    std::string_view list = record.substr(open + 1, record.size() - open - 2);
    while (!list.empty()) {
        const size_t key_end = list.find('(');
        const size_t value_end = list.find(')');
        out += ",\"";
        out += list.substr(0, key_end);
        out += "\":";
        out += list.substr(key_end + 1, value_end - key_end - 1);
        list.remove_prefix(value_end + 1);
    }
}

// A word other than the three tested becomes an ellipse, without an error.
Kind kind_of(std::string_view word)
{
    return word == "Circle"      ? Kind::circle
           : word == "Line"      ? Kind::line
           : word == "Rectangle" ? Kind::rectangle
                                 : Kind::ellipse;
}

// Slot 2 holds either a radius or X2, depending on the key. An unknown key leaves the shape
// unchanged.
void store(PlainShape& shape, std::string_view key, simdjson::ondemand::value value)
{
    if (key == "X0" || key == "X1") {
        shape.geometry[0] = static_cast<float>(double(value));
    } else if (key == "Y0" || key == "Y1") {
        shape.geometry[1] = static_cast<float>(double(value));
    } else if (key == "Radius" || key == "X2") {
        shape.geometry[2] = static_cast<float>(double(value));
    } else if (key == "Y2") {
        shape.geometry[3] = static_cast<float>(double(value));
    } else if (key == "DrawWidth") {
        shape.draw_width = static_cast<int16_t>(int64_t(value));
    } else if (key == "ForeColor") {
        shape.fore_colour = static_cast<int32_t>(int64_t(value));
    } else if (key == "FillColor") {
        shape.fill_colour = static_cast<int32_t>(int64_t(value));
    } else if (key == "FillStyle") {
        shape.fill_style = static_cast<int32_t>(int64_t(value));
    } else if (key == "DrawStyle") {
        shape.draw_style = static_cast<int32_t>(int64_t(value));
    }
}

} // namespace

std::string json_text(const std::vector<PlainShape>& shapes)
{
    vl_Picture picture;
    add_shapes(picture, shapes);
    std::string out = "[";
    for (const auto& shape : picture.shapes()) {
        const std::u16string record = shape->Serialization();
        // Narrows each UTF-16 unit to one byte, which keeps the text intact only for ASCII
        // records.
        const std::string bytes(record.begin(), record.end());
        // A size of 1 means only the opening bracket is there, so the first object gets no comma.
        out += out.size() == 1 ? "{\"kind\":\"" : ",\n{\"kind\":\"";
        out += bytes.substr(0, bytes.find('('));
        out += '"';
        append_properties(out, bytes);
        out += '}';
    }
    out += "]\n";
    return out;
}

std::vector<PlainShape> json_load(const std::string& path)
{
    // The document reads from this buffer and through the parser, so both must outlive it.
    const simdjson::padded_string json = simdjson::padded_string::load(path);
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document = parser.iterate(json);
    std::vector<PlainShape> shapes;
    for (simdjson::ondemand::object object : document.get_array()) {
        PlainShape& shape = shapes.emplace_back();
        for (simdjson::ondemand::field field : object) {
            const std::string_view key = field.unescaped_key();
            if (key == "kind") {
                shape.kind = kind_of(std::string_view(field.value()));
            } else {
                store(shape, key, field.value());
            }
        }
    }
    return shapes;
}

} // namespace vellum::bench
