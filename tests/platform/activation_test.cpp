// A client of the test server, written against the standard API only:
// register it, create it by program identifier, call it by name, read its
// error information, find its type library, and leave nothing alive.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/apartment_test_base.h"
#include "tests/platform/server_entry_point.h"
#include "tests/platform/test_server/greeter_ids.h"
#include "tests/support/temporary_registry.h"
#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/live_objects.h"
#include "vellum/com/variant.h"
#include "vellum/conversions/text.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

using vellum::com::BStr;
using vellum::com::ComPtr;
using vellum::com::Variant;

// Checks COM activation calls against the registry the fixture holds and a server library loaded
// from disk. A test first fills that registry, through the server's own DllRegisterServer or
// through register_class, then looks up, creates or loads by identifier and compares the exact
// HRESULT. The registry entries are the state these steps share, so the order of registration and
// lookup decides the results. The last two tests use no fixture, because they need a thread that
// has not yet entered an apartment. The identifier below belongs to a class that the test server
// does not serve.
constexpr CLSID CLSID_Unregistered{0x0BADC0DE, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

HRESULT call_server(const char* entry_point) { return call_server_entry_point(VELLUM_TEST_SERVER, entry_point); }

// Writes the InprocServer32 entry directly, so a test can point a class at a library of its
// choice. A second call for the same class replaces the path. The return type must stay void,
// because a failed ASSERT leaves by a plain return; that ends this helper but not the test that
// called it.
void register_class(REFCLSID clsid, const std::string& server)
{
    // A GUID in text form has 38 characters with its braces and hyphens, and the terminator makes
    // 39.
    OLECHAR text[39];
    StringFromGUID2(clsid, text, 39);
    const std::u16string path = u"CLSID\\" + std::u16string(text) + u"\\InprocServer32";
    const std::u16string file = vellum::utf16_from_utf8(server);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The null name selects the key's default value. The size is in bytes and includes the
    // terminator, so a path of 10 UTF-16 units is stored as (10 + 1) * 2 = 22 bytes.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                  static_cast<DWORD>((file.size() + 1) * sizeof(WCHAR))),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// lookup the caller therefore still goes on, with whatever the object left in dispid.
DISPID dispid_of(IDispatch& object, const OLECHAR* name)
{
    // GetIDsOfNames takes pointers to non-const text although it only reads the names, hence the
    // cast.
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID dispid = 0;
    EXPECT_EQ(object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid), S_OK) << "name lookup";
    return dispid;
}

class ActivationTest : public ApartmentTestBase {
protected:
    // The test framework builds a new fixture object for each test, so a test cannot count on what
    // another one registered and has to register the server itself.
    TemporaryRegistry registry_;
};

TEST_F(ActivationTest, RegisteredServerIsCreatedByProgIdAndCalledByName)
{
    ASSERT_EQ(call_server("DllRegisterServer"), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(greeter_progid, &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Greeter);
    ASSERT_EQ(CLSIDFromProgID(greeter_versioned_progid, &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Greeter);

    ComPtr<IDispatch> greeter;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, greeter.put_void()), S_OK);

    // Invoke takes arguments last first, so 2.4 is the first argument of Add and the text "40" the
    // second. The expected VT_I4 of 42 needs the text converted to a number and the fraction
    // rounded away.
    Variant arguments[] = {Variant(u"40"), Variant(2.4)};
    // The cast relies on Variant having exactly the layout of VARIANT, so that an array of one can
    // be read as an array of the other.
    DISPPARAMS add{reinterpret_cast<VARIANT*>(arguments), nullptr, 2, 0};
    Variant sum;
    ASSERT_EQ(greeter->Invoke(dispid_of(*greeter, u"Add"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &add,
                  sum.put(), nullptr, nullptr),
        S_OK);
    ASSERT_EQ(sum.type(), VT_I4);
    EXPECT_EQ(sum.value().lVal, 42);

    const DISPID name = dispid_of(*greeter, u"Name");
    Variant value(u"Vellum");
    // A property put must pass the new value as a named argument with this identifier, which is
    // why both counts below are 1.
    DISPID put_id = DISPID_PROPERTYPUT;
    DISPPARAMS put{value.get(), &put_id, 1, 1};
    ASSERT_EQ(greeter->Invoke(name, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    Variant read;
    ASSERT_EQ(greeter->Invoke(name, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, read.put(), nullptr, nullptr), S_OK);
    ASSERT_EQ(read.type(), VT_BSTR);
    EXPECT_EQ(std::u16string_view(read.value().bstrVal), u"Vellum");

    LPOLESTR missing[] = {const_cast<LPOLESTR>(u"X1")};
    DISPID missing_id = 0;
    EXPECT_EQ(greeter->GetIDsOfNames(IID_NULL, missing, 1, 0, &missing_id), DISP_E_UNKNOWNNAME);
    // A failed lookup must also overwrite the output: missing_id started at 0, so DISPID_UNKNOWN
    // can only have come from the call.
    EXPECT_EQ(missing_id, DISPID_UNKNOWN);
}

TEST_F(ActivationTest, FailedCallLeavesErrorInformationForTheCaller)
{
    ASSERT_EQ(call_server("DllRegisterServer"), S_OK);
    ComPtr<IDispatch> greeter;
    ASSERT_EQ(CoCreateInstance(CLSID_Greeter, nullptr, CLSCTX_ALL, IID_IDispatch, greeter.put_void()), S_OK);

    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXCEPINFO exception{};
    ASSERT_EQ(greeter->Invoke(dispid_of(*greeter, u"Fail"), IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, &exception,
                  nullptr),
        DISP_E_EXCEPTION);
    // The caller owns the strings that Invoke leaves in EXCEPINFO, so they are attached to BStr
    // objects instead of being copied.
    BStr exception_source;
    BStr exception_description;
    exception_source.attach(exception.bstrSource);
    exception_description.attach(exception.bstrDescription);
    EXPECT_EQ(exception_description.view(), greeter_error_description);

    // The same failure is also read the second standard way: ask whether the interface supports
    // error information, then take the thread's error object. GetErrorInfo removes that object
    // from the thread, so it can be fetched only once.
    auto support = greeter.query<ISupportErrorInfo>();
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IGreeter), S_OK);
    ComPtr<IErrorInfo> error;
    ASSERT_EQ(GetErrorInfo(0, error.put()), S_OK);
    BStr source;
    BStr description;
    error->GetSource(source.put());
    error->GetDescription(description.put());
    EXPECT_EQ(source.view(), greeter_error_source);
    EXPECT_EQ(description.view(), greeter_error_description);
}

TEST_F(ActivationTest, RegisteredTypeLibraryIsFoundByItsIdentifier)
{
    ASSERT_EQ(call_server("DllRegisterServer"), S_OK);
    BStr path;
    ASSERT_EQ(QueryPathOfRegTypeLib(LIBID_GreeterLibrary, 1, 0, LOCALE_NEUTRAL, path.put()), S_OK);
    EXPECT_EQ(vellum::utf8_from_utf16(path.view()), VELLUM_TEST_SERVER);

    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadRegTypeLib(LIBID_GreeterLibrary, 1, 0, 0x409, library.put()), S_OK)
        << "a locale without a registration of its own falls back to locale 0";
    BStr name;
    // Index -1 asks for the documentation of the library itself rather than of one of its types.
    ASSERT_EQ(library->GetDocumentation(-1, name.put(), nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(name.view(), greeter_library_name);
    ComPtr<ITypeInfo> type;
    ASSERT_EQ(library->GetTypeInfoOfGuid(IID_IGreeter, type.put()), S_OK);

    OLECHAR iid[39];
    StringFromGUID2(IID_IGreeter, iid, 39);
    HKEY key = nullptr;
    const std::u16string interface_key = u"Interface\\" + std::u16string(iid) + u"\\TypeLib";
    // Registering the type library must also have linked the interface to it under Interface, so
    // opening this key is check enough.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, interface_key.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);

    // The major version has to match, and the registered minor version must not be lower than the
    // one asked for. With 1.0 registered, 2.0 fails on the first rule and 1.1 on the second.
    EXPECT_EQ(LoadRegTypeLib(LIBID_GreeterLibrary, 2, 0, 0, library.put()), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(LoadRegTypeLib(LIBID_GreeterLibrary, 1, 1, 0, library.put()), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(ActivationTest, UnregisteredServerCanNoLongerBeCreatedOrFound)
{
    ASSERT_EQ(call_server("DllRegisterServer"), S_OK);
    ASSERT_EQ(call_server("DllUnregisterServer"), S_OK);
    ComPtr<IDispatch> greeter;
    EXPECT_EQ(CoCreateInstance(CLSID_Greeter, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, greeter.put_void()),
        REGDB_E_CLASSNOTREG);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(greeter_progid, &clsid), CO_E_CLASSSTRING);
    ComPtr<ITypeLib> library;
    EXPECT_EQ(LoadRegTypeLib(LIBID_GreeterLibrary, 1, 0, 0, library.put()), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(ActivationTest, UnknownClassesAndProgIdsFailWithTheStandardResults)
{
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(CLSID_Unregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.put_void()),
        REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object.get(), nullptr);
    CLSID clsid = CLSID_Unregistered;
    EXPECT_EQ(CLSIDFromProgID(u"No.Such.Program", &clsid), CO_E_CLASSSTRING);
    // This name contains the registry's key separator, and must give the same result as a name
    // that is simply not there.
    EXPECT_EQ(CLSIDFromProgID(u"CLSID\\Nested", &clsid), CO_E_CLASSSTRING);
}

TEST_F(ActivationTest, ServerLibraryProblemsHaveTheirOwnResults)
{
    ASSERT_EQ(call_server("DllRegisterServer"), S_OK);
    ComPtr<IClassFactory> factory;
    // The same class is registered three times with different paths, each replacing the last: a
    // server that refuses the class, a file that does not exist, and a library that is present but
    // does not work as a server.
    register_class(CLSID_Unregistered, VELLUM_TEST_SERVER);
    EXPECT_EQ(
        CoGetClassObject(CLSID_Unregistered, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.put_void()),
        CLASS_E_CLASSNOTAVAILABLE)
        << "the server serves only its own class";
    register_class(CLSID_Unregistered, registry_.folder() + "/missing.so");
    EXPECT_EQ(
        CoGetClassObject(CLSID_Unregistered, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.put_void()),
        CO_E_DLLNOTFOUND);
    register_class(CLSID_Unregistered, VELLUM_PLATFORM_LIBRARY);
    EXPECT_EQ(
        CoGetClassObject(CLSID_Unregistered, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.put_void()),
        CO_E_ERRORINDLL);
    EXPECT_EQ(CoGetClassObject(CLSID_Greeter, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory, factory.put_void()),
        REGDB_E_CLASSNOTREG);

    ASSERT_EQ(CoGetClassObject(CLSID_Greeter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.put_void()),
        S_OK);
    ComPtr<IUnknown> object;
    // Any non-null outer object requests aggregation, so the factory passes itself. Aggregation is
    // allowed only with IID_IUnknown, and asking for that leaves the outer object as the sole
    // reason to refuse.
    EXPECT_EQ(factory->CreateInstance(factory.get(), IID_IUnknown, object.put_void()), CLASS_E_NOAGGREGATION);
}

TEST_F(ActivationTest, ModuleThatAnotherUserCanWriteIsNotLoaded)
{
    // Copies of the test server that would load but for who may write them.
    const struct {
        // Each case changes one thing: the first two keep owner 0 and add a write permission, the
        // third adds no permission and changes the owner. The reason is the exact wording expected
        // inside the error description.
        const char* what;
        uid_t owner;
        std::filesystem::perms added;
        std::string reason;
    } cases[] = {
        {"writable by its group", 0, std::filesystem::perms::group_write, "writable by group or others"},
        {"writable by others", 0, std::filesystem::perms::others_write, "writable by group or others"},
        {"another user's", 1234, std::filesystem::perms::none, "owned by another user (uid 1234)"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        const std::filesystem::path copy = std::filesystem::path(registry_.folder()) / "server.so";
        // copy_file fails if the target exists, and a fresh copy also drops the permissions and
        // owner set by the previous case.
        std::filesystem::remove(copy);
        std::filesystem::copy_file(VELLUM_TEST_SERVER, copy);
        std::filesystem::permissions(copy, entry.added, std::filesystem::perm_options::add);
        // Giving a file to another user needs root privileges, so the test stops here without
        // them.
        ASSERT_EQ(::chown(copy.c_str(), entry.owner, entry.owner), 0);
        register_class(CLSID_Greeter, copy.string());
        // Clears the thread's error object, so that the one read below must come from this
        // activation.
        SetErrorInfo(0, nullptr);
        ComPtr<IClassFactory> factory;
        EXPECT_EQ(CoGetClassObject(CLSID_Greeter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.put_void()),
            E_ACCESSDENIED);
        EXPECT_EQ(factory.get(), nullptr);
        ComPtr<IErrorInfo> error;
        ASSERT_EQ(GetErrorInfo(0, error.put()), S_OK);
        BStr description;
        error->GetDescription(description.put());
        EXPECT_EQ(vellum::utf8_from_utf16(description.view()), "the server module '" + copy.string() +
                                                                   "' is not loaded: it is " + entry.reason +
                                                                   ", so it may hold another user's code");
    }
}

TEST_F(ActivationTest, RegistryThatCannotBeReadIsReportedAsThatByEveryLookup)
{
    ASSERT_EQ(call_server("DllRegisterServer"), S_OK);
    ComPtr<ITypeLib> library;
    // The library is loaded from its file while the registry is still intact, so RegisterTypeLib
    // below has a valid library and can fail only because of the registry.
    ASSERT_EQ(LoadTypeLib(vellum::utf16_from_utf8(VELLUM_TEST_SERVER).c_str(), library.put()), S_OK);
    std::string deep = "VELLUM-REGISTRY 1\n[HKEY_CLASSES_ROOT";
    // Each level adds a backslash and a letter, so the key path grows by 600000 characters, all in
    // one line.
    for (int level = 0; level < 300000; ++level) {
        deep += "\\k";
    }
    const struct {
        const char* what;
        std::string text;
        HRESULT expected;
    } cases[] = {
        {"not a registry", "not a registry\n", HRESULT_FROM_WIN32(ERROR_REGISTRY_CORRUPT)},
        {"a key 300000 levels deep", deep + "]\n", HRESULT_FROM_WIN32(ERROR_REGISTRY_CORRUPT)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        {
            // The inner block closes the stream, which flushes the text to disk before the lookups
            // read it. Truncating also discards what DllRegisterServer wrote, yet the calls must
            // report the unreadable registry and not a missing class.
            std::ofstream file(registry_.file(), std::ios::binary | std::ios::trunc);
            file << entry.text;
        }
        CLSID clsid{};
        EXPECT_EQ(CLSIDFromProgID(greeter_progid, &clsid), entry.expected);
        ComPtr<IDispatch> greeter;
        EXPECT_EQ(CoCreateInstance(CLSID_Greeter, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, greeter.put_void()),
            entry.expected);
        BStr path;
        EXPECT_EQ(QueryPathOfRegTypeLib(LIBID_GreeterLibrary, 1, 0, LOCALE_NEUTRAL, path.put()), entry.expected);
        ComPtr<ITypeLib> found;
        EXPECT_EQ(LoadRegTypeLib(LIBID_GreeterLibrary, 1, 0, 0, found.put()), entry.expected);
        // The calls that change the registry must fail in the same way as those that only read it.
        EXPECT_EQ(RegisterTypeLib(library.get(), vellum::utf16_from_utf8(VELLUM_TEST_SERVER).c_str(), nullptr),
            entry.expected);
        EXPECT_EQ(UnRegisterTypeLib(LIBID_GreeterLibrary, 1, 0, LOCALE_NEUTRAL, SYS_WIN64), entry.expected);
    }
}

TEST(ActivationOutsideApartmentTest, CreationNeedsAnApartment)
{
    TemporaryRegistry registry;
    ComPtr<IUnknown> object;
    // The class is not registered here either, so the result also shows that the missing apartment
    // is reported ahead of the missing class.
    EXPECT_EQ(CoCreateInstance(CLSID_Greeter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.put_void()),
        CO_E_NOTINITIALIZED);
}

TEST(ApartmentTest, EntriesAreCountedPerThreadAndModelsDoNotMix)
{
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    // The second entry succeeds with S_FALSE and raises the count to 2. The refused change of
    // model below does not count, so exactly two leaves bring it back to 0.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK)
        << "after the last leave the thread may choose again";
    // Balances the successful entry above, so the thread is left outside any apartment.
    CoUninitialize();
}

} // namespace
} // namespace vellum::testing
