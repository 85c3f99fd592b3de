// vl_Picture's files: DataLoad and DataSave.

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "vellum/conversions/text.h"
#include "vellum/document/file_failure.h"
#include "vellum/document/picture.h"
#include "vellum/files/input_file.h"
#include "vellum/files/replacing_file.h"
#include "vellum/shapes/shape_records.h"
#include "vellum/tokens/error_codes.h"
#include "vellum/tokens/error_log.h"
#include "vellum/tokens/line_breaks.h"

namespace vellum {

namespace {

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

// What DataSave gathers before it hands the records to the file.
constexpr std::size_t saved_run_bytes = 1 << 16;

// Appends the records of shapes from first on, each with its line break,
// until out holds saved_run_bytes or the shapes end; returns the index of
// the next shape. Kept out of line, where nothing needs cleaning up: in
// the WebAssembly build, a call that may throw from a function that has
// cleanups or a handler goes through a JavaScript trampoline, which would
// cost each record three round trips out of the module.
[[gnu::noinline]] std::size_t append_record_run(std::string& out, const std::vector<std::shared_ptr<vl_Shape>>& shapes,
    std::size_t first)
{
    std::size_t next = first;
    for (; next < shapes.size() && out.size() < saved_run_bytes; ++next) {
        shapes[next]->append_serialization(out);
        out += "\r\n";
    }
    return next;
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
            files::InputFile file;
            throw_if_failed(file.open(utf8_from_utf16(file_name)));
            step = u"getting file text";
            throw_if_failed(file.read_all(text));
            drop_line_breaks(text);
        }
        step = u"processing text";
        ShapeBlocks blocks;
        std::vector<std::shared_ptr<vl_Shape>> loaded = shapes_of_records(text, blocks, canvas_);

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
        files::ReplacingFile file;
        throw_if_failed(file.open(utf8_from_utf16(file_name)));
        step = u"saving serializations";
        // One buffer serves every record, handed to the file a run of records at a time.
        std::string records;
        // A run ends with the record that takes it past saved_run_bytes.
        records.reserve(2 * saved_run_bytes);
        for (std::size_t next = 0; next < shapes_.size();) {
            records.clear();
            next = append_record_run(records, shapes_, next);
            file.write_bytes(records);
        }
        throw_if_failed(file.commit());
        file_name_ = file_name;
        file_title_ = file_title;
        dirty_ = false;
    });
}

} // namespace vellum
