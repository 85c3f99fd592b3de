/*
 * Fills a temporary picture from the shapes and saves it, once path is initialised.
 */
#include "bench/saved_picture.h"

#include "vellum/conversions/text.h"

namespace vellum::bench {

SavedPicture::SavedPicture(int count) : shapes(mixed_shapes(count))
{
    vl_Picture picture;
    add_shapes(picture, shapes);
    picture.DataSave(utf16_from_utf8(path), u"");
}

} // namespace vellum::bench
