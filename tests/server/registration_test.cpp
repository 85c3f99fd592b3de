// The server's entry points as a client and a registration tool see them:
// creation by program identifier and class identifier, the refused shape
// classes, unloading, and the registry entries written and removed.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/server/recording_dispatch.h"
#include "tests/server/server_client.h"
#include "vellum/com/live_objects.h"
#include "vellum/conversions/text.h"
#include "vellum/server/guids.h"

namespace vellum::testing {

namespace {

using server::CLSID_vl_Picture;

std::u16string guid_text(REFGUID guid)
{
    // A GUID in braces takes 38 characters, 32 digits, 4 hyphens and 2 braces, and the terminator
    // makes 39.
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

// Reads one text value under HKEY_CLASSES_ROOT, the key's default value when name is null. A
// missing key, a missing value and a failed read all give nullopt, so the tests can use one
// comparison for both presence and absence.
std::optional<std::u16string> registry_text(const std::u16string& path, LPCWSTR name = nullptr)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The zero fill terminates a shorter text even if it was stored without a terminator. The size
    // passed on is in bytes, 2048 for these 1024 characters; a longer value makes the query fail
    // and gives nullopt.
    char16_t data[1024] = {};
    DWORD size = sizeof data;
    const LSTATUS status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::optional<std::u16string>(data) : std::nullopt;
}

// The cast suits only exports that take no arguments and return an HRESULT; others, such as
// DllGetClassObject, are cast where they are used.
HRESULT entry_point(const char* name) { return reinterpret_cast<HRESULT (*)()>(server_function(name))(); }

using RegistrationTest = ServerTest;

TEST_F(RegistrationTest, PictureIsCreatedByEitherProgIdAndByClassId)
{
    // The versioned and the version-independent identifier must both lead to the same class.
    for (const char16_t* progid : {u"VellumServer.vl_Picture", u"VellumServer.vl_Picture.1"}) {
        CLSID clsid{};
        EXPECT_EQ(CLSIDFromProgID(progid, &clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_vl_Picture);
    }
    com::ComPtr<IDispatch> first;
    com::ComPtr<IDispatch> second;
    ASSERT_EQ(CoCreateInstance(CLSID_vl_Picture, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, first.put_void()), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_vl_Picture, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, second.put_void()),
        S_OK);
    // Two creations must give two objects, and marking the first dirty must not show in the
    // second, so no state is shared between pictures.
    EXPECT_FALSE(same_object(first.get(), second.get()));
    call(*first, u"SetDirty");
    EXPECT_EQ(call(*first, u"IsDirty").value().boolVal, VARIANT_TRUE);
    EXPECT_EQ(call(*second, u"IsDirty").value().boolVal, VARIANT_FALSE);
}

TEST_F(RegistrationTest, ShapeClassesHaveNoClassObject)
{
    using GetClassObject = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
    const auto get_class_object = reinterpret_cast<GetClassObject>(server_function("DllGetClassObject"));
    // The library's own identifier is in the list as a GUID that names no class at all; it has to
    // be refused in the same way as the shapes.
    for (const CLSID& clsid : {server::CLSID_vl_Circle, server::CLSID_vl_Ellipse, server::CLSID_vl_Line,
             server::CLSID_vl_Rectangle, server::LIBID_VellumServer}) {
        SCOPED_TRACE(utf8_from_utf16(guid_text(clsid)));
        // Starting from a non-null marker shows that the refusal itself sets the pointer to null.
        void* factory = reinterpret_cast<void*>(1);
        EXPECT_EQ(get_class_object(clsid, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(factory, nullptr);
        com::ComPtr<IDispatch> object;
        // Creation through the platform has to fail too, but with no particular code required.
        EXPECT_TRUE(FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.put_void())));
    }
}

TEST_F(RegistrationTest, LibraryCanUnloadOnlyWithNothingAliveAndNoLock)
{
    EXPECT_EQ(entry_point("DllCanUnloadNow"), S_OK);
    // Later counts are compared with this one, so objects already alive in the process do not
    // matter.
    const int64_t live_before = com::live_object_count();
    com::ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_vl_Picture, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.put_void()),
        S_OK);
    EXPECT_EQ(entry_point("DllCanUnloadNow"), S_OK) << "the class object alone does not hold the library";
    EXPECT_EQ(com::live_object_count(), live_before) << "the class object does not count as live";
    // A lock alone must hold the library, with no picture alive, and releasing it must let go
    // again.
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(entry_point("DllCanUnloadNow"), S_FALSE);
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(entry_point("DllCanUnloadNow"), S_OK);

