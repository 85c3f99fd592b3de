#pragma once

// The automation VARIANT: a type tag, three reserved words and a union of
// values and references, laid out as on the 64-bit platform (24 bytes; the
// union is as wide as the record pair of two pointers). A DECIMAL fills
// the whole VARIANT, its reserved first word being the type tag, so set
// decVal first and vt after it. The value types CY, DATE and DECIMAL too.
// The nameless structures are the platform's own layout; __extension__ keeps
// ISO C++'s pedantic warning about them quiet, and so does the pragma for
// clang's warning about such structures inside nameless unions.

#include <cstddef>

#include "vellum/platform_api/base_types.h"

struct IUnknown;
struct IDispatch;
struct IRecordInfo;
// Arrays pass through VARIANTs only to be refused: the platform has no SAFEARRAY functions.
struct SAFEARRAY;

using VARTYPE = uint16_t;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_RECORD = 36,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wnested-anon-types"
#endif

// Currency: a 64-bit integer count of ten-thousandths.
union CY {
    __extension__ struct {
        ULONG Lo;
        LONG Hi;
    };
    LONGLONG int64;
};
using CURRENCY = CY;
using LPCY = CY*;

// A date: days since midnight, 30 December 1899, the time of day as the
// fraction's absolute value (-1.25 is 29 December 1899, 6:00).
using DATE = double;

// A decimal: a 96-bit unsigned integer (Hi32, Mid32, Lo32) divided by ten to
// the power scale (0 to 28), negative when sign is DECIMAL_NEG.
struct DECIMAL {
    USHORT wReserved;
    union {
        __extension__ struct {
            BYTE scale;
            BYTE sign;
        };
        USHORT signscale;
    };
    ULONG Hi32;
    union {
        __extension__ struct {
            ULONG Lo32;
            ULONG Mid32;
        };
        ULONGLONG Lo64;
    };
};
using LPDECIMAL = DECIMAL*;
inline constexpr BYTE DECIMAL_NEG = 0x80;

// Kept only for the platform's size and offsets; VT_RECORD is not supported.
struct BRECORD {
    PVOID pvRecord;
    IRecordInfo* pRecInfo;
};

struct VARIANT {
    union {
        __extension__ struct {
            VARTYPE vt;
            WORD wReserved1;
            WORD wReserved2;
            WORD wReserved3;
            union {
                LONGLONG llVal;
                LONG lVal;
                BYTE bVal;
                SHORT iVal;
                FLOAT fltVal;
                DOUBLE dblVal;
                VARIANT_BOOL boolVal;
                SCODE scode;
                CY cyVal;
                DATE date;
                BSTR bstrVal;
                IUnknown* punkVal;
                IDispatch* pdispVal;
                BYTE* pbVal;
                SHORT* piVal;
                LONG* plVal;
                LONGLONG* pllVal;
                FLOAT* pfltVal;
                DOUBLE* pdblVal;
                VARIANT_BOOL* pboolVal;
                SCODE* pscode;
                BSTR* pbstrVal;
                IUnknown** ppunkVal;
                IDispatch** ppdispVal;
                VARIANT* pvarVal;
                CY* pcyVal;
                DATE* pdate;
                DECIMAL* pdecVal;
                SAFEARRAY* parray;
                PVOID byref;
                CHAR cVal;
                USHORT uiVal;
                ULONG ulVal;
                ULONGLONG ullVal;
                INT intVal;
                UINT uintVal;
                CHAR* pcVal;
                USHORT* puiVal;
                ULONG* pulVal;
                ULONGLONG* pullVal;
                INT* pintVal;
                UINT* puintVal;
                BRECORD record;
            };
        };
        DECIMAL decVal;
    };
};
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*));
static_assert(offsetof(VARIANT, lVal) == 8);
static_assert(sizeof(DECIMAL) == 16 && offsetof(VARIANT, decVal) == 0);
