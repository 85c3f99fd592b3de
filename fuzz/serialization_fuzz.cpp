// Writing any property list into a shape of each kind (the first byte
// picks it: "0" a circle, "1" a line, "2" a rectangle, "3" an ellipse):
// the list as bytes, as a picture file gives it, sets the same fields and
// logs the same messages as the list in UTF-16; whatever it sets, the
// shape's record read back and written into a new shape of the kind logs
// nothing and reads the same.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "vellum/conversions/text.h"
#include "vellum/shapes/circle.h"
#include "vellum/shapes/ellipse.h"
#include "vellum/shapes/line.h"
#include "vellum/shapes/rectangle.h"
#include "vellum/tokens/error_log.h"

namespace {

using vellum::fuzz::check;

std::shared_ptr<vellum::vl_Shape> new_shape(uint8_t choice)
{
    switch (choice % 4) {
    case 0:
        return std::make_shared<vellum::vl_Circle>();
    case 1:
        return std::make_shared<vellum::vl_Line>();
    case 2:
        return std::make_shared<vellum::vl_Rectangle>();
    default:
        return std::make_shared<vellum::vl_Ellipse>();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::u16string list = vellum::text_from_latin1(bytes);
    auto shape = new_shape(data[0]);
    shape->Serialization(list);
    const std::u16string record = shape->Serialization();
    const std::u16string log = vellum::ErrorLog();
    vellum::taken_error_log();

    auto from_bytes = new_shape(data[0]);
    from_bytes->Serialization(bytes);
    check(from_bytes->Serialization() == record, "bytes set the same fields as UTF-16");
    check(vellum::ErrorLog() == log, "bytes log the same messages as UTF-16");
    vellum::taken_error_log();

    const size_t open = record.find(u'(');
    check(open != std::u16string::npos && record.back() == u')', "a record is kind ( list )");
    auto copy = new_shape(data[0]);
    copy->Serialization(std::u16string_view(record).substr(open + 1, record.size() - open - 2));
    check(vellum::ErrorLog().empty(), "a record's own list reads without messages");
    check(copy->Serialization() == record, "a record read back reads the same");
    return 0;
}
