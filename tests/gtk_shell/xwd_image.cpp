/*
 * Turns an xwd dump into plain 0xRRGGBB pixels and writes such pixels out as a PNG. The
 * constructor reads the whole file into memory, decodes the header into an array indexed by Field,
 * and uses those values to find and convert the pixels. Its result is stored row by row in
 * pixels_, which save_png reads back through pixel().
 */
#include "tests/gtk_shell/xwd_image.h"

#include <bit>
#include <cairo.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace vellum::testing {

namespace {

// The header's fields, in their order: 32-bit, most significant byte first.
enum Field {
    header_size,
    file_version,
    pixmap_format,
    pixmap_depth,
    pixmap_width,
    pixmap_height,
    xoffset,
    byte_order,
    bitmap_unit,
    bitmap_bit_order,
    bitmap_pad,
    bits_per_pixel,
    bytes_per_line,
    visual_class,
    red_mask,
    green_mask,
    blue_mask,
    bits_per_rgb,
    colormap_entries,
    ncolors,
    // Set by hand, as the fixed header has 25 fields (100 bytes) and the last five are not named
    // here.
    field_count = 25
};

constexpr uint32_t z_pixmap = 2;
constexpr size_t colour_entry_size = 12;

uint32_t big_endian(const std::string& bytes, size_t at)
{
    if (at + 4 > bytes.size())
        throw std::runtime_error("the xwd file is cut short");
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The colour of one mask's bits, scaled to 8 bits.
uint32_t channel(uint32_t value, uint32_t mask)
{
    // A zero mask would otherwise lead to a shift by 32 and a division by zero.
    if (mask == 0)
        return 0;
    // Assumes the mask's bits are contiguous. Mask 0xF800 gives shift 11 and top 31, so a field of
    // 16 becomes 16 * 255 / 31 = 131; an 8-bit mask leaves its field unchanged.
    const int shift = std::countr_zero(mask);
    const uint32_t top = mask >> shift;
    return ((value & mask) >> shift) * 255 / top;
}

} // namespace

XwdImage::XwdImage(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty string, which big_endian then rejects at the
    // first field.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    uint32_t fields[field_count];
    for (int i = 0; i < field_count; ++i)
        fields[i] = big_endian(bytes, static_cast<size_t>(i) * 4);
    const uint32_t bits = fields[bits_per_pixel];
    if (fields[file_version] != 7 || fields[pixmap_format] != z_pixmap || (bits != 32 && bits != 24))
        throw std::runtime_error("not a 24- or 32-bit ZPixmap xwd file: " + file.string());
    width_ = static_cast<int>(fields[pixmap_width]);
    height_ = static_cast<int>(fields[pixmap_height]);
    // The pixels follow the header and the colour table. The header's own size is used because the
    // window's name follows the fixed fields: a size of 107 with 256 colours gives 107 + 3072 =
    // 3179.
    const size_t start = fields[header_size] + fields[ncolors] * colour_entry_size;
    const size_t line = fields[bytes_per_line];
    const bool least_first = fields[byte_order] == 0;
    const size_t pixel_bytes = bits / 8;
    if (start + line * height_ > bytes.size())
        throw std::runtime_error("the xwd file holds fewer pixels than it says");
    pixels_.resize(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const size_t at = start + y * line + x * pixel_bytes;
            uint32_t value = 0;
            for (size_t i = 0; i < pixel_bytes; ++i) {
                const uint32_t byte = static_cast<unsigned char>(bytes[at + i]);
                // Bytes 60 B0 F0 00 with the least significant first, or 00 F0 B0 60 with the most
                // significant first, both give 0xF0B060.
                value |= least_first ? byte << (8 * i) : byte << (8 * (pixel_bytes - 1 - i));
            }
            pixels_[static_cast<size_t>(y) * width_ + x] = channel(value, fields[red_mask]) << 16 |
                                                           channel(value, fields[green_mask]) << 8 |
                                                           channel(value, fields[blue_mask]);
        }
    }
}

void XwdImage::save_png(const std::filesystem::path& file) const
{
    // RGB24 keeps each pixel in a native 32-bit word with the top byte unused, so 0xRRGGBB values
    // can be stored as they are.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x)
            row[x] = pixel(x, y);
    }
    // Cairo must be told of pixels written behind its back, just as it had to be flushed before
    // they were touched.
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    // Destroyed before the status is checked, so that the throw does not leak the surface.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace vellum::testing
