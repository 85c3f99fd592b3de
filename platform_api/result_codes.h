/*
 * Two families of codes meet here, and both are plain 32-bit signed integers, so the compiler
 * won't notice when one is used as the other. An HRESULT carries its outcome in the top bit, which
 * makes failures negative and lets SUCCEEDED and FAILED test the sign alone. A Win32 code is zero
 * for success and positive for an error. HRESULT_FROM_WIN32 is the way across from the second
 * family to the first.
 */
#pragma once

// The standard result codes of COM and automation, and the Win32 error codes
// of the registry functions, with the platform's values.

#include "vellum/platform_api/base_types.h"

// The failure literals exceed the largest int32_t, so they are written as unsigned bits and
// converted explicitly: 0x80004005 becomes -2147467259, with the same bit pattern.
constexpr HRESULT hresult_of(uint32_t bits) { return static_cast<HRESULT>(bits); }

inline constexpr HRESULT S_OK = 0;
// Not negative, so SUCCEEDED accepts it just as it does S_OK; code that must tell the two apart
// has to compare the value itself.
inline constexpr HRESULT S_FALSE = 1;

inline constexpr HRESULT E_NOTIMPL = hresult_of(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = hresult_of(0x80004002);
inline constexpr HRESULT E_POINTER = hresult_of(0x80004003);
inline constexpr HRESULT E_ABORT = hresult_of(0x80004004);
inline constexpr HRESULT E_FAIL = hresult_of(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = hresult_of(0x8000FFFF);
// Equal to HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), as E_INVALIDARG is for ERROR_INVALID_PARAMETER
// (87 is 0x57). E_OUTOFMEMORY has no such partner here: ERROR_NOT_ENOUGH_MEMORY converts to
// 0x80070008, not 0x8007000E.
inline constexpr HRESULT E_ACCESSDENIED = hresult_of(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = hresult_of(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = hresult_of(0x80070057);

inline constexpr HRESULT RPC_E_CHANGED_MODE = hresult_of(0x80010106);
inline constexpr HRESULT RPC_E_DISCONNECTED = hresult_of(0x80010108);
inline constexpr HRESULT RPC_E_WRONG_THREAD = hresult_of(0x8001010E);
// Despite the S in its name the top bit is set, so FAILED is true for it; a wait that may time out
// must check for this value before treating the result as an error.
inline constexpr HRESULT RPC_S_CALLPENDING = hresult_of(0x80010115);
inline constexpr HRESULT RPC_E_INVALID_OBJREF = hresult_of(0x8001011D);

inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hresult_of(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresult_of(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = hresult_of(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = hresult_of(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = hresult_of(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = hresult_of(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = hresult_of(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = hresult_of(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = hresult_of(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = hresult_of(0x8002000B);
inline constexpr HRESULT DISP_E_UNKNOWNLCID = hresult_of(0x8002000C);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = hresult_of(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = hresult_of(0x8002000F);
inline constexpr HRESULT DISP_E_NOTACOLLECTION = hresult_of(0x80020011);

inline constexpr HRESULT TYPE_E_REGISTRYACCESS = hresult_of(0x8002801C);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = hresult_of(0x8002801D);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = hresult_of(0x8002802B);
inline constexpr HRESULT TYPE_E_CANTLOADLIBRARY = hresult_of(0x80029C4A);

inline constexpr HRESULT CLASS_E_NOAGGREGATION = hresult_of(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresult_of(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = hresult_of(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = hresult_of(0x80040151);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = hresult_of(0x80040154);
// In facility 4, codes from 0x200 up are left for each interface to define, so this number and the
// next have these meanings only when self-registration returns them.
inline constexpr HRESULT SELFREG_E_TYPELIB = hresult_of(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = hresult_of(0x80040201);

inline constexpr HRESULT CO_E_NOTINITIALIZED = hresult_of(0x800401F0);
inline constexpr HRESULT CO_E_CLASSSTRING = hresult_of(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = hresult_of(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = hresult_of(0x800401F9);
inline constexpr HRESULT CO_E_OBJNOTCONNECTED = hresult_of(0x800401FD);

inline constexpr HRESULT STG_E_INVALIDFUNCTION = hresult_of(0x80030001);
inline constexpr HRESULT STG_E_INVALIDPOINTER = hresult_of(0x80030009);
inline constexpr HRESULT STG_E_MEDIUMFULL = hresult_of(0x80030070);

// Win32 error codes, as the registry functions return them.
inline constexpr LSTATUS ERROR_SUCCESS = 0;
// Errors are positive, so SUCCEEDED would accept them; compare an LSTATUS with ERROR_SUCCESS, or
// convert it first.
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
inline constexpr LSTATUS ERROR_PATH_NOT_FOUND = 3;
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
inline constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
inline constexpr LSTATUS ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;
inline constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;
inline constexpr LSTATUS ERROR_REGISTRY_CORRUPT = 1015;
inline constexpr LSTATUS ERROR_REGISTRY_IO_FAILED = 1016;
inline constexpr LSTATUS ERROR_KEY_DELETED = 1018;
inline constexpr LSTATUS ERROR_TIMEOUT = 1460;
inline constexpr LSTATUS ERROR_UNSUPPORTED_TYPE = 1630;

// A Win32 error code as an HRESULT of facility 7.
constexpr HRESULT HRESULT_FROM_WIN32(LSTATUS error)
{
    // Zero stays S_OK, and a negative value is taken to be an HRESULT already, so converting a
    // failure twice changes nothing. A positive code keeps its low 16 bits under the failure bit
    // and facility 7: 2 becomes 0x80070002. S_FALSE passed in by mistake would come out as the
    // failure 0x80070001.
    return error <= 0 ? static_cast<HRESULT>(error)
                      : hresult_of((static_cast<uint32_t>(error) & 0x0000FFFF) | (7u << 16) | 0x80000000u);
}
