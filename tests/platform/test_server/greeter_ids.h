#pragma once

// What the test server registers and serves, shared with the tests that
// call it.

#include "vellum/com/interface_id.h"
#include "vellum/platform_api/com.h"

// The one class the server serves, its interface and its type library.
inline constexpr CLSID CLSID_Greeter{0x6B1C1C20, 0x3D41, 0x4E0B, {0x9A, 0x57, 0x1D, 0x2C, 0x3E, 0x4F, 0x5A, 0x61}};
inline constexpr IID IID_IGreeter{0x6B1C1C21, 0x3D41, 0x4E0B, {0x9A, 0x57, 0x1D, 0x2C, 0x3E, 0x4F, 0x5A, 0x61}};
inline constexpr GUID LIBID_GreeterLibrary{0x6B1C1C22, 0x3D41, 0x4E0B,
    {0x9A, 0x57, 0x1D, 0x2C, 0x3E, 0x4F, 0x5A, 0x61}};

inline constexpr const OLECHAR* greeter_progid = OLESTR("VellumTest.Greeter");
inline constexpr const OLECHAR* greeter_versioned_progid = OLESTR("VellumTest.Greeter.1");
inline constexpr const OLECHAR* greeter_library_name = OLESTR("VellumTestLibrary");
inline constexpr const OLECHAR* greeter_interface_name = OLESTR("IGreeter");
inline constexpr const OLECHAR* greeter_error_source = OLESTR("VellumTest.Greeter.Fail");
inline constexpr const OLECHAR* greeter_error_description = OLESTR("The greeting failed");

// Members by dispatch identifier: Add(a, b) gives a + b as VT_I4; Name is
// a text property; Fail() fails with DISP_E_EXCEPTION and error information.
inline constexpr DISPID greeter_add = 1;
inline constexpr DISPID greeter_name = 2;
inline constexpr DISPID greeter_fail = 3;

// A dispatch-only interface: IDispatch's slots and nothing more.
struct IGreeter : IDispatch {};

template <>
constexpr const IID& vellum::com::iid_of<IGreeter>()
{
    return IID_IGreeter;
}
