#include "fuzz/argument_list.h"

#include <array>
#include <bit>
#include <limits>

namespace vellum::fuzz {

namespace {

// Values at the edges of the conversions: halves that round to even, the
// ends of the 16-bit, 32-bit and single ranges, and what is not a number.
constexpr std::array<double, 20> edge_numbers = {
    0.0,
    -0.0,
    0.5,
    1.5,
    2.5,
    -1.0,
    32767.5,
    -32768.5,
    65535.0,
    2147483647.5,
    -2147483648.5,
    4294967295.0,
    4294967296.0,
    3.4028234663852886e38,
    3.4028235677973366e38,
    1e39,
    1e-46,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
};

constexpr std::array<VARTYPE, 8> other_integers = {VT_I1, VT_UI1, VT_UI2, VT_UI4, VT_I8, VT_UI8, VT_INT, VT_UINT};

// Types the platform does not support, holding no pointer.
constexpr std::array<VARTYPE, 2> unsupported = {VT_CY, VT_DATE};

// A value of type with its 8 bytes of data as given.
com::Variant raw(VARTYPE type, uint64_t bits)
{
    com::Variant variant;
    VARIANT* value = variant.put();
    value->vt = type;
    value->ullVal = bits;
    return variant;
}

com::Variant object(ByteReader& input, const ArgumentRules& rules, VARTYPE type)
{
    const size_t choice = input.pick(rules.objects.size() + 1);
    IDispatch* chosen = choice == 0 ? nullptr : rules.objects[choice - 1];
    com::Variant variant(chosen);
    variant.get()->vt = type; // an IDispatch is an IUnknown, with the same reference
    return variant;
}

com::Variant text(ByteReader& input)
{
    if (input.pick(8) == 0) {
        return raw(VT_BSTR, 0); // the null BSTR, a valid empty text
    }
    return com::Variant(std::u16string_view(input.text(48)));
}

com::Variant error_value(ByteReader& input)
{
    const SCODE scode = input.pick(2) == 0 ? DISP_E_PARAMNOTFOUND : input.number<SCODE>();
    return raw(VT_ERROR, static_cast<uint32_t>(scode));
}

// A path inside the folder, picked by choice: one of a few files, one in a
// subfolder that is not there, or the folder itself.
std::u16string file_name(const testing::ScratchFolder& folder, uint8_t choice)
{
    constexpr std::array<const char*, 6> names = {"a.vlp", "b.vlp", "c.vlp", "d", "missing/e.vlp", ""};
    return folder.file_name(names[choice % names.size()]);
}

com::Variant file_argument(ByteReader& input, const ArgumentRules& rules, uint8_t kind)
{
    switch (kind % 6) {
    case 0:
        return com::Variant();
    case 1:
        return raw(VT_NULL, 0);
    case 2:
        return error_value(input);
    case 3:
        return object(input, rules, VT_DISPATCH);
    case 4:
        return object(input, rules, VT_UNKNOWN);
    default:
        return com::Variant(std::u16string_view(file_name(*rules.files, input.byte())));
    }
}

com::Variant edge_number(ByteReader& input)
{
    const double number = edge_numbers[input.pick(edge_numbers.size())];
    return input.pick(2) == 0 ? com::Variant(number) : com::Variant(static_cast<float>(number));
}

} // namespace

void ArgumentList::make(ByteReader& input, size_t count, const ArgumentRules& rules)
{
    arguments_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        arguments_.push_back(value(input, rules, true));
    }
}

com::Variant ArgumentList::value(ByteReader& input, const ArgumentRules& rules, bool may_refer)
{
    const uint8_t kind = input.byte();
    if (may_refer && (kind & 0x80) != 0) {
        return referring(input, rules);
    }
    if (rules.files != nullptr) {
        return file_argument(input, rules, kind);
    }
    switch ((kind & 0x7F) % 14) {
    case 0:
        return com::Variant();
    case 1:
        return raw(VT_NULL, 0);
    case 2:
        return com::Variant(input.number<int16_t>());
    case 3:
        return com::Variant(input.number<int32_t>());
    case 4:
        return com::Variant(std::bit_cast<float>(input.number<uint32_t>()));
    case 5:
        return com::Variant(std::bit_cast<double>(input.number<uint64_t>()));
    case 6:
        return raw(VT_BOOL, input.number<uint16_t>()); // any 16 bits, not only -1 and 0
    case 7:
        return text(input);
    case 8:
        return object(input, rules, VT_DISPATCH);
    case 9:
        return error_value(input);
    case 10:
        return raw(other_integers[input.pick(other_integers.size())], input.number<uint64_t>());
    case 11:
        return object(input, rules, VT_UNKNOWN);
    case 12:
        return raw(unsupported[input.pick(unsupported.size())], input.number<uint64_t>());
    default:
        return edge_number(input);
    }
}

// VT_BYREF | VT_VARIANT to a value of the list's, or VT_BYREF of the
// value's own type to its data.
com::Variant ArgumentList::referring(ByteReader& input, const ArgumentRules& rules)
{
    const bool whole = input.pick(2) == 0;
    com::Variant& target = referenced_.emplace_back(value(input, rules, false));
    com::Variant reference;
    VARIANT* held = reference.put();
    held->vt = VT_BYREF | (whole ? VT_VARIANT : target.type());
    held->byref = whole ? static_cast<void*>(target.get()) : static_cast<void*>(&target.get()->llVal);
    return reference;
}

} // namespace vellum::fuzz
