#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "vellum/shapes/canvas.h"
#include "vellum/shapes/shape.h"
#include "vellum/shapes/shape_blocks.h"

namespace vellum {

// The shapes of a picture file's records, in order, made in blocks and
// drawing on canvas; text is the file's bytes, one code unit a byte, its
// line breaks dropped. A record of an unknown kind is left out with the
// message "Unknown object type '" kind "'", and text that is no record
// with the tokenizer's message; every other problem is the property-list
// reader's. Throws the tokenizer's invalid-argument error when the rest of
// text holds a ")" but no "(", and std::bad_alloc.
std::vector<std::shared_ptr<vl_Shape>> shapes_of_records(std::string_view text, ShapeBlocks& blocks,
    const std::shared_ptr<Canvas>& canvas);

} // namespace vellum
