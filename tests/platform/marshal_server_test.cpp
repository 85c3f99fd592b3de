// The test server's object, created through the registry on one thread and
// called by name from another.

#include <gtest/gtest.h>

#include <string_view>

#include "tests/platform/apartment_test_base.h"
#include "tests/platform/apartment_thread.h"
#include "tests/platform/dispatch_call.h"
#include "tests/platform/server_entry_point.h"
#include "tests/platform/test_server/greeter_ids.h"
#include "tests/support/temporary_registry.h"
#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/variant.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

using vellum::com::BStr;
using vellum::com::ComPtr;
using vellum::com::Variant;

class MarshalServerTest : public ApartmentTestBase {
protected:
    // Made before SetUp and destroyed after TearDown, so the registration lasts as long as the
    // apartment.
    TemporaryRegistry registry_;
};

TEST_F(MarshalServerTest, RegisteredObjectCreatedOnOneThreadServesAnother)
{
    // Must come first: the server thread's CoCreateInstance finds the class through this
    // registration.
    ASSERT_EQ(call_server_entry_point(VELLUM_TEST_SERVER, "DllRegisterServer"), S_OK);
    // The factory runs on the server's thread, so the greeter belongs to that thread's apartment
    // and this thread gets a proxy.
    ApartmentThread server([] {
        ComPtr<IDispatch> greeter;
        EXPECT_EQ(CoCreateInstance(CLSID_Greeter, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, greeter.put_void()),
            S_OK);
        return greeter;
    });
    const auto greeter = server.take_proxy();
    ASSERT_TRUE(greeter);

    // Last argument first, so this is Add(2.4, "40"). Both are converted to integers on the way: 2
    // + 40 = 42.
    Variant addends[] = {Variant(u"40"), Variant(2.4)};
    Variant sum;
    ASSERT_EQ(call_by_name(*greeter, u"Add", DISPATCH_METHOD, addends, sum.put()), S_OK);
    EXPECT_EQ(sum.value().lVal, 42);

    Variant name(u"Vellum");
    // The new value travels as the put's one named argument, which call_by_name arranges from the
    // flag.
    ASSERT_EQ(call_by_name(*greeter, u"Name", DISPATCH_PROPERTYPUT, {&name, 1}, nullptr), S_OK);
    Variant read;
    ASSERT_EQ(call_by_name(*greeter, u"Name", DISPATCH_PROPERTYGET, {}, read.put()), S_OK);
    EXPECT_EQ(std::u16string_view(read.value().bstrVal), u"Vellum");

    ASSERT_EQ(call_by_name(*greeter, u"Fail", DISPATCH_METHOD, {}, nullptr), DISP_E_EXCEPTION);
    ComPtr<IErrorInfo> error;
    // The error was raised on the server's thread, yet it is read from this thread's slot, so the
    // proxy call has to bring it across.
    ASSERT_EQ(GetErrorInfo(0, error.put()), S_OK);
    BStr source;
    error->GetSource(source.put());
    EXPECT_EQ(source.view(), greeter_error_source);
}

} // namespace
} // namespace vellum::testing
