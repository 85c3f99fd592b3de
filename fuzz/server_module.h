#pragma once

// What the activation and marshal targets share: the server module built
// beside them, loaded as a registration tool loads it, and the results a
// platform or server call may answer.

#include <dlfcn.h>

#include <algorithm>
#include <initializer_list>

#include "vellum/platform_api/com.h"

namespace vellum::fuzz {

// An entry point of the server module; null when it does not load.
inline void* server_entry_point(const char* name)
{
    // Kept loaded, as the platform keeps every server it loads.
    static void* const library = ::dlopen(VELLUM_SERVER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    return library == nullptr ? nullptr : ::dlsym(library, name);
}

inline HRESULT call_server_entry_point(const char* name)
{
    return reinterpret_cast<HRESULT (*)()>(server_entry_point(name))();
}

// One of the platform's own codes, a registry status carried as an
// HRESULT, or an error the server raises with its own number
// (FACILITY_CONTROL, as automation servers do).
inline bool is_standard_result(HRESULT result)
{
    static constexpr std::initializer_list<HRESULT> codes = {S_OK, S_FALSE, E_NOTIMPL, E_NOINTERFACE, E_POINTER, E_FAIL,
        E_UNEXPECTED, E_OUTOFMEMORY, E_INVALIDARG, RPC_E_CHANGED_MODE, RPC_E_DISCONNECTED, RPC_E_WRONG_THREAD,
        RPC_S_CALLPENDING, RPC_E_INVALID_OBJREF, DISP_E_UNKNOWNINTERFACE, DISP_E_MEMBERNOTFOUND, DISP_E_PARAMNOTFOUND,
        DISP_E_TYPEMISMATCH, DISP_E_UNKNOWNNAME, DISP_E_NONAMEDARGS, DISP_E_NOTACOLLECTION, DISP_E_BADVARTYPE,
        DISP_E_EXCEPTION, DISP_E_OVERFLOW, DISP_E_BADINDEX, DISP_E_BADPARAMCOUNT, DISP_E_PARAMNOTOPTIONAL,
        TYPE_E_REGISTRYACCESS, TYPE_E_LIBNOTREGISTERED, TYPE_E_ELEMENTNOTFOUND, TYPE_E_CANTLOADLIBRARY,
        CLASS_E_NOAGGREGATION, CLASS_E_CLASSNOTAVAILABLE, REGDB_E_READREGDB, REGDB_E_WRITEREGDB, REGDB_E_CLASSNOTREG,
        SELFREG_E_TYPELIB, SELFREG_E_CLASS, CO_E_NOTINITIALIZED, CO_E_CLASSSTRING, CO_E_DLLNOTFOUND, CO_E_ERRORINDLL,
        CO_E_OBJNOTCONNECTED, STG_E_INVALIDFUNCTION, STG_E_INVALIDPOINTER, STG_E_MEDIUMFULL,
        HRESULT_FROM_WIN32(ERROR_REGISTRY_CORRUPT), HRESULT_FROM_WIN32(ERROR_REGISTRY_IO_FAILED),
        HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER), HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY)};
    constexpr unsigned facility_control = 10;
    const bool own_error = FAILED(result) && ((static_cast<unsigned>(result) >> 16) & 0x7FF) == facility_control;
    return own_error || std::find(codes.begin(), codes.end(), result) != codes.end();
}

} // namespace vellum::fuzz
