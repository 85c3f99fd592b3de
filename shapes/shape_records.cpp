#include "vellum/shapes/shape_records.h"

#include <string>

#include "vellum/shapes/circle.h"
#include "vellum/shapes/ellipse.h"
#include "vellum/shapes/line.h"
#include "vellum/shapes/rectangle.h"
#include "vellum/tokens/code_units.h"
#include "vellum/tokens/error_log.h"
#include "vellum/tokens/next_token.h"

namespace vellum {

namespace {

// A new shape of the kind whose word is kind, or null when no kind's is.
// The length rules out most kinds before a unit is compared.
template <typename... Kinds>
std::shared_ptr<vl_Shape> new_shape_of_kind(ShapeBlocks& blocks, std::string_view kind)
{
    std::shared_ptr<vl_Shape> shape;
    const auto made_if_named = [&]<typename Kind>() {
        if (kind.size() == Kind::kind_word().size() && same_units(kind, Kind::kind_word())) {
            shape = blocks.made<Kind>();
            return true;
        }
        return false;
    };
    (made_if_named.template operator()<Kinds>() || ...);
    return shape;
}

void log_unknown_kind(std::string_view kind)
{
    std::u16string message = u"Unknown object type '";
    append_units(message, kind);
    message += u"'";
    AddError(message);
}

} // namespace

std::vector<std::shared_ptr<vl_Shape>> shapes_of_records(std::string_view text, ShapeBlocks& blocks,
    const std::shared_ptr<Canvas>& canvas)
{
    std::vector<std::shared_ptr<vl_Shape>> shapes;
    // Records as DataSave writes them take some 30 to 100 characters;
    // reserving for one in 64 spares most of the list's regrowth.
    shapes.reserve(text.size() / 64);
    std::string_view rest = text;
    while (!rest.empty()) {
        // A record of a known kind is read as its end is found, in one
        // pass over its bytes.
        const std::size_t open = token_scan::first_opening(rest);
        if (open != rest.npos) {
            if (std::shared_ptr<vl_Shape> shape = new_shape_of_kind<vl_Circle, vl_Line, vl_Rectangle, vl_Ellipse>(
                    blocks, trimmed(rest.substr(0, open)))) {
                const std::size_t close = shape->read_new_record(rest, open + 1);
                if (close != rest.npos) [[likely]] {
                    shape->Canvas = canvas;
                    shapes.push_back(std::move(shape));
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
    return shapes;
}

} // namespace vellum
