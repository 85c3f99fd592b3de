// vl_Picture's files: DataLoad and DataSave.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "conversions/text.h"
#include "document/input_file.h"
#include "document/picture.h"
#include "document/replacing_file.h"
#include "tokens/code_units.h"
#include "tokens/error_codes.h"
#include "tokens/error_log.h"
#include "tokens/next_token.h"

namespace vellum {

namespace {

// Whether any of the eight bytes of word is a CR or an LF: the test for a
// zero byte, on the word with each kind of line break cancelled.
constexpr bool has_line_break(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t high_bits = 0x8080808080808080;
    const auto has_zero_byte = [&](std::uint64_t bytes) { return ((bytes - ones) & ~bytes & high_bits) != 0; };
    return has_zero_byte(word ^ (ones * '\r')) || has_zero_byte(word ^ (ones * '\n'));
}

// Drops every CR and LF from the file's bytes, where they lie: records may
// be broken across lines anywhere, whatever the line endings.
void drop_line_breaks(std::string& bytes)
{
    // A record is some 100 bytes long, so most words of eight bytes hold
    // no line break; those are moved whole, and the rest byte by byte.
    constexpr std::size_t word_size = sizeof(std::uint64_t);
    char* out = bytes.data();
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    // Every byte is stored and only kept by the step: no branch to mispredict.
    const auto keep_all_but_line_breaks = [&](const char* last) {
        for (; in != last; ++in) {
            *out = *in;
            out += *in != '\r' && *in != '\n';
        }
    };
    while (end - in >= static_cast<std::ptrdiff_t>(word_size)) {
        std::uint64_t word = 0;
        std::memcpy(&word, in, word_size);
        if (has_line_break(word)) {
            keep_all_but_line_breaks(in + word_size);
            continue;
        }
        // Behind the bytes read, or on them before the first line break.
        std::memcpy(out, &word, word_size);
        out += word_size;
        in += word_size;
    }
    keep_all_but_line_breaks(end);
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

std::shared_ptr<vl_Shape> new_shape_of_kind(ShapeBlocks& blocks, std::string_view kind)
{
    if (kind == "Circle") {
        return blocks.made<vl_Circle>();
    }
    if (kind == "Line") {
        return blocks.made<vl_Line>();
    }
    if (kind == "Rectangle") {
        return blocks.made<vl_Rectangle>();
    }
    if (kind == "Ellipse") {
        return blocks.made<vl_Ellipse>();
    }
    return nullptr;
}

void log_unknown_kind(std::string_view kind)
{
    std::u16string message = u"Unknown object type '";
    append_units(message, kind);
    message += u"'";
    AddError(message);
}

std::u16string opening_step(std::u16string_view file_name)
{
    return u"opening file '" + std::u16string(file_name) + u"'";
}

// Reports a failure of a file operation: its message goes to the log, and
// the whole log, never empty now, is raised.
void raise_failure(std::u16string_view step, std::u16string_view description, std::u16string_view source)
{
    AddError(u"Error " + std::u16string(step) + u"\r\n" + std::u16string(description));
    RaiseErrors(source);
}

// Runs body with every failure reported as raise_failure does.
template <typename Body>
void reporting_failures(std::u16string_view source, std::u16string& step, Body body)
{
    try {
        body();
    } catch (const Error& error) {
        raise_failure(step, error.description(), source);
    } catch (const std::bad_alloc&) {
        raise_failure(step, errors::out_of_memory_error().description(), source);
    }
}

} // namespace

void vl_Picture::DataLoad(std::u16string_view file_name, std::u16string_view file_title)
{
    std::u16string step = opening_step(file_name);
    reporting_failures(u"vl_Picture.DataLoad", step, [&] {
        // The file's own bytes are the text, one code unit a byte: records,
        // kinds and property lists are views into them.
        std::string text;
        {
            InputFile file(utf8_from_utf16(file_name));
            step = u"getting file text";
            text = file.read_all();
            drop_line_breaks(text);
        }
        ShapeBlocks blocks;
        std::vector<std::shared_ptr<vl_Shape>> loaded;
        // Records as DataSave writes them take some 30 to 100 characters;
        // reserving for one in 64 spares most of the list's regrowth.
        loaded.reserve(text.size() / 64);

        step = u"processing text";
        std::string_view rest = text;
        while (!rest.empty()) {
            std::string_view kind;
            std::string_view properties;
            next_token(rest, kind, properties);
            std::shared_ptr<vl_Shape> shape = new_shape_of_kind(blocks, kind);
            if (!shape) {
                log_unknown_kind(kind);
                continue;
            }
            // Read while the record's bytes are still in the cache.
            shape->read_into_new_shape(properties);
            shape->Canvas = canvas_;
            loaded.push_back(std::move(shape));
        }

        step = u"redrawing";
        shapes_ = std::move(loaded);
        blocks_ = std::move(blocks);
        file_name_ = file_name;
        file_title_ = file_title;
    });
}

void vl_Picture::DataSave(std::u16string_view file_name, std::u16string_view file_title)
{
    std::u16string step = opening_step(file_name);
    reporting_failures(u"vl_Picture.DataSave", step, [&] {
        ReplacingFile file(utf8_from_utf16(file_name));
        step = u"saving serializations";
        // One buffer serves every record, written as the file's bytes.
        std::string record;
        for (const auto& shape : shapes_) {
            record.clear();
            shape->append_serialization(record);
            record += "\r\n";
            file.write_bytes(record);
        }
        file.commit();
        file_name_ = file_name;
        file_title_ = file_title;
        dirty_ = false;
    });
}

} // namespace vellum
