#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "format/record.h"
#include "shapes/canvas.h"
#include "shapes/selectable.h"

namespace vellum {

// What every shape offers, and the pen and fill attributes they share.
// The attributes are plain fields: a write stores the value unchanged.
class vl_Shape : public Selectable {
public:
    // The surface this shape draws on; the shape holds its own counted
    // reference, shared with the picture and the host.
    std::shared_ptr<vellum::Canvas> Canvas;
    int16_t DrawWidth;
    int32_t ForeColor;
    int32_t FillColor;
    int32_t FillStyle;
    int32_t DrawStyle;
    // Any nonzero value draws highlighted; the picture writes -1 and 0.
    int16_t Selected;

    // The pen colour of a selected shape.
    static constexpr int32_t highlight_colour = 0xFFFF;

    vl_Shape(const vl_Shape&) = delete;
    vl_Shape& operator=(const vl_Shape&) = delete;

    // Writes the attributes onto Canvas, then makes the kind's drawing
    // call. Throws when there is no canvas or the canvas fails; what was
    // written before stays written.
    virtual void Draw() = 0;
    // Whether the point hits the shape; may throw the overflow error.
    virtual bool IsAt(float X, float Y) const = 0;

    // The shape's record: kind "(" properties that differ from defaults ")".
    std::u16string Serialization() const;
    // Resets every attribute but Canvas to its default, then sets those
    // that the property list names. Problems go to the error log.
    void Serialization(std::u16string_view new_serialization);
    // The record appended to out, as Serialization gives it.
    void append_serialization(std::u16string& out) const;

    void set_selected(bool selected) override { Selected = selected ? -1 : 0; }

protected:
    vl_Shape() = default;
    ~vl_Shape() override = default;

    // Every field but Canvas back to its default; each kind's constructor
    // calls it first.
    void SetDefaults();

    // The drawing prologue: pen colour (or the highlight), fill style, fill
    // colour, pen width and pen style, in that order. Returns the canvas,
    // held for the rest of the drawing.
    std::shared_ptr<vellum::Canvas> write_drawing_style() const;

    // Appends the shared attributes' properties after a kind's geometry.
    void add_shared_properties(PropertyTable& table);
    // The table of a shape given by two points, X1 to Y2, which default to
    // (0, 0) and (120, 120), followed by the shared attributes.
    PropertyTable two_point_properties(float& X1, float& Y1, float& X2, float& Y2);

private:
    // Every field of the table and Selected to their defaults.
    void reset_to_defaults(const PropertyTable& table);

    // The kind's word in records and messages.
    virtual std::u16string_view kind() const = 0;
    // The kind's fields in record order, with their defaults.
    virtual PropertyTable properties() = 0;
};

} // namespace vellum
