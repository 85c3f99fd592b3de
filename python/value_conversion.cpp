/*
 * Converts values between Python and automation's VARIANT, in both directions. variant_of() tests
 * the Python type in a fixed order, hands numbers, dates and decimals to helpers, refuses the
 * built-in types that have no counterpart, and serves whatever remains through IDispatch.
 * python_value_of() switches on the variant's type, and python_object_of() gives back the original
 * Python object when the pointer is one this process serves. Everything here works on Python
 * objects, so the GIL must be held, and failures leave as Python exceptions.
 */
#include "vellum/python/value_conversion.h"

#include <datetime.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "vellum/com/ole_text.h"
#include "vellum/python/dispatch_object.h"
#include "vellum/python/python_object_dispatch.h"

namespace py = pybind11;

namespace vellum::python {

namespace {

// The automation date's day 0 and its range, years 100 to 9999.
constexpr int epoch_ordinal = 693594; // datetime.date(1899, 12, 30).toordinal()
// Added to the epoch's ordinal this gives 36160, the ordinal of 1 January 100.
constexpr double first_date = -657434.0;
// Day 2958465 is 31 December 9999, ordinal 3652059, the last that datetime accepts. The fraction
// rounds to 86,399,999 milliseconds, 23:59:59.999, so the largest date does not spill into the
// year 10000.
constexpr double last_date = 2958465.99999999;
constexpr int64_t microseconds_per_day = 86'400'000'000;
constexpr int64_t milliseconds_per_day = 86'400'000;

// The datetime module's C functions, which each file that uses them loads.
const PyDateTime_CAPI& datetime_api()
{
    if (PyDateTimeAPI == nullptr) {
        PyDateTime_IMPORT;
        if (PyDateTimeAPI == nullptr) {
            throw py::error_already_set();
        }
    }
    return *PyDateTimeAPI;
}

const py::object& decimal_type()
{
    // Held by a pointer that is not deleted: a static object's destructor would drop a Python
    // reference at exit, when the interpreter may be gone.
    static const py::object* type = new py::object(py::module_::import("decimal").attr("Decimal"));
    return *type;
}

[[noreturn]] void refuse(py::handle value, const char* why)
{
    throw py::type_error(py::str("{} has no automation value: {}").format(py::repr(value), why).cast<std::string>());
}

// Room for a decimal's every digit, rounding half to even: the context its
// conversion computes in, made once.
const py::object& decimal_context()
{
    static const py::object* context = [] {
        const py::module_ decimal = py::module_::import("decimal");
        return new py::object(
            decimal.attr("Context")(py::arg("prec") = 100, py::arg("rounding") = decimal.attr("ROUND_HALF_EVEN")));
    }();
    return *context;
}

// A Decimal as VT_DECIMAL: rounded half to even to at most 28 decimals and
// as many fewer as it takes to fit 96 bits, as the platform's own
// conversion from text rounds.
com::Variant decimal_variant(py::handle value)
{
    if (!value.attr("is_finite")().cast<bool>()) {
        refuse(value, "not a finite number");
    }
    const py::object& context = decimal_context();
    const py::tuple parts = value.attr("as_tuple")();
    // The third part is the exponent: 1.25 has -2 and starts at scale 2, while 1E+5 has 5 and
    // starts at scale 0.
    int scale = std::max(0, -parts[2].cast<int>());
    const py::object limit = py::int_(1).attr("__lshift__")(96);
    py::object mantissa;
    // Each pass rounds the original value again with one decimal fewer, never the last result, so
    // rounding does not add up. 1.25 gives 125 at once. Ten written with 28 decimals gives 10^29,
    // which is above 2^96 (about 7.9 * 10^28), so it settles at scale 27 with 10^28.
    for (scale = std::min(scale, 28);; --scale) {
        const py::object quantum = decimal_type()(1).attr("scaleb")(-scale);
        // The context is passed in so that the precision and rounding set in the calling thread
        // have no effect. The sign is dropped here and stored apart below.
        const py::object rounded = value.attr("copy_abs")().attr("quantize")(quantum, py::none(), context);
        mantissa = py::int_(rounded.attr("scaleb")(scale, context));
        if (mantissa < limit || scale == 0) {
            break;
        }
    }
    if (!(mantissa < limit)) {
        refuse(value, "out of the range of a decimal");
    }
    com::Variant result;
    VARIANT* raw = result.put();
    raw->decVal.scale = static_cast<BYTE>(scale);
    raw->decVal.sign = value.attr("is_signed")().cast<bool>() ? DECIMAL_NEG : 0;
    // The mantissa is below 2^96, so what remains above the low 64 bits fits in 32.
    raw->decVal.Hi32 = mantissa.attr("__rshift__")(64).cast<ULONG>();
    raw->decVal.Lo64 = mantissa.attr("__and__")(py::int_(std::numeric_limits<uint64_t>::max())).cast<ULONGLONG>();
    // A DECIMAL lies over the whole VARIANT, its reserved word on the bytes of vt. Filling its
    // fields one by one leaves vt alone; assigning a whole DECIMAL after this line would overwrite
    // it.
    raw->vt = VT_DECIMAL;
    return result;
}

// Made from its digits, which the constructor takes exactly, where
// arithmetic would round to the context's precision.
py::object python_decimal(const DECIMAL& value)
{
    const py::object mantissa = py::int_(value.Hi32).attr("__lshift__")(64).attr("__or__")(py::int_(value.Lo64));
    const char* sign = (value.sign & DECIMAL_NEG) != 0 ? "-" : "";
    // Mantissa 120 with scale 2 becomes "120E-2", which is 1.20 with its trailing zero kept.
    return decimal_type()(py::str("{}{}E-{}").format(sign, mantissa, static_cast<int>(value.scale)));
}

// A naive datetime as an automation date: whole days since the epoch, the
// time of day as the fraction's absolute value.
com::Variant date_variant(py::handle value)
{
    if (!value.attr("tzinfo").is_none()) {
        refuse(value, "an automation date has no time zone; pass a naive datetime");
    }
    const auto* date = reinterpret_cast<PyDateTime_DateTime*>(value.ptr());
    if (PyDateTime_GET_YEAR(date) < 100) {
        refuse(value, "an automation date starts at the year 100");
    }
    const int days = value.attr("toordinal")().cast<int>() - epoch_ordinal;
    // The 60LL makes the whole sum 64-bit; a day's microseconds do not fit in 32 bits.
    const int64_t microseconds = ((PyDateTime_DATE_GET_HOUR(date) * 60LL + PyDateTime_DATE_GET_MINUTE(date)) * 60 +
                                     PyDateTime_DATE_GET_SECOND(date)) *
                                     1'000'000 +
                                 PyDateTime_DATE_GET_MICROSECOND(date);
    const double fraction = static_cast<double>(microseconds) / static_cast<double>(microseconds_per_day);
    com::Variant result;
    VARIANT* raw = result.put();
    raw->vt = VT_DATE;
    // Before the epoch the time still counts away from zero: 29 December 1899 at 06:00 is day -1
    // with fraction 0.25, stored as -1.25 and not as -0.75.
    raw->date = days >= 0 ? days + fraction : days - fraction;
    return result;
}

py::object python_date(DATE value)
{
    // The negated test refuses NaN as well, which would pass a pair of "outside" comparisons.
    if (!(value >= first_date && value <= last_date)) {
        throw py::type_error("the automation date " + std::to_string(value) + " is outside the years 100 to 9999");
    }
    // To the millisecond: a date's double resolves tens of microseconds at
    // the end of its range.
    const double whole = std::trunc(value);
    // The absolute value undoes the sign rule of date_variant(): -1.25 has the whole part -1 and
    // 0.25 of a day, 21,600,000 milliseconds, so 06:00 on 29 December 1899.
    int64_t microseconds = std::llround(std::fabs(value - whole) * static_cast<double>(milliseconds_per_day)) * 1000;
    int days = static_cast<int>(whole);
    if (microseconds >= microseconds_per_day) {
        microseconds -= microseconds_per_day;
        days += value < 0 ? -1 : 1;
    }
    const int64_t seconds = microseconds / 1'000'000;
    return py::handle(reinterpret_cast<PyObject*>(datetime_api().DateTimeType))
        .attr("fromordinal")(epoch_ordinal + days)
        .attr("replace")(py::arg("hour") = seconds / 3600, py::arg("minute") = seconds / 60 % 60,
            py::arg("second") = seconds % 60, py::arg("microsecond") = microseconds % 1'000'000);
}

// A currency is an integer count of ten-thousandths: 12345 becomes "12345E-4", exactly 1.2345.
py::object python_currency(CY value) { return decimal_type()(py::str("{}E-4").format(value.int64)); }

// A number that fits goes out in 32 bits, a larger one as VT_I8: 2147483647 is the last of the
// first kind. From 2^63 up it is refused, although python_value_of() can produce such a number
// from VT_UI8.
com::Variant integer_variant(py::handle value)
{
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow != 0) {
        refuse(value, "out of the range of a 64-bit integer");
    }
    if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
        return com::Variant(static_cast<int32_t>(number));
    }
    com::Variant result;
    VARIANT* raw = result.put();
    raw->vt = VT_I8;
    raw->llVal = number;
    return result;
}

