// vl_Picture's files: DataLoad and DataSave.

#include <cstddef>
#include <new>

#include "conversions/text.h"
#include "document/input_file.h"
#include "document/picture.h"
#include "document/replacing_file.h"
#include "tokens/error_codes.h"
#include "tokens/error_log.h"
#include "tokens/tokenizer.h"

namespace vellum {

namespace {

// The file's bytes as text, one code unit a byte, without any CR or LF:
// records may be broken across lines anywhere, whatever the line endings.
std::u16string text_without_line_breaks(std::string_view bytes)
{
    // A record is some 100 bytes long, so most blocks of 16 hold no line
    // break; those are widened by plain loops that the compiler vectorises.
    constexpr std::size_t block = 16;
    std::u16string text(bytes.size(), u'\0');
    char16_t* out = text.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = in + bytes.size();
    // Every byte is stored and only kept by the step: no branch to mispredict.
    const auto keep_all_but_line_breaks = [&](const unsigned char* last) {
        for (; in != last; ++in) {
            *out = *in;
            out += *in != '\r' && *in != '\n';
        }
    };
    while (end - in >= static_cast<std::ptrdiff_t>(block)) {
        bool has_line_break = false;
        for (std::size_t i = 0; i < block; ++i) {
            has_line_break |= in[i] == '\r' || in[i] == '\n';
        }
        if (has_line_break) {
            keep_all_but_line_breaks(in + block);
            continue;
        }
        for (std::size_t i = 0; i < block; ++i) {
            out[i] = in[i];
        }
        out += block;
        in += block;
    }
    keep_all_but_line_breaks(end);
    text.resize(static_cast<size_t>(out - text.data()));
    return text;
}

std::shared_ptr<vl_Shape> new_shape_of_kind(std::u16string_view kind)
{
    if (kind == u"Circle") {
        return std::make_shared<vl_Circle>();
    }
    if (kind == u"Line") {
        return std::make_shared<vl_Line>();
    }
    if (kind == u"Rectangle") {
        return std::make_shared<vl_Rectangle>();
    }
    if (kind == u"Ellipse") {
        return std::make_shared<vl_Ellipse>();
    }
    return nullptr;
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
        std::u16string text;
        {
            InputFile file(utf8_from_utf16(file_name));
            step = u"getting file text";
            text = text_without_line_breaks(file.read_all());
        }
        std::vector<std::shared_ptr<vl_Shape>> loaded;
        // Records as DataSave writes them take some 30 to 100 characters;
        // reserving for one in 64 spares most of the list's regrowth.
        loaded.reserve(text.size() / 64);

        step = u"processing text";
        std::u16string_view rest = text;
        while (!rest.empty()) {
            std::u16string_view kind;
            std::u16string_view properties;
            NextToken(rest, kind, properties);
            std::shared_ptr<vl_Shape> shape = new_shape_of_kind(kind);
            if (!shape) {
                AddError(u"Unknown object type '" + std::u16string(kind) + u"'");
                continue;
            }
            shape->Serialization(properties);
            shape->Canvas = canvas_;
            loaded.push_back(std::move(shape));
        }

        step = u"redrawing";
        shapes_ = std::move(loaded);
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
        // One buffer serves every record.
        std::u16string record;
        for (const auto& shape : shapes_) {
            record.clear();
            shape->append_serialization(record);
            record += u"\r\n";
            file.write(record);
        }
        file.commit();
        file_name_ = file_name;
        file_title_ = file_title;
        dirty_ = false;
    });
}

} // namespace vellum