    // This object is made by the test, not by the library. It raises the process-wide count by
    // one, yet DllCanUnloadNow must still answer S_OK, so the two cannot rest on the same number.
    const auto client_object = com::make<RecordingDispatch>();
    EXPECT_EQ(com::live_object_count(), live_before + 1);
    EXPECT_EQ(entry_point("DllCanUnloadNow"), S_OK) << "the client's own objects do not hold the library";

    com::ComPtr<IDispatch> picture;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, picture.put_void()), S_OK);
    EXPECT_EQ(com::live_object_count(), live_before + 2) << "the library's objects count in the whole process's";
    EXPECT_EQ(entry_point("DllCanUnloadNow"), S_FALSE) << "a picture is still alive";
    // The shape outlives the picture that made it, which shows that a shape holds the library by
    // itself. Only when it goes too may the library unload.
    auto circle = object_of(call(*picture, u"NewCircle", singles({1, 2, 3})));
    picture.reset();
    EXPECT_EQ(entry_point("DllCanUnloadNow"), S_FALSE) << "a shape is still alive";
    circle.reset();
    EXPECT_EQ(entry_point("DllCanUnloadNow"), S_OK);
}

TEST_F(RegistrationTest, CreationRefusesAggregation)
{
    com::ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_vl_Picture, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.put_void()),
        S_OK);
    // Any non-null outer object is enough to ask for aggregation, so the factory's own IUnknown
    // stands in for one.
    com::ComPtr<IUnknown> outer = factory.query<IUnknown>();
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
}

TEST_F(RegistrationTest, RegistrationWritesTheClassAndLibraryAndUnregistrationRemovesThem)
{
    const std::u16string clsid = guid_text(CLSID_vl_Picture);
    const std::u16string libid = guid_text(server::LIBID_VellumServer);
    const std::u16string server_file = utf16_from_utf8(VELLUM_SERVER_LIBRARY);
    // Each row is a key, a value name and the expected text; a null name means the key's default
    // value. The same table is used twice, first to find every entry and then, after
    // unregistration, to find none.
    const struct {
        std::u16string key;
        LPCWSTR name;
        std::u16string text;
    } entries[] = {
        {u"CLSID\\" + clsid + u"\\InprocServer32", nullptr, server_file},
        {u"CLSID\\" + clsid + u"\\InprocServer32", u"ThreadingModel", u"Apartment"},
        {u"CLSID\\" + clsid + u"\\ProgID", nullptr, u"VellumServer.vl_Picture.1"},
        {u"CLSID\\" + clsid + u"\\VersionIndependentProgID", nullptr, u"VellumServer.vl_Picture"},
        {u"CLSID\\" + clsid + u"\\TypeLib", nullptr, libid},
        {u"VellumServer.vl_Picture\\CLSID", nullptr, clsid},
        {u"VellumServer.vl_Picture\\CurVer", nullptr, u"VellumServer.vl_Picture.1"},
        {u"VellumServer.vl_Picture.1\\CLSID", nullptr, clsid},
        {u"TypeLib\\" + libid + u"\\1.1", nullptr, u"VellumServer"},
        {u"TypeLib\\" + libid + u"\\1.1\\0\\win32", nullptr, server_file},
        {u"Interface\\" + guid_text(server::IID__vl_Picture), nullptr, u"_vl_Picture"},
        {u"Interface\\" + guid_text(server::IID__vl_Circle), nullptr, u"_vl_Circle"},
        {u"Interface\\" + guid_text(server::IID__vl_Ellipse), nullptr, u"_vl_Ellipse"},
        {u"Interface\\" + guid_text(server::IID__vl_Line), nullptr, u"_vl_Line"},
        {u"Interface\\" + guid_text(server::IID__vl_Rectangle), nullptr, u"_vl_Rectangle"},
        {u"Interface\\" + guid_text(server::IID__vl_ShapeList), nullptr, u"_vl_ShapeList"},
        {u"Interface\\" + guid_text(server::IID__vl_BoxCorners), nullptr, u"_vl_BoxCorners"},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(utf8_from_utf16(entry.key));
        EXPECT_EQ(registry_text(entry.key, entry.name), entry.text);
    }
    // Shapes have interface entries but cannot be created, so nothing is expected under a class
    // key for them.
    EXPECT_EQ(registry_text(u"CLSID\\" + guid_text(server::CLSID_vl_Circle)), std::nullopt);

    ASSERT_EQ(entry_point("DllUnregisterServer"), S_OK);
    for (const auto& entry : entries) {
        SCOPED_TRACE(utf8_from_utf16(entry.key));
        EXPECT_EQ(registry_text(entry.key, entry.name), std::nullopt);
    }
    EXPECT_EQ(registry_text(u"CLSID\\" + clsid), std::nullopt);
    EXPECT_EQ(registry_text(u"TypeLib\\" + libid), std::nullopt);
    CLSID found{};
    // With its key gone, the program identifier no longer resolves to a class.
    EXPECT_EQ(CLSIDFromProgID(u"VellumServer.vl_Picture", &found), CO_E_CLASSSTRING);
    // Unregistering twice must succeed, so that a repeated removal is not reported as an error.
    EXPECT_EQ(entry_point("DllUnregisterServer"), S_OK) << "nothing left to remove";
}

