/*
 * Converts between plain structs and record text held in one byte buffer. Loading reads the file
 * at once, takes each record's kind from the word before its bracket, and lets
 * ideal_read_properties store the numbers up to the closing bracket. Saving appends each record's
 * non-default fields to one string, then writes and syncs it. The scans look only for the next
 * bracket, so the input must be complete records, each ending in CR LF.
 */
#include "bench/ideal_records.h"

#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vellum::bench {

namespace {

// The writer leaves out fields equal to these, and the loader starts each shape from the same
// defaults, so an absent key reads back correctly.
constexpr PlainShape defaults{};

std::string whole_file(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
        throw std::runtime_error("cannot open " + path);
    }
    std::string bytes(static_cast<size_t>(status.st_size), '\0');
    const ssize_t count = ::read(descriptor, bytes.data(), bytes.size());
    ::close(descriptor);
    // A failed read returns -1 and a short one fewer bytes; both differ from the size and throw,
    // after the descriptor is closed.
    if (count != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("short read of " + path);
    }
    return bytes;
}

Kind kind_of(std::string_view word)
{
    switch (word.size()) {
    case 6:
        return Kind::circle;
    case 4:
        return Kind::line;
    case 9:
        return Kind::rectangle;
    default:
        return Kind::ellipse;
    }
}

// Which field a key names: 0 to 3 the geometry, then the shared five.
int field_of(std::string_view key)
{
    // X0 and X1 both give 0, Y0 and Y1 give 1, and a final 2 adds two, so Y2 gives 3.
    if (key.size() == 2) {
        return (key[0] == 'X' ? 0 : 1) + (key[1] == '2' ? 2 : 0);
    }
    if (key.size() == 6) {
        return 2; // Radius
    }
    // The fifth letter separates DrawWidth (4) from DrawStyle (8).
    if (key[0] == 'D') {
        return key[4] == 'W' ? 4 : 8;
    }
    // ForeColor is known by its second letter; the fifth separates FillColor (6) from FillStyle
    // (7).
    return key[1] == 'o' ? 5 : key[4] == 'C' ? 6 : 7;
}

// std::from_chars leaves the value untouched on failure, so text that is no number, or is out of
// range, gives zero.
template <typename Number>
Number parsed(const char* first, const char* last)
{
    Number value{};
    std::from_chars(first, last, value);
    return value;
}

void store(PlainShape& shape, int field, const char* first, const char* last)
{
    switch (field) {
    case 4:
        shape.draw_width = parsed<int16_t>(first, last);
        break;
    case 5:
        shape.fore_colour = parsed<int32_t>(first, last);
        break;
    case 6:
        shape.fill_colour = parsed<int32_t>(first, last);
        break;
    case 7:
        shape.fill_style = parsed<int32_t>(first, last);
        break;
    case 8:
        shape.draw_style = parsed<int32_t>(first, last);
        break;
    default:
        shape.geometry[static_cast<size_t>(field)] = parsed<float>(first, last);
        break;
    }
}

void append_single(std::string& out, float value)
{
    char buffer[32];
    char* end = nullptr;
    // The bound keeps the cast within int32_t. 120 is written as 120, while 1e7 takes the other
    // branch and becomes 1E+07.
    if (value == std::trunc(value) && std::fabs(value) < 1e7f) {
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int32_t>(value)).ptr;
    } else {
        // Seven significant digits do not bring every float back exactly; that can take nine.
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7).ptr;
        for (char* c = buffer; c != end; ++c) {
            if (*c == 'e') {
                *c = 'E';
            }
        }
    }
    out.append(buffer, end);
}

void append_integer(std::string& out, int32_t value)
{
    char buffer[16];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

template <typename Number>
void append_property(std::string& out, std::string_view key, Number value, Number default_value)
{
    if (value == default_value) {
        return;
    }
    out += key;
    out += '(';
    if constexpr (std::is_same_v<Number, float>) {
        append_single(out, value);
    } else {
        append_integer(out, value);
    }
    out += ')';
}

} // namespace

const char* ideal_read_properties(const char* p, PlainShape& shape)
{
    // A record with only default fields has its closing bracket here at once, and the shape stays
    // as it was.
    while (*p != ')') {
        const char* key_end = p;
        while (*key_end != '(') {
            ++key_end;
        }
        const char* number_end = key_end + 1;
        while (*number_end != ')') {
            ++number_end;
        }
        store(shape, field_of({p, static_cast<size_t>(key_end - p)}), key_end + 1, number_end);
        p = number_end + 1;
    }
    return p;
}

void ideal_append_record(std::string& out, const PlainShape& shape)
{
    static constexpr std::string_view opening[] = {"Circle(", "Line(", "Rectangle(", "Ellipse("};
    static constexpr std::string_view circle_keys[] = {"X0", "Y0", "Radius"};
    static constexpr std::string_view point_keys[] = {"X1", "Y1", "X2", "Y2"};
    // Indexed by the value of Kind, so the order of the words must follow the enum.
    out += opening[static_cast<size_t>(shape.kind)];
    const bool circle = shape.kind == Kind::circle;
    // A circle's fourth geometry value is not written; it reads back as the default 120.
    for (size_t i = 0; i < (circle ? 3u : 4u); ++i) {
        append_property(out, circle ? circle_keys[i] : point_keys[i], shape.geometry[i], defaults.geometry[i]);
    }
    append_property(out, "DrawWidth", shape.draw_width, defaults.draw_width);
    append_property(out, "ForeColor", shape.fore_colour, defaults.fore_colour);
    append_property(out, "FillColor", shape.fill_colour, defaults.fill_colour);
    append_property(out, "FillStyle", shape.fill_style, defaults.fill_style);
    append_property(out, "DrawStyle", shape.draw_style, defaults.draw_style);
    out += ')';
}

std::vector<PlainShape> ideal_load(const std::string& path)
{
    const std::string bytes = whole_file(path);
    std::vector<PlainShape> shapes;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // The step of 3 must land exactly on end, so the last record needs its CR LF as well.
    while (p != end) {
        const char* open = p;
        while (*open != '(') {
            ++open;
        }
        // The reference holds only until the next emplace_back, which may move the vector's
        // elements.
        PlainShape& shape = shapes.emplace_back();
        shape.kind = kind_of({p, static_cast<size_t>(open - p)});
        p = ideal_read_properties(open + 1, shape) + 3; // ")" CR LF
    }
    return shapes;
}

void ideal_save(const std::string& path, const std::vector<PlainShape>& shapes)
{
    std::string out;
    // An estimate to spare regrowth; longer output still fits because the string grows.
    out.reserve(shapes.size() * 100);
    for (const PlainShape& shape : shapes) {
        ideal_append_record(out, shape);
        out += "\r\n";
    }
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // The chain stops at the first failure, and a partial write counts as one.
    const bool written = descriptor >= 0 &&
                         ::write(descriptor, out.data(), out.size()) == static_cast<ssize_t>(out.size()) &&
                         ::fsync(descriptor) == 0;
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    if (!written) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace vellum::bench
