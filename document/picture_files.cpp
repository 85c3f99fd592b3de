// vl_Picture's files: DataLoad and DataSave.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "conversions/text.h"
#include "document/file_failure.h"
#include "document/picture.h"
#include "files/input_file.h"
#include "files/replacing_file.h"
#include "tokens/code_units.h"
#include "tokens/error_codes.h"
#include "tokens/error_log.h"
#include "tokens/next_token.h"

namespace vellum {

namespace {

// A block of a file's bytes, and where its first line break (CR or LF) is.
#if VELLUM_TOKENIZER_SSE2
struct Bytes {
    static constexpr std::size_t size = 16;
    __m128i units;

    static Bytes loaded(const char* in) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(in))}; }
    void store(char* out) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), units); }
    // One bit a line break, from the first byte on.
    unsigned line_breaks() const
    {
        const __m128i returns = _mm_cmpeq_epi8(units, _mm_set1_epi8('\r'));
        const __m128i feeds = _mm_cmpeq_epi8(units, _mm_set1_epi8('\n'));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(returns, feeds)));
    }
    static std::size_t first(unsigned breaks) { return static_cast<std::size_t>(std::countr_zero(breaks)); }
};
#else
struct Bytes {
    static constexpr std::size_t size = sizeof(std::uint64_t);
    std::uint64_t units;

    static Bytes loaded(const char* in)
    {
        Bytes block{};
        std::memcpy(&block.units, in, size);
        return block;
    }
    void store(char* out) const { std::memcpy(out, &units, size); }
    // The high bit of each byte that is a line break: of each zero byte of
    // the word with each kind cancelled, exactly, without a borrow between
    // bytes.
    std::uint64_t line_breaks() const
    {
        constexpr std::uint64_t low_bits = 0x7F7F7F7F7F7F7F7F;
        constexpr std::uint64_t ones = 0x0101010101010101;
        const auto zero_bytes = [](std::uint64_t bytes) {
            return ~(((bytes & low_bits) + low_bits) | bytes | low_bits);
        };
        return zero_bytes(units ^ (ones * '\r')) | zero_bytes(units ^ (ones * '\n'));
    }
    static std::size_t first(std::uint64_t breaks)
    {
        const int bit =
            std::endian::native == std::endian::little ? std::countr_zero(breaks) : std::countl_zero(breaks);
        return static_cast<std::size_t>(bit) / 8;
    }
};
#endif

// Drops every CR and LF from the file's bytes, where they lie: records may
// be broken across lines anywhere, whatever the line endings.
void drop_line_breaks(std::string& bytes)
{
    constexpr auto block_size = static_cast<std::ptrdiff_t>(Bytes::size);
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
    // A record is some 100 bytes long, so most blocks hold no line break
    // and the rest one or two. A block is stored whole at out: what follows
    // its first line break there is either the block's own bytes, read
    // already, or bytes before in, which only later blocks write again.
    while (end - in >= block_size) {
        const Bytes block = Bytes::loaded(in);
        const auto breaks = block.line_breaks();
        if (breaks == 0) {
            block.store(out);
            out += block_size;
            in += block_size;
        } else if (in - out >= block_size) {
            const std::size_t kept = Bytes::first(breaks);
            block.store(out);
            out += kept;
            in += kept + 1;
        } else {
            // Only near the start, before a block's worth of line breaks
            // has been dropped: a whole block would overwrite bytes not yet
            // read.
            keep_all_but_line_breaks(in + block_size);
        }
    }
    keep_all_but_line_breaks(end);
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

std::shared_ptr<vl_Shape> new_shape_of_kind(ShapeBlocks& blocks, std::string_view kind)
{
    // The kinds' words differ in length, so the length picks the one word
    // to compare.
    switch (kind.size()) {
    case 6:
        return kind == "Circle" ? blocks.made<vl_Circle>() : nullptr;
    case 4:
        return kind == "Line" ? blocks.made<vl_Line>() : nullptr;
    case 9:
        return kind == "Rectangle" ? blocks.made<vl_Rectangle>() : nullptr;
    case 7:
        return kind == "Ellipse" ? blocks.made<vl_Ellipse>() : nullptr;
    default:
        return nullptr;
    }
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
            files::InputFile file;
            throw_if_failed(file.open(utf8_from_utf16(file_name)));
            step = u"getting file text";
            throw_if_failed(file.read_all(text));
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
            // A record of a known kind is read as its end is found, in one
            // pass over its bytes.
            const std::size_t open = token_scan::first_opening(rest);
            if (open != rest.npos) {
                if (std::shared_ptr<vl_Shape> shape = new_shape_of_kind(blocks, trimmed(rest.substr(0, open)))) {
                    const std::size_t close = shape->read_new_record(rest, open + 1);
                    if (close != rest.npos) [[likely]] {
                        shape->Canvas = canvas_;
                        loaded.push_back(std::move(shape));
                        rest = trimmed(rest.substr(close + 1));
                        continue;
                    }
                }
            }
            // Anything else the tokenizer takes apart and reports: an
            // unknown kind, a record without its ")" (which then has no
            // kind) or text without a "(".
            std::string_view kind;
            std::string_view properties;
            next_token(rest, kind, properties);
            log_unknown_kind(kind);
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
        files::ReplacingFile file;
        throw_if_failed(file.open(utf8_from_utf16(file_name)));
        step = u"saving serializations";
        // One buffer serves every record, written as the file's bytes.
        std::string record;
        for (const auto& shape : shapes_) {
            record.clear();
            shape->append_serialization(record);
            record += "\r\n";
            file.write_bytes(record);
        }
        throw_if_failed(file.commit());
        file_name_ = file_name;
        file_title_ = file_title;
        dirty_ = false;
    });
}

} // namespace vellum