py::object python_object_of(IUnknown* object)
{
    if (object == nullptr) {
        return py::none();
    }
    // Looked up before the wrapping below, so that an object that came from Python returns as
    // itself and not as a DispatchObject around its own IDispatch.
    if (py::object served = python_object_served_by(object)) {
        return served;
    }
    com::ComPtr<IDispatch> dispatch;
    // QueryInterface adds a reference, which the DispatchObject keeps; the pointer passed in still
    // belongs to the caller.
    if (FAILED(object->QueryInterface(IID_IDispatch, dispatch.put_void()))) {
        throw py::type_error("an object without IDispatch has no Python value");
    }
    return py::cast(DispatchObject(std::move(dispatch)));
}

} // namespace

com::Variant variant_of(py::handle value)
{
    PyObject* raw = value.ptr();
    if (raw == Py_None) {
        return com::Variant();
    }
    // Must come before the integer test: bool is a subclass of int, so True would go out as the
    // number 1.
    if (PyBool_Check(raw)) {
        return com::Variant(raw == Py_True);
    }
    if (PyLong_Check(raw)) {
        return integer_variant(value);
    }
    if (PyFloat_Check(raw)) {
        return com::Variant(PyFloat_AS_DOUBLE(raw));
    }
    if (PyUnicode_Check(raw)) {
        return com::Variant(std::u16string_view(text_of_python(value)));
    }
    if (py::isinstance<DispatchObject>(value)) {
        return com::Variant(value.cast<const DispatchObject&>().dispatch());
    }
    // The datetime checks below read the C API pointer that this call loads.
    datetime_api();
    if (PyDateTime_Check(raw)) {
        return date_variant(value);
    }
    if (py::isinstance(value, decimal_type())) {
        return decimal_variant(value);
    }
    // Without this refusal these would reach the last line and go out as served objects. Plain
    // dates end here, while a datetime, though a subclass of date, has already been converted
    // above.
    if (PyBytes_Check(raw) || PyByteArray_Check(raw) || PyList_Check(raw) || PyTuple_Check(raw) || PyDict_Check(raw) ||
        PyAnySet_Check(raw) || PyComplex_Check(raw) || PyDate_Check(raw) || PyType_Check(raw)) {
        refuse(value, "automation has no such type");
    }
    return com::Variant(serving_dispatch(value).get());
}

