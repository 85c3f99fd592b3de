// NextToken over any text, one byte a code unit, until the text is used
// up: every call that returns shortens the text, and the parts it gives
// are views into the text it was given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "conversions/text.h"
#include "fuzz/fuzz_check.h"
#include "tokens/error.h"
#include "tokens/error_codes.h"
#include "tokens/error_log.h"
#include "tokens/tokenizer.h"

namespace {

using vellum::fuzz::check;

bool inside(std::u16string_view part, std::u16string_view whole)
{
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::u16string text = vellum::text_from_latin1({reinterpret_cast<const char*>(data), size});
    std::u16string_view rest = text;
    while (!rest.empty()) {
        const std::u16string_view before = rest;
        std::u16string_view name;
        std::u16string_view value;
        try {
            vellum::NextToken(rest, name, value);
        } catch (const vellum::Error& error) {
            check(error.number() == vellum::errors::invalid_argument, "only a ')' before any '(' is raised");
            check(rest.data() == before.data() && rest.size() == before.size(), "a raise leaves the text alone");
            break;
        }
        check(rest.size() < before.size(), "each token shortens the text");
        check(inside(name, before) && inside(value, before) && inside(rest, before), "parts are views into the text");
        check(name.empty() || (name.front() != u' ' && name.back() != u' '), "the name is trimmed");
        check(value.empty() || (value.front() != u' ' && value.back() != u' '), "the value is trimmed");
    }
    vellum::take_error_log();
    return 0;
}
