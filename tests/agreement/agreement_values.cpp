/*
 * Builds VARIANTs from short descriptions, converts them and writes each conversion as one line of
 * text. change_type runs the whole path: made builds the source, VariantChangeTypeEx converts it,
 * result_text and value_text write the outcome, and a CountedObject, when one takes part, adds the
 * references and calls left behind. The lines of two runs are compared as text, so a value is
 * written in a form that keeps apart what a looser text would merge, and nothing that changes from
 * run to run, such as an address, is written.
 */
#include "tests/agreement/agreement_values.h"

#include <algorithm>
#include <cstring>

namespace vellum::agreement {

// ---- Writing values ----------------------------------------------------

std::string hex(uint64_t value, int digits)
{
    // digits is a least width, filled with zeros: 0x1F with 8 digits gives 0x0000001F, and a
    // longer value is not cut. The longest 64-bit value takes 2 + 16 characters and the NUL, 19 of
    // the 24.
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

std::string result_text(HRESULT result)
{
    struct Named {
        HRESULT result;
        const char* name;
    };
    static const Named names[] = {
        {S_OK, "S_OK"},
        {S_FALSE, "S_FALSE"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_NOINTERFACE, "E_NOINTERFACE"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {E_POINTER, "E_POINTER"},
        {DISP_E_UNKNOWNINTERFACE, "DISP_E_UNKNOWNINTERFACE"},
        {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
        {DISP_E_PARAMNOTFOUND, "DISP_E_PARAMNOTFOUND"},
        {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH"},
        {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME"},
        {DISP_E_NONAMEDARGS, "DISP_E_NONAMEDARGS"},
        {DISP_E_BADVARTYPE, "DISP_E_BADVARTYPE"},
        {DISP_E_EXCEPTION, "DISP_E_EXCEPTION"},
        {DISP_E_OVERFLOW, "DISP_E_OVERFLOW"},
        {DISP_E_BADINDEX, "DISP_E_BADINDEX"},
        {DISP_E_PARAMNOTOPTIONAL, "DISP_E_PARAMNOTOPTIONAL"},
        {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT"},
        {DISP_E_NOTACOLLECTION, "DISP_E_NOTACOLLECTION"},
    };
    // A linear search by value; a code that is not in the table falls through to its number below.
    for (const Named& named : names) {
        if (named.result == result) {
            return named.name;
        }
    }
    // A failure code is negative as an HRESULT. Without the cast to 32 bits it would be
    // sign-extended on the way to uint64_t, and 0x80004005 would be written as 0xFFFFFFFF80004005.
    return hex(static_cast<uint32_t>(result), 8);
}

std::string type_name(VARTYPE type)
{
    // Indexed by the VARTYPE number itself, so the order is fixed: VT_EMPTY is 0 and VT_UINT is
    // 23. The number 15 has no type, and its entry only keeps VT_I1 at 16 and those after it in
    // place.
    static const char* const names[] = {"EMPTY", "NULL", "I2", "I4", "R4", "R8", "CY", "DATE", "BSTR", "DISPATCH",
        "ERROR", "BOOL", "VARIANT", "UNKNOWN", "DECIMAL", "vt15", "I1", "UI1", "UI2", "UI4", "I8", "UI8", "INT",
        "UINT"};
    std::string prefix = (type & VT_BYREF) != 0 ? "BYREF " : "";
    prefix += (type & VT_ARRAY) != 0 ? "ARRAY " : "";
    // The flags must go before the table is used: VT_BYREF | VT_BSTR is 0x4008, which leaves 8,
    // BSTR. A base past the table's end is written by number, 36 as "vt36".
    const VARTYPE base = type & ~(VT_BYREF | VT_ARRAY);
    return prefix + (base < std::size(names) ? names[base] : "vt" + std::to_string(base));
}

// Each code unit as it is when printable ASCII, else as \uXXXX, so that
// NULs and signs of other scripts show.
std::string quoted(const OLECHAR* text, UINT length)
{
    std::string quoted = "\"";
    for (UINT i = 0; i < length; ++i) {
        const unsigned unit = static_cast<unsigned>(text[i]);
        if (unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\\') {
            quoted += static_cast<char>(unit);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", unit);
            quoted += escape;
        }
    }
    return quoted + "\"";
}

// SysStringLen gives 0 for a null BSTR, so without the test a null and an empty string would both
// be written as "".
std::string bstr_text(BSTR text) { return text == nullptr ? "null" : quoted(text, SysStringLen(text)); }

// What a VT_BYREF points at, as a value of its own.
std::string referenced_text(const VARIANT& value)
{
    if (value.byref == nullptr) {
        return "-> null";
    }
    const VARTYPE base = value.vt & ~VT_BYREF;
    // Read in place, since a whole VARIANT does not fit the eight bytes copied below. value_text
    // follows any further reference that the inner value holds.
    if (base == VT_VARIANT) {
        return "-> " + value_text(*value.pvarVal);
    }
    VARIANT target;
    std::memset(&target, 0, sizeof target);
    if (base == VT_DECIMAL) {
        target.decVal = *value.pdecVal;
    } else {
        // The size of what the pointer leads to, so that no more is read than is there. The
        // closing 4 serves I4, UI4, INT, UINT, R4 and ERROR.
        const size_t size = base == VT_I1 || base == VT_UI1                                                        ? 1
                            : base == VT_I2 || base == VT_UI2 || base == VT_BOOL                                   ? 2
                            : base == VT_I8 || base == VT_UI8 || base == VT_R8 || base == VT_CY || base == VT_DATE ? 8
                            : base == VT_BSTR || base == VT_DISPATCH || base == VT_UNKNOWN ? sizeof(void*)
                                                                                           : 4;
        // The union's members start at one address, so bytes copied through llVal are read back
        // correctly through the member that belongs to base.
        std::memcpy(&target.llVal, value.byref, size);
    }
    // Set only after the copy, because a DECIMAL covers the whole VARIANT and assigning decVal
    // overwrites vt. target merely borrows a string or object from the reference, so it must not
    // be cleared.
    target.vt = base;
    return "-> " + value_text(target);
}

// The 96-bit magnitude in decimal digits, by long division of its three words.
std::string decimal_digits(const DECIMAL& value)
{
    // Highest word first, as in long division on paper. Each pass of the outer loop divides the
    // whole number by ten and yields its last digit: 2^32, {0, 1, 0}, gives the digit 6 and leaves
    // {0, 0, 429496729}.
    uint32_t words[3] = {value.Hi32, value.Mid32, value.Lo32};
    std::string digits;
    while (words[0] != 0 || words[1] != 0 || words[2] != 0) {
        uint64_t remainder = 0;
        for (uint32_t& word : words) {
            // The remainder is at most 9, so part is below 10 * 2^32 and its tenth fits back into
            // 32 bits.
            const uint64_t part = (remainder << 32) | word;
            word = static_cast<uint32_t>(part / 10);
            remainder = part % 10;
        }
        digits.push_back(static_cast<char>('0' + remainder));
    }
    std::reverse(digits.begin(), digits.end());
    // The digits came lowest first, hence the reversal. Zero never enters the loop and needs its
    // own text.
    return digits.empty() ? "0" : digits;
}

std::string value_text(const VARIANT& value)
{
    const std::string type = type_name(value.vt);
    // References are taken out first, because the switch compares the whole vt and its cases name
    // only plain types.
    if ((value.vt & VT_BYREF) != 0) {
        return type + " " + referenced_text(value);
    }
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return type;
    case VT_I1:
        // Plain char is unsigned on some platforms; the cast to signed char makes the byte 0xFF
        // read as -1 on them all.
        return type + " " + number_text(static_cast<int>(static_cast<signed char>(value.cVal)));
    case VT_UI1:
        return type + " " + number_text(static_cast<unsigned>(value.bVal));
    case VT_I2:
        return type + " " + number_text(value.iVal);
    case VT_UI2:
        return type + " " + number_text(value.uiVal);
    case VT_I4:
        return type + " " + number_text(static_cast<long>(value.lVal));
    case VT_UI4:
        return type + " " + number_text(static_cast<unsigned long>(value.ulVal));
    case VT_INT:
        return type + " " + number_text(value.intVal);
    case VT_UINT:
        return type + " " + number_text(value.uintVal);
    case VT_I8:
        return type + " " + number_text(static_cast<long long>(value.llVal));
    case VT_UI8:
        return type + " " + number_text(static_cast<unsigned long long>(value.ullVal));
    case VT_R4:
        // to_chars writes the shortest text that reads back as the same float or double, without
        // regard to the locale, so two different finite results never share a text; even -0
        // differs from 0.
        return type + " " + number_text(value.fltVal);
    case VT_R8:
        return type + " " + number_text(value.dblVal);
    case VT_BOOL:
        // Written as the number, so that a true of 1 shows as different from VARIANT_TRUE, which
        // is -1.
        return type + " " + number_text(value.boolVal);
    case VT_ERROR:
        return type + " " + result_text(value.scode);
    case VT_BSTR:
        return type + " " + bstr_text(value.bstrVal);
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return type + (value.punkVal == nullptr ? " null" : " object");
    case VT_CY:
        // The raw count of ten-thousandths, so no rounding comes in: 2.5 is written as 25000.
        return type + " " + number_text(static_cast<long long>(value.cyVal.int64));
    case VT_DATE:
        return type + " " + number_text(value.date);
    case VT_DECIMAL: {
        std::string text = type;
        // The digits and the scale stay apart, so 1.5 (15 scale 1) and 1.50 (150 scale 2) differ.
        // A sign byte that is neither 0 nor DECIMAL_NEG is marked instead of being taken for plus.
        text.append(value.decVal.sign == DECIMAL_NEG ? " -" : value.decVal.sign == 0 ? " " : " sign? ");
        text.append(decimal_digits(value.decVal)).append(" scale ").append(std::to_string(value.decVal.scale));
        return text;
    }
    default:
        return type + ((value.vt & VT_ARRAY) != 0 ? "" : " ?");
    }
}

// ---- Objects -------------------------------------------------------------

CountedObject::CountedObject(const VARIANT& value) : has_value_(true)
{
    // VariantCopy clears its destination first, so value_ has to be a valid VARIANT by then.
    VariantInit(&value_);
    VariantCopy(&value_, &value);
}

std::string CountedObject::state() const
{
    // The count starts at 1 for the object itself, so " refs 1" means that every reference taken
    // since was given back.
    std::string state = " refs " + std::to_string(references_);
    if (value_gets_ != 0) {
        state += " value gets " + std::to_string(value_gets_) + " flags " + std::to_string(last_flags_);
    }
    return state;
}

HRESULT CountedObject::QueryInterface(REFIID riid, void** object)
{
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IDispatch)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    // Counted like any other reference: a caller that queries and does not release leaves the
    // count one higher.
    AddRef();
    return S_OK;
}

HRESULT CountedObject::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

HRESULT CountedObject::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
    EXCEPINFO*, UINT*)
{
    // The get flag is tested as a bit, since a caller may join it with DISPATCH_METHOD. An object
    // without a value refuses every call here.
    if (!has_value_ || member != DISPID_VALUE || (flags & DISPATCH_PROPERTYGET) == 0) {
        return DISP_E_MEMBERNOTFOUND;
    }
    // Counted before the arguments are looked at, so a get refused for having arguments still
    // shows in state().
    ++value_gets_;
    last_flags_ = flags;
    if (parameters != nullptr && parameters->cArgs != 0) {
        return DISP_E_BADPARAMCOUNT;
    }
    return result == nullptr ? S_OK : VariantCopy(result, &value_);
}

// ---- Source values -------------------------------------------------------

const VARTYPE supported_types[22] = {VT_EMPTY, VT_NULL, VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_I8, VT_UI8,
    VT_INT, VT_UINT, VT_R4, VT_R8, VT_CY, VT_DATE, VT_DECIMAL, VT_BOOL, VT_BSTR, VT_DISPATCH, VT_UNKNOWN, VT_ERROR};

// The VARIANT of value; the caller clears it.
VARIANT made(const Value& value)
{
    VARIANT made;
    // Zeroed whole, so types without a case below, such as EMPTY and NULL, need nothing but vt,
    // and a narrow member leaves no stray bytes beside it.
    std::memset(&made, 0, sizeof made);
    made.vt = value.type;
    switch (value.type) {
    case VT_I1:
        made.cVal = static_cast<CHAR>(value.whole);
        break;
    case VT_I2:
        made.iVal = static_cast<SHORT>(value.whole);
        break;
    case VT_I4:
        made.lVal = static_cast<LONG>(value.whole);
        break;
    case VT_INT:
        made.intVal = static_cast<INT>(value.whole);
        break;
    case VT_I8:
        made.llVal = value.whole;
        break;
    case VT_BOOL:
        made.boolVal = static_cast<VARIANT_BOOL>(value.whole);
        break;
    case VT_ERROR:
        made.scode = static_cast<SCODE>(value.whole);
        break;
    case VT_UI1:
        made.bVal = static_cast<BYTE>(value.natural);
        break;
    case VT_UI2:
        made.uiVal = static_cast<USHORT>(value.natural);
        break;
    case VT_UI4:
        made.ulVal = static_cast<ULONG>(value.natural);
        break;
    case VT_UINT:
        made.uintVal = static_cast<UINT>(value.natural);
        break;
    case VT_UI8:
        made.ullVal = value.natural;
        break;
    case VT_R4:
        made.fltVal = static_cast<float>(value.real);
        break;
    case VT_R8:
        made.dblVal = value.real;
        break;
    case VT_BSTR:
        made.bstrVal = SysAllocStringLen(value.text, value.length);
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // The AddRef pays for the Release that VariantClear will make; without it each conversion
        // would lower the object's count by one.
        made.pdispVal = value.object;
        if (value.object != nullptr) {
            value.object->AddRef();
        }
        break;
    case VT_CY:
        made.cyVal.int64 = value.whole;
        break;
    case VT_DATE:
        made.date = value.real;
        break;
    case VT_DECIMAL:
        // The value is (Hi32 * 2^64 + Lo64) / 10^scale: scale 1, sign DECIMAL_NEG and a low part
        // of 25 make -2.5.
        made.decVal.scale = value.scale;
        made.decVal.sign = value.sign;
        made.decVal.Hi32 = static_cast<ULONG>(value.whole);
        made.decVal.Lo64 = value.natural;
        made.vt = VT_DECIMAL;
        break;
    case VT_ARRAY | VT_I4:
#ifdef _WIN32
        made.parray = SafeArrayCreateVector(VT_I4, 0, 2);
#endif
        break;
    default:
        break;
    }
    return made;
}

void change_type(std::FILE* out, const Value& source, VARTYPE type, USHORT flags, const CountedObject* counted,
    const std::string& source_text)
{
    VARIANT from = made(source);
    VARIANT to;
    VariantInit(&to);
    // The marker is a plain I4, 23130 in decimal, which owns nothing, so it can be overwritten or
    // cleared without a leak.
    to.vt = VT_I4;
    to.lVal = 0x5A5A;
    const HRESULT result = VariantChangeTypeEx(&to, &from, LOCALE_INVARIANT, flags, type);
    // The source is put into words after the call, so without a source_text a conversion that
    // altered its source shows here.
    std::string line = "ChangeType " + (source_text.empty() ? value_text(from) : source_text) + " to " +
                       type_name(type) + " flags " + std::to_string(flags) + " => " + result_text(result);
    if (SUCCEEDED(result)) {
        line.append(" ").append(value_text(to));
    } else if (!(to.vt == VT_I4 && to.lVal == 0x5A5A)) {
        line.append(" destination changed to ").append(value_text(to));
    }
    // Both are cleared before the state is read: from holds a reference to the object and to may
    // hold another, and the count should show only what the conversion itself kept.
    VariantClear(&to);
    VariantClear(&from);
    if (counted != nullptr) {
        line += counted->state();
    }
    std::fprintf(out, "%s\n", line.c_str());
}

} // namespace vellum::agreement