TEST_F(RegistrationTest, RegistrationReportsARegistryFileThatIsNotOneAndLeavesItAlone)
{
    const std::string corrupt = "not a registry\n";
    {
        // The fixture has already registered the server, so truncating replaces a valid registry.
        // The inner scope closes the stream, which puts the text on disk before the entry points
        // read the file.
        std::ofstream file(registry_.file(), std::ios::binary | std::ios::trunc);
        file << corrupt;
    }
    EXPECT_EQ(entry_point("DllRegisterServer"), HRESULT_FROM_WIN32(ERROR_REGISTRY_CORRUPT));
    EXPECT_EQ(entry_point("DllUnregisterServer"), HRESULT_FROM_WIN32(ERROR_REGISTRY_CORRUPT));
    std::ifstream file(registry_.file(), std::ios::binary);
    // Reading the bytes back shows that neither entry point rewrote a file it could not
    // understand.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), corrupt);
}

TEST_F(RegistrationTest, TypeLibraryIsFiledUnderTheSystemItNames)
{
    com::ComPtr<ITypeLib> library;
    // Version 1.0 is asked for and the library filed under 1.1 is found, since a higher minor
    // version of the same major version satisfies the request.
    ASSERT_EQ(LoadRegTypeLib(server::LIBID_VellumServer, 1, 0, LOCALE_NEUTRAL, library.put()), S_OK);
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    // Copied out first, because the attributes may not be read after ReleaseTLibAttr.
    const SYSKIND system = attributes->syskind;
    library->ReleaseTLibAttr(attributes);
    ASSERT_TRUE(system == SYS_WIN32 || system == SYS_WIN64);
    // The last part of the key follows the system kind stored in the library itself, not the one
    // the test was built for.
    const std::u16string key = u"TypeLib\\" + guid_text(server::LIBID_VellumServer) + u"\\1.1\\0\\" +
                               (system == SYS_WIN64 ? u"win64" : u"win32");
    EXPECT_EQ(registry_text(key), utf16_from_utf8(VELLUM_SERVER_LIBRARY));
    library.reset();
    ASSERT_EQ(entry_point("DllUnregisterServer"), S_OK);
    EXPECT_EQ(registry_text(key), std::nullopt) << "unregistration removes it from the same place";
}

TEST_F(RegistrationTest, VersionStringsAreThoseOfTheVersionBlock)
{
    using VersionValue = LPCOLESTR (*)(LPCOLESTR);
    const auto value = reinterpret_cast<VersionValue>(server_function("DllGetVersionValue"));
    ASSERT_NE(value, nullptr);
    const struct {
        const char16_t* name;
        const char16_t* text;
    } expected[] = {{u"ProductName", u"VellumServer"}, {u"InternalName", u"VellumServer"},
        {u"OriginalFilename", u"VellumServer.dll"}, {u"FileVersion", u"1.00"}, {u"ProductVersion", u"1.00"},
        {u"OLESelfRegister", u""}};
    for (const auto& entry : expected) {
        SCOPED_TRACE(utf8_from_utf16(entry.name));
        // Stops here on a missing value, since building a string from null is undefined.
        ASSERT_NE(value(entry.name), nullptr);
        EXPECT_EQ(std::u16string(value(entry.name)), entry.text);
    }
    EXPECT_EQ(value(u"Comments"), nullptr);
}

} // namespace

} // namespace vellum::testing