py::object python_value_of(const VARIANT& value)
{
    // With VT_BYREF the variant holds a pointer to the caller's variable, which must still be
    // alive; its present value is read, and later changes to it are not seen.
    const bool reference = (value.vt & VT_BYREF) != 0;
    switch (value.vt & ~VT_BYREF) {
    case VT_EMPTY:
    case VT_NULL:
        return py::none();
    case VT_I1:
        return py::int_(reference ? *value.pcVal : value.cVal);
    case VT_UI1:
        return py::int_(reference ? *value.pbVal : value.bVal);
    case VT_I2:
        return py::int_(reference ? *value.piVal : value.iVal);
    case VT_UI2:
        return py::int_(reference ? *value.puiVal : value.uiVal);
    case VT_I4:
        return py::int_(reference ? *value.plVal : value.lVal);
    case VT_UI4:
        return py::int_(reference ? *value.pulVal : value.ulVal);
    case VT_INT:
        return py::int_(reference ? *value.pintVal : value.intVal);
    case VT_UINT:
        return py::int_(reference ? *value.puintVal : value.uintVal);
    case VT_I8:
        return py::int_(reference ? *value.pllVal : value.llVal);
    case VT_UI8:
        return py::int_(reference ? *value.pullVal : value.ullVal);
    case VT_ERROR:
        // Signed, so an error code with the top bit set comes out negative: 0x80020004 is
        // -2147352572.
        return py::int_(static_cast<int32_t>(reference ? *value.pscode : value.scode));
    case VT_R4:
        return py::float_(reference ? *value.pfltVal : value.fltVal);
    case VT_R8:
        return py::float_(reference ? *value.pdblVal : value.dblVal);
    case VT_BOOL:
        return py::bool_((reference ? *value.pboolVal : value.boolVal) != VARIANT_FALSE);
    case VT_BSTR: {
        const BSTR text = reference ? *value.pbstrVal : value.bstrVal;
        // A null BSTR is an empty text. The length comes from SysStringLen and not from a
        // terminator, so embedded null characters are kept.
        return python_text({text == nullptr ? u"" : com::text_of(text), SysStringLen(text)});
    }
    case VT_CY:
        return python_currency(reference ? *value.pcyVal : value.cyVal);
    case VT_DATE:
        return python_date(reference ? *value.pdate : value.date);
    case VT_DECIMAL:
        return python_decimal(reference ? *value.pdecVal : value.decVal);
    case VT_DISPATCH:
        return python_object_of(reference ? *value.ppdispVal : value.pdispVal);
    case VT_UNKNOWN:
        return python_object_of(reference ? *value.ppunkVal : value.punkVal);
    case VT_VARIANT:
        // A variant inside a variant exists only by reference; the inner one is converted by its
        // own type.
        if (reference && value.pvarVal != nullptr) {
            return python_value_of(*value.pvarVal);
        }
        break;
    default:
        break;
    }
    // Arrays end here too, since only VT_BYREF is masked off: an array of VT_I4 is reported as
    // type 8195.
    throw py::type_error("a value of automation type " + std::to_string(value.vt) + " has no Python value");
}

} // namespace vellum::python
