// NextToken over any text, one byte a code unit, until the text is used
// up: every call that returns shortens the text, the parts it gives are
// views into the text it was given, and the tokenizer over the bytes
// themselves gives the same parts, the same messages and the same errors
// as over the same text in UTF-16.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "vellum/conversions/text.h"
#include "vellum/tokens/code_units.h"
#include "vellum/tokens/error_codes.h"
#include "vellum/tokens/error_log.h"
#include "vellum/tokens/tokenizer.h"

namespace {

using vellum::fuzz::check;

bool inside(std::u16string_view part, std::u16string_view whole)
{
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

bool same(std::string_view bytes, std::u16string_view text) { return vellum::same_units(bytes, text); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::u16string text = vellum::text_from_latin1(input);
    std::u16string_view rest = text;
    std::string_view rest_bytes = input;
    while (!rest.empty()) {
        const std::u16string_view before = rest;
        std::u16string_view name;
        std::u16string_view value;
        std::string_view name_bytes;
        std::string_view value_bytes;
        int raised = 0;
        try {
            vellum::NextToken(rest, name, value);
        } catch (const vellum::Error& error) {
            check(error.number() == vellum::errors::invalid_argument, "only a ')' before any '(' is raised");
            check(rest.data() == before.data() && rest.size() == before.size(), "a raise leaves the text alone");
            raised |= 1;
        }
        const std::u16string log = vellum::ErrorLog();
        vellum::taken_error_log();
        try {
            vellum::NextToken(rest_bytes, name_bytes, value_bytes);
        } catch (const vellum::Error&) {
            raised |= 2;
        }
        check(raised == 0 || raised == 3, "both kinds of text raise alike");
        check(vellum::ErrorLog() == log, "both kinds of text log alike");
        vellum::taken_error_log();
        if (raised != 0) {
            break;
        }
        check(same(name_bytes, name) && same(value_bytes, value) && same(rest_bytes, rest),
            "both kinds of text give the same parts");
        check(rest.size() < before.size(), "each token shortens the text");
        check(inside(name, before) && inside(value, before) && inside(rest, before), "parts are views into the text");
        check(name.empty() || (name.front() != u' ' && name.back() != u' '), "the name is trimmed");
        check(value.empty() || (value.front() != u' ' && value.back() != u' '), "the value is trimmed");
    }
    vellum::taken_error_log();
    return 0;
}
