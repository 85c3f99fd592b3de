#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vellum/conversions/api.h"
#include "vellum/shapes/canvas.h"
#include "vellum/shapes/selectable.h"

namespace vellum {

// What every shape offers, and the pen and fill attributes they share.
// The attributes are plain fields: a write stores the value unchanged.
//
// The kinds are told apart in three ways, each where it pays: the virtual
// members (Draw, IsAt, format) for every call on one shape; hit_test()'s
// tag, switched on by hits (shapes/hit_by_kind.h), for ObjectAt's scan over
// every shape, where the virtual call kept each test out of line; and a
// Format's reset, a function made at compile time that each kind's
// constructor names directly, as a constructor cannot make the virtual
// call. A file's records name their kind by its word (kind_word), which
// shapes/shape_records.cpp matches to make the shape.
class VELLUM_API vl_Shape : public Selectable {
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
    // The same from a property list of bytes, one a code unit, as a
    // picture file holds it: the same fields and the same messages.
    void Serialization(std::string_view new_serialization);
    // Serialization of bytes without its reset, for a shape just made, whose
    // fields are at their defaults already (resetting them again would cost
    // as much as a field), of the record in text whose "(" comes just
    // before from: the list is read up to the ")" that closes the record,
    // whose position it returns, so that a load reads a file in one pass.
    // npos, with nothing logged, when the record has no such ")".
    std::size_t read_new_record(std::string_view text, std::size_t from);
    // The record appended to out, as Serialization gives it; as bytes, one
    // a code unit, for a picture file.
    void append_serialization(std::u16string& out) const;
    void append_serialization(std::string& out) const;

    void set_selected(bool selected) override { Selected = selected ? -1 : 0; }

    // Which IsAt a shape has, so that a scan over many shapes can make the
    // same test without a virtual call (shapes/hit_by_kind.h).
    enum class HitTest : uint8_t { circle, box, line };
    HitTest hit_test() const { return hit_test_; }

protected:
    explicit vl_Shape(HitTest hit_test) : hit_test_(hit_test) {}
    ~vl_Shape() override = default;

    // Every field but Canvas back to its default.
    void SetDefaults();

    // The drawing prologue: pen colour (or the highlight), fill style, fill
    // colour, pen width and pen style, in that order. Returns the canvas,
    // held for the rest of the drawing.
    std::shared_ptr<vellum::Canvas> write_drawing_style() const;

    // What a kind's records hold: its word and its fields in record order,
    // with their defaults. Each kind keeps one, made at compile time; the
    // record reader's tables and the helpers below that make them are in
    // shapes/shape_format.h, which only the kinds' sources include.
    struct Format;

    // SetDefaults by the kind's own format, named by its constructor, which
    // so makes no virtual call for every shape a load creates.
    inline void SetDefaults(const Format& own);

    // The format of a kind whose table is properties.
    template <const auto& properties>
    static constexpr Format format_of(std::u16string_view kind);
    // A single-precision field of a kind, as the shared tables name it.
    template <typename Kind>
    static constexpr auto single_property(std::u16string_view key, float Kind::*field, float default_value);
    // A kind's geometry followed by the shared attributes' properties.
    template <typename... Geometry>
    static constexpr auto with_shared_properties(Geometry... geometry);
    // The table of a shape given by two points, X1 to Y2, which default to
    // (0, 0) and (120, 120), followed by the shared attributes.
    template <typename Kind>
    static constexpr auto two_point_properties(float Kind::*X1, float Kind::*Y1, float Kind::*X2, float Kind::*Y2);

private:
    HitTest hit_test_;

public:
    // Where a layer that wraps shapes in objects of its own (the automation
    // server) notes the one object now wrapping this shape, so that it
    // finds it again without a search; the core never reads it. Null at
    // first. (Declared here, after hit_test_, so that it takes no more room
    // than it needs.)
    void* wrapper = nullptr;

private:
    virtual const Format& format() const = 0;

    // Both kinds of text, char16_t and char, written and read by the same code.
    template <typename Unit>
    void read_properties(std::basic_string_view<Unit> list);
};

} // namespace vellum
