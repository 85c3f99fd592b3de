#pragma once

// What the server's client tests share: a registered server in a registry
// of the test's own, an apartment, a check that nothing is left alive,
// and calls by name and by identifier through IDispatch only.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/server/recording_dispatch.h"
#include "tests/support/temporary_registry.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/system.h"
#include "vellum/com/variant.h"

namespace vellum::testing {

// An exported function of the server library, as a registration tool or
// the platform finds it.
void* server_function(const char* name);

// The failure of a late-bound call: Invoke's result and its EXCEPINFO.
struct CallResult {
    HRESULT result = S_OK;
    SCODE scode = 0;
    std::u16string source;
    std::u16string description;
    UINT argument_error = 0;
    com::Variant value;
};

// The identifier of name on object; DISPID_UNKNOWN when it has none.
DISPID dispid_of(IDispatch& object, const std::u16string& name);

// Invoke with arguments in parameter order; a put's value is passed named
// DISPID_PROPERTYPUT. The argument error starts as a marker, 999.
CallResult invoked(IDispatch& object, DISPID dispid, WORD flags, std::vector<com::Variant> arguments = {});
CallResult invoked(IDispatch& object, const std::u16string& name, WORD flags, std::vector<com::Variant> arguments = {});

// Successful calls by name (a failure is a test failure) and their values.
com::Variant call(IDispatch& object, const std::u16string& name, std::vector<com::Variant> arguments = {});
com::Variant get(IDispatch& object, const std::u16string& name);
void put(IDispatch& object, const std::u16string& name, com::Variant value);
void putref(IDispatch& object, const std::u16string& name, IDispatch* value);

// Argument lists: singles, one value, one object (VT_DISPATCH, shared).
std::vector<com::Variant> singles(std::initializer_list<float> values);
std::vector<com::Variant> one(com::Variant value);
std::vector<com::Variant> one_object(IDispatch* object);

// A VT_DISPATCH result as an object reference of its own.
com::ComPtr<IDispatch> object_of(const com::Variant& value);

// Whether two references are the same COM object (their IUnknowns).
bool same_object(IUnknown* a, IUnknown* b);

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new picture created by program identifier.
    com::ComPtr<IDispatch> new_picture();

    TemporaryRegistry registry_;
    int64_t live_before_ = 0;
};

// A new picture for each test; initialize_with_canvas gives it a
// recording canvas.
class PictureTest : public ServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void initialize_with_canvas();

    com::ComPtr<IDispatch> picture_;
    com::ComPtr<RecordingDispatch> canvas_;
};

} // namespace vellum::testing
