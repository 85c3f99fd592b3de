/*
 * Acts as a late-bound client of the server library and supplies the fixtures its tests run in.
 * The helpers call, get, put and putref look the name up with dispid_of, pass through invoked,
 * which builds the DISPPARAMS and collects the outcome, and end in succeeded, which turns a
 * failure into a test failure. The fixtures count live objects, open an apartment and register the
 * server before a test; afterwards they close the apartment and compare the count, so everything a
 * test holds must be released by then.
 */
#include "tests/server/server_client.h"

#include <dlfcn.h>

#include "vellum/com/bstr.h"
#include "vellum/com/live_objects.h"

namespace vellum::testing {

void* server_function(const char* name)
{
    // Kept loaded, as the platform keeps every server it loads.
    static void* const library = ::dlopen(VELLUM_SERVER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << ::dlerror();
    // Also null when the library has no export of that name, so callers can test the result before
    // casting it.
    return library == nullptr ? nullptr : ::dlsym(library, name);
}

DISPID dispid_of(IDispatch& object, const std::u16string& name)
{
    // GetIDsOfNames takes pointers to writable text, so it is given a copy.
    std::u16string text = name;
    LPOLESTR names[] = {text.data()};
    // The marker differs from DISPID_UNKNOWN, so the check below also catches a failed lookup that
    // leaves the identifier unwritten.
    DISPID dispid = 12345;
    const HRESULT found = object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid);
    EXPECT_EQ(FAILED(found), dispid == DISPID_UNKNOWN) << "a failed lookup gives DISPID_UNKNOWN";
    return dispid;
}

CallResult invoked(IDispatch& object, DISPID dispid, WORD flags, std::vector<com::Variant> arguments)
{
    // DISPPARAMS wants the last argument first: 6, 10, 20 is passed as 20, 10, 6. These are plain
    // struct copies that are never cleared here; arguments keeps the contents and must outlive the
    // Invoke.
    std::vector<VARIANTARG> reversed;
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument) {
        reversed.push_back(argument->value());
    }
    DISPID named = DISPID_PROPERTYPUT;
    // Both kinds of put need the value named DISPID_PROPERTYPUT; for other calls the named part
    // stays empty.
    const bool is_put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    DISPPARAMS parameters{reversed.data(), is_put ? &named : nullptr, static_cast<UINT>(reversed.size()),
        is_put ? 1u : 0u};
    CallResult outcome;
    EXCEPINFO exception{};
    outcome.argument_error = 999;
    outcome.result = object.Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, outcome.value.put(),
        &exception, &outcome.argument_error);
    com::BStr source;
    com::BStr description;
    // The strings in EXCEPINFO belong to the caller. Two are handed to BStr objects to be released
    // with them, and the help file, which no test reads, is freed directly; after a success all
    // three are normally null.
    source.attach(exception.bstrSource);
    description.attach(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    outcome.scode = exception.scode;
    outcome.source = source.view();
    outcome.description = description.view();
    return outcome;
}

CallResult invoked(IDispatch& object, const std::u16string& name, WORD flags, std::vector<com::Variant> arguments)
{
    return invoked(object, dispid_of(object, name), flags, std::move(arguments));
}

namespace {

com::Variant succeeded(CallResult outcome, const std::u16string& name)
{
    // Only S_OK passes, so even another success code such as S_FALSE counts as a failure. The test
    // carries on, and the value is returned either way.
    EXPECT_EQ(outcome.result, S_OK) << "calling " << std::string(name.begin(), name.end()) << ": "
                                    << std::string(outcome.description.begin(), outcome.description.end());
    return std::move(outcome.value);
}

} // namespace

com::Variant call(IDispatch& object, const std::u16string& name, std::vector<com::Variant> arguments)
{
    return succeeded(invoked(object, name, DISPATCH_METHOD, std::move(arguments)), name);
}

com::Variant get(IDispatch& object, const std::u16string& name)
{
    // Both flags are sent, as a client does that cannot tell a property read from a call without
    // arguments.
    return succeeded(invoked(object, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET), name);
}

void put(IDispatch& object, const std::u16string& name, com::Variant value)
{
    std::vector<com::Variant> arguments;
    arguments.push_back(std::move(value));
    succeeded(invoked(object, name, DISPATCH_PROPERTYPUT, std::move(arguments)), name);
}

void putref(IDispatch& object, const std::u16string& name, IDispatch* value)
{
    std::vector<com::Variant> arguments;
    arguments.emplace_back(value);
    succeeded(invoked(object, name, DISPATCH_PROPERTYPUTREF, std::move(arguments)), name);
}

std::vector<com::Variant> singles(std::initializer_list<float> values)
{
    std::vector<com::Variant> arguments;
    for (const float value : values) {
        arguments.emplace_back(value);
    }
    return arguments;
}

std::vector<com::Variant> one(com::Variant value)
{
    std::vector<com::Variant> arguments;
    arguments.push_back(std::move(value));
    return arguments;
}

std::vector<com::Variant> one_object(IDispatch* object) { return one(com::Variant(object)); }

com::ComPtr<IDispatch> object_of(const com::Variant& value)
{
    EXPECT_EQ(value.type(), VT_DISPATCH);
    // A value of another type has already failed the test; null is returned so that its bits are
    // never read as a pointer.
    return value.type() == VT_DISPATCH ? com::ComPtr<IDispatch>(value.value().pdispVal) : nullptr;
}

bool same_object(IUnknown* a, IUnknown* b)
{
    // COM guarantees one fixed pointer per object only for IUnknown, so two references are
    // comparable only after asking each for it.
    const auto identity = [](IUnknown* object) { return com::ComPtr<IUnknown>(object).query<IUnknown>(); };
    return identity(a) == identity(b);
}

void ServerTest::SetUp()
{
    // Taken before anything is created, so the comparison in TearDown covers the whole test.
    live_before_ = com::live_object_count();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    const auto register_server = reinterpret_cast<HRESULT (*)()>(server_function("DllRegisterServer"));
    ASSERT_NE(register_server, nullptr);
    ASSERT_EQ(register_server(), S_OK);
}

void ServerTest::TearDown()
{
    // Closing the apartment comes first, so that whatever it still holds is let go before the
    // count.
    CoUninitialize();
    EXPECT_EQ(com::live_object_count(), live_before_) << "every object the test made is gone";
}

com::ComPtr<IDispatch> ServerTest::new_picture()
{
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"VellumServer.vl_Picture", &clsid), S_OK);
    com::ComPtr<IDispatch> picture;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, picture.put_void()), S_OK);
    return picture;
}

void PictureTest::SetUp()
{
    ServerTest::SetUp();
    picture_ = new_picture();
    ASSERT_TRUE(picture_);
}

void PictureTest::TearDown()
{
    // Fixture members are destroyed only after TearDown, so without these resets the picture and
    // canvas would still be counted as alive.
    picture_.reset();
    canvas_.reset();
    ServerTest::TearDown();
}

void PictureTest::initialize_with_canvas()
{
    // Kept under its own type so that tests can read calls and set failures, while the picture
    // sees only an IDispatch.
    canvas_ = com::make<RecordingDispatch>();
    call(*picture_, u"Initialize", one_object(canvas_.get()));
}

} // namespace vellum::testing
