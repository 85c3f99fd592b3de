// VellumServer.dll as a C++ client on Windows uses it: its registration,
// CoCreateInstance, early-bound calls through the header that widl makes
// from the IDL, IDispatch by dispatch id, the shape list and box corners
// in this apartment and through the system's marshalling in another,
// error information, and the DLL's own entry points. Arguments: the registered DLL's path and a
// scratch folder. Prints every failed check, ends with "N passed, N failed"
// and exits 1 when any check failed.

#include <cstdio>
#include <cwchar>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "VellumServer_h.h"
#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/variant.h"

namespace {

using vellum::com::BStr;
using vellum::com::ComPtr;
using vellum::com::Variant;

// Totals of all tests, changed by check alone. Plain ints do, though the second apartment's thread
// checks too: the first thread then sits in CoWaitForMultipleHandles and runs no checks of its
// own.
int passed = 0;
int failed = 0;

// Counts the outcome, prints it only on failure and returns either way. A failed check does not
// stop a test, which is why callers test their pointers again before using them.
void check(bool condition, const std::string& what)
{
    if (condition) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

// Eight digits with leading zeros, so S_OK prints as 0x00000000. With the prefix and the
// terminator that is 11 characters of the 16. Dispatch ids and type flags are printed through it
// too.
std::string hex(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// Compares the exact code rather than SUCCEEDED, so S_FALSE where S_OK is expected counts as a
// failure.
void check_result(HRESULT result, HRESULT expected, const std::string& what)
{
    check(result == expected, what + ": got " + hex(result) + ", expected " + hex(expected));
}

// Converts character by character, so only ASCII comes through intact. It serves the messages; the
// comparisons use the wide text.
std::string narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

// The braced form that the registry uses in its key names. It takes 38 characters and a
// terminator, 39 of the 40 given.
std::wstring guid_text(REFGUID guid)
{
    wchar_t text[40];
    StringFromGUID2(guid, text, 40);
    return text;
}

// The sizes come first because _wcsnicmp stops after a.size() characters and would accept a longer
// b with the same beginning.
bool same_text_ignoring_case(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && _wcsnicmp(a.data(), b.data(), a.size()) == 0;
}

// A value of the registry, in this process's own view (32- or 64-bit), or
// nothing when the key or the value is missing.
std::wstring registry_text(const std::wstring& key, const wchar_t* value_name = nullptr)
{
    // size goes in as bytes, not characters. A text too long for the buffer makes RegGetValueW
    // fail, so it reads as missing too.
    wchar_t value[1024];
    DWORD size = sizeof value;
    // A null value_name reads the key's default value. RRF_RT_REG_SZ refuses values of another
    // type, and RegGetValueW terminates the text itself, so the buffer can be returned as a
    // string.
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), value_name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS) {
        // No expected text looks like this, so a missing value fails its comparison and the
        // message says why.
        return L"<missing>";
    }
    return value;
}

// Registry texts compare as the registry compares its names: ignoring case.
void check_text(std::wstring_view actual, std::wstring_view expected, const std::string& what)
{
    check(same_text_ignoring_case(actual, expected),
        what + ": got \"" + narrow(actual) + "\", expected \"" + narrow(expected) + "\"");
}

// Compares exactly, letter case included, unlike check_text; the narrowing touches the message
// alone.
void check_bstr(const BStr& actual, std::u16string_view expected, const std::string& what)
{
    const std::u16string_view got = actual.view();
    check(got == expected, what + ": got \"" + std::string(got.begin(), got.end()) + "\", expected \"" +
                               std::string(expected.begin(), expected.end()) + "\"");
}

// Reads the keys that activation and marshalling go by, then has COM itself resolve the program id
// and the type library. The DLL must already be registered under the path given here; only letter
// case may differ.
void test_registration(const std::wstring& dll_path)
{
    const std::wstring clsid = L"CLSID\\" + guid_text(CLSID_vl_Picture);
    check(same_text_ignoring_case(registry_text(clsid + L"\\InprocServer32"), dll_path),
        "InprocServer32 names the DLL");
    // Under this model a single-threaded apartment, such as the one wmain enters, gets direct
    // pointers, while a thread in another apartment needs a proxy.
    check_text(registry_text(clsid + L"\\InprocServer32", L"ThreadingModel"), L"Apartment", "ThreadingModel");
    check_text(registry_text(L"VellumServer.vl_Picture\\CLSID"), guid_text(CLSID_vl_Picture), "the program id's class");
    check_text(registry_text(clsid + L"\\VersionIndependentProgID"), L"VellumServer.vl_Picture",
        "the version-independent program id");
    check_text(registry_text(clsid + L"\\TypeLib"), guid_text(LIBID_VellumServer), "the class's type library");

    // A type library is registered per platform below its version and language: with 8-byte
    // pointers the key ends in 1.1\0\win64, with 4-byte pointers in 1.1\0\win32.
    const wchar_t* platform = sizeof(void*) == 8 ? L"win64" : L"win32";
    const std::wstring library = L"TypeLib\\" + guid_text(LIBID_VellumServer) + L"\\1.1";
    check(same_text_ignoring_case(registry_text(library + L"\\0\\" + platform), dll_path), "the type library's file");

    const std::wstring interface_key = L"Interface\\" + guid_text(IID__vl_Picture);
    check_text(registry_text(interface_key), L"_vl_Picture", "the interface's name");
    // The standard automation marshaller carries calls between apartments.
    check_text(registry_text(interface_key + L"\\ProxyStubClsid32"), L"{00020424-0000-0000-C000-000000000046}",
        "the interface's marshaller");
    // These two need the marshaller as much as _vl_Picture does: from_second_apartment uses both
    // through proxies.
    for (const GUID* added : {&IID__vl_ShapeList, &IID__vl_BoxCorners}) {
        check_text(registry_text(L"Interface\\" + guid_text(*added) + L"\\ProxyStubClsid32"),
            L"{00020424-0000-0000-C000-000000000046}", "an added interface's marshaller");
    }

    CLSID found{};
    check_result(CLSIDFromProgID(L"VellumServer.vl_Picture", &found), S_OK, "CLSIDFromProgID");
    check(IsEqualCLSID(found, CLSID_vl_Picture), "CLSIDFromProgID gives vl_Picture's class id");

    ComPtr<ITypeLib> type_library;
    // A client of version 1.0 finds 1.1, which holds all that 1.0 did.
    check_result(LoadRegTypeLib(LIBID_VellumServer, 1, 0, 0, type_library.put()), S_OK, "LoadRegTypeLib");
    if (type_library) {
        // Only the count and one lookup by identifier here; test_type_library_entries goes through
        // the entries one by one.
        check(type_library->GetTypeInfoCount() == 12, "the type library holds twelve entries");
        ComPtr<ITypeInfo> info;
        check_result(type_library->GetTypeInfoOfGuid(IID__vl_Circle, info.put()), S_OK,
            "the type library describes _vl_Circle");
    }
}

// Drives one picture through its vtable in a sequence where later steps lean on earlier ones: the
// circle is made first and so lies under the rectangle, which is then found, selected, sent to the
// bottom and removed.
void test_early_bound()
{
    ComPtr<_vl_Picture> picture;
    check_result(CoCreateInstance(CLSID_vl_Picture, nullptr, CLSCTX_INPROC_SERVER, IID__vl_Picture, picture.put_void()),
        S_OK, "CoCreateInstance of vl_Picture");
    // The failed creation is already counted, and nothing below can run without a picture.
    if (!picture) {
        return;
    }
    // Starts as 1, which is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the check passes
    // only when IsDirty has written its answer.
    VARIANT_BOOL dirty = 1;
    check_result(picture->IsDirty(&dirty), S_OK, "IsDirty");
    check(dirty == VARIANT_FALSE, "a new picture is clean");

    ComPtr<_vl_Circle> circle;
    check_result(picture->NewCircle(10, 20, 5, circle.put()), S_OK, "NewCircle");
    picture->IsDirty(&dirty);
    check(dirty == VARIANT_TRUE, "NewCircle marks the picture dirty");
    float x0 = 0;
    circle->get_X0(&x0);
    check(x0 == 10, "the circle's X0");
    BStr record;
    // Read while the circle still has just the values NewCircle gave it; whole numbers appear in
    // the record without a decimal part.
    check_result(circle->get_Serialization(record.put()), S_OK, "get_Serialization");
    check_bstr(record, u"Circle(X0(10)Y0(20)Radius(5))", "the circle's record");
    check_result(circle->put_DrawWidth(3), S_OK, "put_DrawWidth");
    SHORT width = 0;
    circle->get_DrawWidth(&width);
    check(width == 3, "DrawWidth after put");

    ComPtr<_vl_Rectangle> box;
    check_result(picture->NewRectangle(50, 40, 10, 20, box.put()), S_OK, "NewRectangle");
    ComPtr<IDispatch> hit;
    // The box spans 10 to 50 by 20 to 40 and holds (30, 30). The circle's centre (10, 20) is about
    // 22.4 away, far beyond its radius of 5, so the rectangle is the one shape there.
    check_result(picture->ObjectAt(30, 30, hit.put()), S_OK, "ObjectAt");
    // COM defines identity by the IUnknown pointer alone. An IDispatch pointer and a _vl_Rectangle
    // pointer to one object may differ, so both are compared through IUnknown.
    ComPtr<IUnknown> hit_identity = hit.query<IUnknown>();
    check(hit_identity && hit_identity == box.query<IUnknown>(), "ObjectAt gives the rectangle on top");
    check_result(picture->putref_SelectedObject(hit.get()), S_OK, "putref_SelectedObject");
    VARIANT_BOOL selected = 0;
    box->get_Selected(&selected);
    check(selected == VARIANT_TRUE, "the selected rectangle's Selected");
    check_result(picture->SelectedObjectToBottom(), S_OK, "SelectedObjectToBottom");
    // A callee overwrites an out-parameter without releasing what it held, so the old reference is
    // let go before the pointer is reused.
    hit.reset();
    // Here the order decides: (12, 20) is 2 from the circle's centre, inside its radius of 5, and
    // also touches the top edge of the box. With the box at the bottom the circle must answer.
    picture->ObjectAt(12, 20, hit.put());
    check(hit.query<IUnknown>() == circle.query<IUnknown>(), "after SelectedObjectToBottom the circle is on top");

    check_result(picture->RemoveSelectedObject(), S_OK, "RemoveSelectedObject");
    // The first removal took the selection with it, so the same call now has nothing to act on.
    check(picture->RemoveSelectedObject() != S_OK, "RemoveSelectedObject with nothing selected fails");
}

// One GetIDsOfNames lookup. kind has to match a word in test_by_dispatch_id's table of shapes,
// since a word without a match there stands for the picture.
struct DispidCase {
    const char* kind;
    const wchar_t* name;
    DISPID expected; // DISPID_UNKNOWN: the name is not found
};

// The same name has its own dispatch id in each class.
constexpr DispidCase dispid_cases[] = {
    {"circle", L"Draw", 0x60030001},
    {"line", L"Draw", 0x60030001},
    {"rectangle", L"Draw", 0x60030001},
    {"ellipse", L"Draw", 0x60030002},
    {"circle", L"IsAt", 0x60030002},
    {"ellipse", L"IsAt", 0x60030003},
    {"circle", L"DrawWidth", 0x40030004},
    {"line", L"DrawWidth", 0x40030005},
    {"ellipse", L"DrawWidth", 0x40030005},
    {"line", L"X1", 0x40030001},
    {"rectangle", L"X1", DISPID_UNKNOWN},
    {"ellipse", L"Y2", DISPID_UNKNOWN},
    {"circle", L"Serialization", 0x68030000},
    {"rectangle", L"SetCoordinates", 0x60030003},
    {"picture", L"NewCircle", 0x60030007},
    {"picture", L"SelectedObject", 0x68030000},
    {"picture", L"FileTitle", 0x68030001},
};

// Invokes member id on object with the arguments given in the call's order.
HRESULT invoke(IDispatch* object, DISPID id, WORD flags, const std::vector<VARIANT>& arguments, Variant& result,
    EXCEPINFO* error = nullptr)
{
    // DISPPARAMS holds its arguments last first: (10, 20, 5) is passed as 5, 20, 10. The copies
    // are shallow, so a string or object in them still belongs to the caller.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // Automation wants the new value of a property put as a named argument, DISPID_PROPERTYPUT,
    // and named arguments lead the array. The puts made here have one argument each, so that one
    // is the value.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        parameters.rgdispidNamedArgs = &named;
        parameters.cNamedArgs = 1;
    }
    // Receives the position of an argument of the wrong type. It is not passed on, as callers
    // judge a call by its HRESULT and exception record.
    UINT bad_argument = 0;
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result.put(), error, &bad_argument);
}

// Coordinates are singles in the early-bound interface as well, so passing VT_R4 keeps conversions
// out of the call. The variant owns nothing and needs no clearing.
VARIANT single(float value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R4;
    v.fltVal = value;
    return v;
}

// Acts as a client compiled with fixed dispatch ids: it makes the shapes by factory id, looks
// names up in each class, then uses the circle's members by id. The ids are written out because
// such a client keeps its old numbers, whatever GetIDsOfNames answers later.
void test_by_dispatch_id()
{
    ComPtr<IDispatch> picture;
    check_result(CoCreateInstance(CLSID_vl_Picture, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, picture.put_void()),
        S_OK, "CoCreateInstance for IDispatch");
    if (!picture) {
        return;
    }
    // A factory's id and arguments, and the shape it made. shape starts empty, is filled by the
    // first loop and is found again by kind in the second.
    struct Made {
        const char* kind;
        DISPID factory;
        std::vector<VARIANT> arguments;
        ComPtr<IDispatch> shape;
    } made[] = {
        {"circle", 0x60030007, {single(10), single(20), single(5)}, {}},
        {"ellipse", 0x60030008, {single(0), single(0), single(200), single(100)}, {}},
        {"rectangle", 0x60030009, {single(0), single(0), single(10), single(10)}, {}},
        {"line", 0x6003000A, {single(0), single(0), single(100), single(0)}, {}},
    };
    for (Made& shape : made) {
        Variant result;
        check_result(invoke(picture.get(), shape.factory, DISPATCH_METHOD, shape.arguments, result), S_OK,
            std::string("factory by id for ") + shape.kind);
        check(result.type() == VT_DISPATCH && result.value().pdispVal != nullptr,
            std::string("the factory gives an object: ") + shape.kind);
        // A factory that gave no object leaves shape empty; the check above has counted that, and
        // the name cases of this kind are then passed over.
        if (result.type() == VT_DISPATCH) {
            shape.shape = ComPtr<IDispatch>(result.value().pdispVal);
        }
    }
    for (const DispidCase& item : dispid_cases) {
        // The picture stands unless kind matches a made shape. "picture" is not in made, so its
        // cases stay with the picture itself.
        IDispatch* object = picture.get();
        for (const Made& shape : made) {
            if (std::string_view(shape.kind) == item.kind) {
                object = shape.shape.get();
            }
        }
        if (object == nullptr) {
            continue;
        }
        // The parameter type lacks const, though GetIDsOfNames only reads the names.
        LPOLESTR name = const_cast<LPOLESTR>(item.name);
        // An id that no case expects, so one left unwritten cannot pass for a right answer.
        DISPID id = 0x12345;
        const HRESULT result = object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
        const std::string what = std::string(item.kind) + "." + narrow(item.name);
        // A rectangle's X1 belongs to its separate _vl_BoxCorners interface, as check_corners
        // shows, so the shape's own dispatch must not know the name.
        if (item.expected == DISPID_UNKNOWN) {
            check_result(result, DISP_E_UNKNOWNNAME, what + " is not found");
        } else {
            check(result == S_OK && id == item.expected,
                what + ": got " + hex(id) + ", expected " + hex(item.expected));
        }
    }

    // The circle made at (10, 20) with radius 5; the values expected below come from those
    // arguments. Reordering made would break this index.
    IDispatch* circle = made[0].shape.get();
    if (circle == nullptr) {
        return;
    }
    Variant value;
    check_result(invoke(circle, 0x40030003, DISPATCH_PROPERTYGET, {}, value), S_OK, "Radius by id");
    check(value.type() == VT_R4 && value.value().fltVal == 5, "Radius by id is the single 5");
    VARIANT width;
    VariantInit(&width);
    // DrawWidth is a SHORT in the early-bound interface, so it goes in as VT_I2 and has to come
    // back as VT_I2, not merely as an equal number.
    width.vt = VT_I2;
    width.iVal = 7;
    Variant ignored;
    check_result(invoke(circle, 0x40030004, DISPATCH_PROPERTYPUT, {width}, ignored), S_OK, "DrawWidth put by id");
    check_result(invoke(circle, 0x40030004, DISPATCH_PROPERTYGET, {}, value), S_OK, "DrawWidth get by id");
    check(value.type() == VT_I2 && value.value().iVal == 7, "DrawWidth by id is the 16-bit 7");
    check_result(invoke(circle, 0x60030002, DISPATCH_METHOD, {single(10), single(20)}, value), S_OK, "IsAt by id");
    check(value.type() == VT_BOOL && value.value().boolVal == VARIANT_TRUE, "IsAt by id at the centre is true");
    // By plain geometry only the circle holds (10, 20). For the ellipse 0.9² + 0.6² = 1.17 exceeds
    // 1, the rectangle ends at y = 10 and the line runs along y = 0. The check itself accepts any
    // shape.
    check_result(invoke(picture.get(), 0x6003000B, DISPATCH_METHOD, {single(10), single(20)}, value), S_OK,
        "ObjectAt by id");
    check(value.type() == VT_DISPATCH && value.value().pdispVal != nullptr, "ObjectAt by id finds a shape");
    // An id that no member has must give the code for an unknown member, not DISP_E_EXCEPTION,
    // which would mean that a member ran and failed.
    check_result(invoke(circle, 0x7777, DISPATCH_METHOD, {}, value), DISP_E_MEMBERNOTFOUND, "an unknown dispatch id");
}

// Whether object is shape's object.
bool is_shape(IDispatch* object, IDispatch* shape)
{
    ComPtr<IUnknown> a;
    ComPtr<IUnknown> b;
    // Two nulls do not count as the same shape, so lookups that failed on both sides cannot pass
    // as equal.
    if (object == nullptr || shape == nullptr) {
        return false;
    }
    // Such pointers compare only within one apartment, which is why the second apartment gathers
    // its own pointers to the shapes. The test of a below keeps two failed queries from comparing
    // equal.
    object->QueryInterface(IID_IUnknown, a.put_void());
    shape->QueryInterface(IID_IUnknown, b.put_void());
    return a && a == b;
}

// A variant of another type, an empty one included, is no match, so pdispVal is read only when it
// is the active member.
bool is_shape(const VARIANT& value, IDispatch* shape)
{
    return value.vt == VT_DISPATCH && is_shape(value.pdispVal, shape);
}

// The shape list early-bound, then through its own IDispatch as a script
// engine's For Each goes: _NewEnum through Invoke, then IEnumVARIANT::Next.
// shapes are the picture's, bottom first, as this apartment sees them.
void check_shape_list(_vl_ShapeList& list, const std::vector<ComPtr<IDispatch>>& shapes, bool own_apartment,
    const std::string& how)
{
    LONG count = 0;
    check_result(list.get_Count(&count), S_OK, how + ": get_Count");
    check(count == static_cast<LONG>(shapes.size()), how + ": Count is " + std::to_string(count));
    // Item counts from 1 and shapes from 0, hence index - 1. The second bound keeps that in range
    // when Count gives too many.
    for (LONG index = 1; index <= count && index <= static_cast<LONG>(shapes.size()); ++index) {
        ComPtr<IDispatch> item;
        check_result(list.Item(index, item.put()), S_OK, how + ": Item");
        check(is_shape(item.get(), shapes[index - 1].get()), how + ": Item " + std::to_string(index));
        LONG found = 0;
        // IndexOf has to undo Item: the shape at position 2 must answer 2.
        check_result(list.IndexOf(shapes[index - 1].get(), &found), S_OK, how + ": IndexOf");
        check(found == index, how + ": IndexOf gives " + std::to_string(found));
    }
    IDispatch* none = nullptr;
    // The first index past the end, so 4 for the three shapes of test_shape_list.
    check_result(list.Item(count + 1, &none), DISP_E_BADINDEX, how + ": Item beyond Count");
    // Wine's marshalling leaves the error information of an early-bound
    // call behind on the object's thread; Invoke's exception record travels.
    if (own_apartment) {
        ComPtr<IErrorInfo> info;
        BStr description;
        // GetErrorInfo takes the error object off the thread, and a later call may replace it, so
        // it is asked directly after the failing Item. Without one, description stays empty and
        // the check fails.
        if (GetErrorInfo(0, info.put()) == S_OK) {
            info->GetDescription(description.put());
        }
        check(description.length() > 0, how + ": the bad index comes with a description");
    }
    VARIANT beyond;
    VariantInit(&beyond);
    beyond.vt = VT_I4;
    beyond.lVal = count + 1;
    // Zeroed so that strings Invoke leaves unset are null, which the check below can test and
    // SysFreeString accepts.
    EXCEPINFO exception{};
    Variant ignored;
    // The same bad index by the late-bound way: Invoke itself returns DISP_E_EXCEPTION, and the
    // member's own code moves into scode.
    check_result(invoke(&list, DISPID_VALUE, DISPATCH_METHOD, {beyond}, ignored, &exception), DISP_E_EXCEPTION,
        how + ": Item beyond Count by Invoke");
    check(exception.scode == DISP_E_BADINDEX && exception.bstrDescription != nullptr &&
              SysStringLen(exception.bstrDescription) > 0,
        how + ": by Invoke, DISP_E_BADINDEX with a description");
    // The strings of an exception record belong to the caller of Invoke.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);

    Variant first;
    VARIANT one_index;
    VariantInit(&one_index);
    one_index.vt = VT_I4;
    one_index.lVal = 1;
    // Script engines send both flags for list(1), as the syntax does not tell a method from a
    // property read; the default member has to accept the pair.
    check_result(invoke(&list, DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {one_index}, first), S_OK,
        how + ": the default member by Invoke");
    check(is_shape(first.value(), shapes.front().get()), how + ": the default member gives the bottom shape");
    Variant made;
    check_result(invoke(&list, DISPID_NEWENUM, DISPATCH_PROPERTYGET, {}, made), S_OK, how + ": _NewEnum by Invoke");
    ComPtr<IEnumVARIANT> items;
    // The enumerator arrives as a plain IUnknown, so a client has to ask it for IEnumVARIANT
    // before it can call Next.
    if (made.type() == VT_UNKNOWN && made.value().punkVal != nullptr) {
        made.value().punkVal->QueryInterface(IID_IEnumVARIANT, items.put_void());
    }
    check(static_cast<bool>(items), how + ": _NewEnum gives an IEnumVARIANT");
    if (!items) {
        return;
    }
    // One slot more than there are shapes: asked for 4 with 3 left, Next fills 3, reports 3 in
    // fetched and returns S_FALSE rather than S_OK.
    std::vector<VARIANT> got(shapes.size() + 1);
    ULONG fetched = 0;
    check_result(items->Next(static_cast<ULONG>(got.size()), got.data(), &fetched), S_FALSE,
        how + ": Next past the end");
    check(fetched == shapes.size(), how + ": Next fetched " + std::to_string(fetched));
    for (ULONG i = 0; i < fetched && i < shapes.size(); ++i) {
        check(is_shape(got[i], shapes[i].get()), how + ": the enumerator's item " + std::to_string(i));
        // Next hands over a reference with each item. One left uncleared would keep a shape alive,
        // and DllCanUnloadNow would then answer S_FALSE in test_entry_points.
        VariantClear(&got[i]);
    }
    // The enumerator stands at its end after the Next above, so it is rewound before one item, the
    // bottom shape, is skipped.
    check_result(items->Reset(), S_OK, how + ": Reset");
    check_result(items->Skip(1), S_OK, how + ": Skip");
    ComPtr<IEnumVARIANT> copy;
    // A clone takes over the position as well as the items, so its first Next must give shapes[1]
    // and not start again from the bottom.
    check_result(items->Clone(copy.put()), S_OK, how + ": Clone");
    VARIANT second;
    // An empty variant is valid for both is_shape and VariantClear if Next writes nothing.
    VariantInit(&second);
    if (copy) {
        // The count pointer may be null because exactly one item is asked for.
        check_result(copy->Next(1, &second, nullptr), S_OK, how + ": the clone's Next");
        check(shapes.size() > 1 && is_shape(second, shapes[1].get()), how + ": the clone goes on from the second");
        VariantClear(&second);
    }
}

// A rectangle made as (50, 40, 10, 20): its corners early-bound and through
// their own IDispatch, put in order as SetCoordinates puts them; left as
// they were.
void check_corners(IDispatch& box, const std::string& how)
{
    ComPtr<_vl_BoxCorners> corners;
    check_result(box.QueryInterface(IID__vl_BoxCorners, corners.put_void()), S_OK, how + ": the box's corners");
    if (!corners) {
        return;
    }
    float x1 = 0;
    float y2 = 0;
    corners->get_X1(&x1);
    corners->get_Y2(&y2);
    // The box was given X as 50 then 10 and Y as 40 then 20. In order, X1 is the smaller 10 and Y2
    // the larger 40.
    check(x1 == 10 && y2 == 40, how + ": the corners in order");
    // 60 lies beyond X2, which is 50, so the two change places: X1 becomes 50 and X2 becomes 60,
    // as the read of X2 confirms.
    check_result(corners->put_X1(60), S_OK, how + ": put_X1");
    Variant x2;
    check_result(invoke(corners.get(), 0x68050003, DISPATCH_PROPERTYGET, {}, x2), S_OK, how + ": X2 by Invoke");
    check(x2.type() == VT_R4 && x2.value().fltVal == 60, how + ": a corner put beyond the other swaps them");
    // 10 lies below X1, now 50, so they change places again and the box is back at 10 to 50. This
    // matters because test_shape_list runs these checks twice on the same rectangle, once from
    // each apartment.
    check_result(invoke(corners.get(), 0x68050003, DISPATCH_PROPERTYPUT, {single(10)}, x2), S_OK,
        how + ": X2 put by Invoke");
    corners->get_X1(&x1);
    check(x1 == 10, how + ": the corners as they were");
    ComPtr<_vl_BoxCorners> none;
    check_result(box.QueryInterface(IID__vl_ShapeList, none.put_void()), E_NOINTERFACE, how + ": a shape is no list");
}

// What the first apartment gives the new thread. An interface pointer may not cross apartments as
// it is, so a stream carries it in marshalled form; it serves once, as unmarshalling releases the
// stream.
struct RemoteSession {
    IStream* list = nullptr;
};

// Runs the list and corner checks again on proxies. Each call travels to the first apartment and
// is answered on its thread, so that thread has to keep dispatching calls until this one ends.
DWORD WINAPI from_second_apartment(void* parameter)
{
    auto& session = *static_cast<RemoteSession*>(parameter);
    check_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK, "the second apartment");
    {
        // The scope around these pointers releases the proxies before CoUninitialize closes the
        // apartment they belong to.
        ComPtr<_vl_ShapeList> list;
        check_result(CoGetInterfaceAndReleaseStream(session.list, IID__vl_ShapeList, list.put_void()), S_OK,
            "the list in the second apartment");
        if (list) {
            // The first apartment's pointers are not valid here, so the expected shapes are
            // fetched through Item. What is tested is that IndexOf, the default member and the
            // enumerator agree with Item across the marshalling.
            std::vector<ComPtr<IDispatch>> shapes;
            LONG count = 0;
            list->get_Count(&count);
            for (LONG index = 1; index <= count; ++index) {
                // emplace_back adds an empty pointer and returns it, so Item fills the new element
                // in place.
                list->Item(index, shapes.emplace_back().put());
            }
            check_shape_list(*list, shapes, false, "second apartment");
            // The second shape from the bottom is the rectangle test_shape_list made with the
            // coordinates check_corners expects.
            if (shapes.size() > 1) {
                check_corners(*shapes[1], "second apartment");
            }
        }
    }
    CoUninitialize();
    return 0;
}

// Makes three shapes in a known order, then runs the same checks twice, directly and from a second
// apartment, so that a difference points at the marshalling.
void test_shape_list()
{
    ComPtr<_vl_Picture> picture;
    CoCreateInstance(CLSID_vl_Picture, nullptr, CLSCTX_INPROC_SERVER, IID__vl_Picture, picture.put_void());
    if (!picture) {
        check(false, "CoCreateInstance for the shape list");
        return;
    }
    ComPtr<_vl_Circle> circle;
    ComPtr<_vl_Rectangle> rectangle;
    ComPtr<_vl_Line> line;
    picture->NewCircle(10, 10, 5, circle.put());
    picture->NewRectangle(50, 40, 10, 20, rectangle.put());
    picture->NewLine(0, 0, 9, 9, line.put());
    // Shapes are stacked in the order they are made, so this is bottom first, as check_shape_list
    // needs. The rectangle must stay at index 1 for check_corners.
    const std::vector<ComPtr<IDispatch>> shapes{circle.query<IDispatch>(), rectangle.query<IDispatch>(),
        line.query<IDispatch>()};
    ComPtr<_vl_ShapeList> list;
    check_result(picture->QueryInterface(IID__vl_ShapeList, list.put_void()), S_OK, "the picture's shape list");
    if (!list) {
        return;
    }
    check_shape_list(*list, shapes, true, "own apartment");
    check_corners(*shapes[1], "own apartment");
    ComPtr<IDispatch> list_dispatch;
    list->QueryInterface(IID_IDispatch, list_dispatch.put_void());
    // _vl_ShapeList derives from IDispatch and answers Invoke with its own ids, yet an object has
    // one answer to a query for IDispatch, and here that is the picture's.
    check(list_dispatch == picture.query<IDispatch>(), "the list's IDispatch by QueryInterface is the picture's");

    // Wine's own marshalling carries the list, the enumerator and the shapes.
    RemoteSession session;
    check_result(CoMarshalInterThreadInterfaceInStream(IID__vl_ShapeList, list.get(), &session.list), S_OK,
        "marshalling the list");
    // The thread works on session through its address in this stack frame, so this function may
    // not return before the thread has ended; the wait below has no time limit for that reason.
    HANDLE thread = CreateThread(nullptr, 0, from_second_apartment, &session, 0, nullptr);
    DWORD index = 0;
    // A plain WaitForSingleObject would deadlock: the thread's calls to the list have to run in
    // this apartment, and this wait dispatches them while it blocks.
    check_result(CoWaitForMultipleHandles(0, INFINITE, 1, &thread, &index), S_OK, "waiting for the second apartment");
    CloseHandle(thread);
}

// Makes one load fail and reads the failure in the two ways a client can: from the thread's error
// object after a vtable call and from Invoke's exception record. Both have to give the same
// number, source and start of the description.
void test_error_info(const std::wstring& scratch)
{
    ComPtr<_vl_Picture> picture;
    CoCreateInstance(CLSID_vl_Picture, nullptr, CLSCTX_INPROC_SERVER, IID__vl_Picture, picture.put_void());
    if (!picture) {
        check(false, "CoCreateInstance for the error tests");
        return;
    }
    // The failure depends on the scratch folder holding no file of this name.
    const std::wstring missing = scratch + L"\\missing.vld";
    // wchar_t is 16 bits wide on Windows, so the path has the same UTF-16 units under either type
    // and the cast changes no text.
    BStr file_name(std::u16string_view(reinterpret_cast<const char16_t*>(missing.c_str()), missing.size()));
    BStr title(u"Missing");
    // Built from the path that DataLoad is given, so the expected text follows whatever scratch
    // folder was passed.
    const std::u16string expected_start = u"Error opening file '" + std::u16string(file_name.view()) + u"'\r\n";

    check_result(picture->DataLoad(file_name.get(), title.get()), static_cast<HRESULT>(0x800403E9),
        "early-bound DataLoad of a missing file");
    ComPtr<IErrorInfo> info;
    // Read before any other call to the picture, which might replace the thread's error object.
    check_result(GetErrorInfo(0, info.put()), S_OK, "GetErrorInfo after the failed load");
    if (info) {
        BStr source;
        BStr description;
        info->GetSource(source.put());
        info->GetDescription(description.put());
        check_bstr(source, u"vl_Picture.DataLoad", "the error's source");
        // The strict length test requires more log text after the first line; a description that
        // ended there would fail.
        check(description.view().starts_with(expected_start) && description.length() > expected_start.size(),
            "the error's description is the log with the failed step first");
    }

    // The same failure through IDispatch comes back as an exception.
    EXCEPINFO exception{};
    Variant ignored;
    VARIANT arguments[2];
    for (VARIANT& argument : arguments) {
        VariantInit(&argument);
        argument.vt = VT_BSTR;
    }
    // The variants borrow these strings, which file_name and title still own and free, so the
    // variants must not be cleared.
    arguments[0].bstrVal = file_name.get();
    arguments[1].bstrVal = title.get();
    // The number means DataLoad on the picture only; for an ellipse the same id is IsAt and for a
    // rectangle SetCoordinates. invoke reverses the arguments, so the file name comes first here
    // as in the early-bound call.
    check_result(invoke(picture.get(), 0x60030003, DISPATCH_METHOD, {arguments[0], arguments[1]}, ignored, &exception),
        DISP_E_EXCEPTION, "DataLoad by id of a missing file");
    check(exception.scode == static_cast<SCODE>(0x800403E9), "the exception's number is " + hex(exception.scode));
    check(exception.bstrSource != nullptr && std::wstring_view(exception.bstrSource) == L"vl_Picture.DataLoad",
        "the exception's source");
    check(exception.bstrDescription != nullptr &&
              std::wstring_view(exception.bstrDescription)
                  .starts_with(reinterpret_cast<const wchar_t*>(expected_start.c_str())),
        "the exception's description");
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
}

// Finds an export by its plain name; a 32-bit stdcall function exported with decoration, in the
// form _Name@4, would be missed. A missing export is counted and null returned, so the caller has
// to test the pointer before calling it.
template <class Function>
Function* entry_point(HMODULE library, const char* name)
{
    auto address = reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    check(address != nullptr, std::string("the DLL exports ") + name + " undecorated");
    return address;
}

// The fields of a TYPEATTR that the checks need, copied so that they outlive it. TKIND_MAX is not
// the kind of any type, so a failed read cannot pass a check of the kind.
struct TypeAttributes {
    GUID guid{};
    TYPEKIND kind = TKIND_MAX;
    WORD flags = 0;
    WORD functions = 0;
    WORD vtable_size = 0;
    VARTYPE alias = VT_EMPTY;
};

TypeAttributes attributes_of(ITypeInfo& type)
{
    TYPEATTR* raw = nullptr;
    if (FAILED(type.GetTypeAttr(&raw))) {
        return {};
    }
    // Copied before ReleaseTypeAttr, after which raw may not be read. The alias type has a meaning
    // only for a type of kind TKIND_ALIAS, such as OLE_COLOR.
    const TypeAttributes copy{raw->guid, raw->typekind, raw->wTypeFlags, raw->cFuncs, raw->cbSizeVft,
        raw->tdescAlias.vt};
    type.ReleaseTypeAttr(raw);
    return copy;
}

// MEMBERID_NIL asks for the name of the type itself, any other id for the name of that member.
std::u16string name_of(ITypeInfo& type, MEMBERID member = MEMBERID_NIL)
{
    BStr name;
    type.GetDocumentation(member, name.put(), nullptr, nullptr, nullptr);
    return std::u16string(name.view());
}

// The counterpart for the UTF-16 names that name_of returns, again for messages.
std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// The type information that reference of owner leads to, or null.
ComPtr<ITypeInfo> referenced(ITypeInfo& owner, HREFTYPE reference)
{
    ComPtr<ITypeInfo> found;
    owner.GetRefTypeInfo(reference, found.put());
    return found;
}

// Index 0 leads to the base interface. Index -1 leads from the dispatch form of a dual interface
// to its vtable form. A reference that cannot be had gives null.
ComPtr<ITypeInfo> implemented(ITypeInfo& owner, UINT index)
{
    HREFTYPE reference = 0;
    return SUCCEEDED(owner.GetRefTypeOfImplType(index, &reference)) ? referenced(owner, reference)
                                                                    : ComPtr<ITypeInfo>();
}

// A type information's library is identified by GUID, so that a type of the same name from
// elsewhere is told apart. On failure guid stays zeroed and does not match stdole2's.
GUID containing_library(ITypeInfo& type)
{
    ComPtr<ITypeLib> library;
    UINT index = 0;
    GUID guid{};
    TLIBATTR* attributes = nullptr;
    if (SUCCEEDED(type.GetContainingTypeLib(library.put(), &index)) && SUCCEEDED(library->GetLibAttr(&attributes))) {
        guid = attributes->guid;
        library->ReleaseTLibAttr(attributes);
    }
    return guid;
}

// The platform's own identifiers for its standard automation library and the colour type defined
// in it.
constexpr GUID LIBID_stdole2{0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID GUID_OLE_COLOR{0x66504301, 0xBE0F, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// The library as a client reads it, in the order and form the object model
// fixes: ten entries, each interface before its class, then the two
// interfaces added beside them in version 1.1; dual interfaces
// derive from stdole2's IDispatch and have a vtable form with each member
// at its slot; colours are stdole2's OLE_COLOR.
void test_type_library_entries(ITypeLib& library, const std::string& how)
{
    // Shared by the six interface entries. The vtable form is compared for equality, so an extra
    // flag fails as much as a missing one.
    const WORD interface_flags =
        TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
    // A row's position is the index it is looked up at, so order matters. functions counts an
    // interface's own functions, with the get and the put of one property as two; those of
    // IUnknown and IDispatch come on top.
    const struct {
        const char16_t* name;
        GUID guid;
        TYPEKIND kind;
        WORD flags;
        WORD functions;
    } entries[] = {
        {u"_vl_Picture", IID__vl_Picture, TKIND_DISPATCH, interface_flags, 18},
        {u"vl_Picture", CLSID_vl_Picture, TKIND_COCLASS, TYPEFLAG_FCANCREATE, 0},
        {u"_vl_Circle", IID__vl_Circle, TKIND_DISPATCH, interface_flags, 24},
        {u"vl_Circle", CLSID_vl_Circle, TKIND_COCLASS, 0, 0},
        {u"_vl_Ellipse", IID__vl_Ellipse, TKIND_DISPATCH, interface_flags, 19},
        {u"vl_Ellipse", CLSID_vl_Ellipse, TKIND_COCLASS, 0, 0},
        {u"_vl_Line", IID__vl_Line, TKIND_DISPATCH, interface_flags, 26},
        {u"vl_Line", CLSID_vl_Line, TKIND_COCLASS, 0, 0},
        {u"_vl_Rectangle", IID__vl_Rectangle, TKIND_DISPATCH, interface_flags, 19},
        {u"vl_Rectangle", CLSID_vl_Rectangle, TKIND_COCLASS, 0, 0},
        {u"_vl_ShapeList", IID__vl_ShapeList, TKIND_DISPATCH, interface_flags, 4},
        {u"_vl_BoxCorners", IID__vl_BoxCorners, TKIND_DISPATCH, interface_flags, 8},
    };
    check(library.GetTypeInfoCount() == std::size(entries),
        how + ": twelve entries, got " + std::to_string(library.GetTypeInfoCount()));
    // Counted over all entries because the checks on these members run only where the name turns
    // up. A library that had lost ForeColor or _NewEnum would otherwise pass them.
    int colours = 0;
    int enumerators = 0;
    for (UINT index = 0; index < std::size(entries); ++index) {
        const auto& entry = entries[index];
        const std::string what = how + ": entry " + std::to_string(index) + " " + narrow(entry.name);
        ComPtr<ITypeInfo> type;
        check_result(library.GetTypeInfo(index, type.put()), S_OK, what + " GetTypeInfo");
        if (!type) {
            continue;
        }
        const TypeAttributes attributes = attributes_of(*type);
        check(name_of(*type) == entry.name, what + ": name, got " + narrow(name_of(*type)));
        check(attributes.kind == entry.kind, what + ": kind, got " + std::to_string(attributes.kind));
        check(IsEqualGUID(attributes.guid, entry.guid), what + ": identifier");
        if (entry.kind != TKIND_DISPATCH) {
            // Wine marks classes dispatchable too.
            check((attributes.flags & ~TYPEFLAG_FDISPATCHABLE) == entry.flags,
                what + ": flags, got " + hex(attributes.flags));
            // A class entry has no functions or vtable of its own, so the rest applies to
            // interfaces alone.
            continue;
        }
        // The dispatch form that the platform makes of a dual interface
        // takes in IUnknown's and IDispatch's seven functions and drops the
        // automation-compatible flag (a dispatch interface is one by its
        // kind), which the stored vtable form keeps.
        check((attributes.flags | TYPEFLAG_FOLEAUTOMATION) == entry.flags,
            what + ": flags, got " + hex(attributes.flags));
        // For _vl_Circle that is 7 + 24 = 31.
        check(attributes.functions == 7 + entry.functions,
            what + ": functions, got " + std::to_string(attributes.functions));
        const auto base = implemented(*type, 0);
        // The library is checked besides the name, so an IDispatch declared anywhere but in
        // stdole2 does not pass.
        check(base && name_of(*base) == u"IDispatch" && IsEqualGUID(containing_library(*base), LIBID_stdole2),
            what + ": derives from stdole2's IDispatch");
        const auto vtable_form = implemented(*type, static_cast<UINT>(-1));
        // Without a vtable form the default attributes stand in, so the check below fails with a
        // message instead of reading through null.
        const TypeAttributes vtable = vtable_form ? attributes_of(*vtable_form) : TypeAttributes{};
        // This form lists just the interface's own functions, but its vtable size takes in the
        // inherited ones: for _vl_Circle 24 functions and 31 slots, 248 bytes with 8-byte
        // pointers.
        check(vtable.kind == TKIND_INTERFACE && IsEqualGUID(vtable.guid, entry.guid) && vtable.flags == entry.flags &&
                  vtable.functions == entry.functions && vtable.vtable_size == (7 + entry.functions) * sizeof(void*),
            what + ": its vtable form, flags " + hex(vtable.flags) + ", functions " + std::to_string(vtable.functions));
        if (!vtable_form) {
            continue;
        }
        for (UINT i = 0; i < entry.functions; ++i) {
            FUNCDESC* function = nullptr;
            if (FAILED(vtable_form->GetFuncDesc(i, &function))) {
                check(false, what + ": vtable form's function " + std::to_string(i));
                continue;
            }
            // Slots 0 to 6 hold IUnknown's three functions and IDispatch's four, so own function i
            // is at slot 7 + i. The first is at offset 56 with 8-byte pointers and at 28 with
            // 4-byte ones.
            check(function->oVft == static_cast<SHORT>((7 + i) * sizeof(void*)),
                what + ": function " + std::to_string(i) + " at its slot, got " + std::to_string(function->oVft));
            const std::u16string member = name_of(*vtable_form, function->memid);
            if (member == u"ForeColor" || member == u"FillColor") {
                // A get returns the colour through a pointer parameter, so its type lies one step
                // further, behind lptdesc; a put takes the colour by value and names the type
                // directly.
                const TYPEDESC& colour = function->invkind == INVOKE_PROPERTYGET
                                             ? *function->lprgelemdescParam[0].tdesc.lptdesc
                                             : function->lprgelemdescParam[0].tdesc;
                // hreftype is set only for VT_USERDEFINED and has a meaning only in the type
                // information it came from, hence vtable_form as the owner.
                const auto alias =
                    colour.vt == VT_USERDEFINED ? referenced(*vtable_form, colour.hreftype) : ComPtr<ITypeInfo>();
                const TypeAttributes ole_color = alias ? attributes_of(*alias) : TypeAttributes{};
                check(alias && name_of(*alias) == u"OLE_COLOR" && IsEqualGUID(ole_color.guid, GUID_OLE_COLOR) &&
                          ole_color.kind == TKIND_ALIAS && ole_color.alias == VT_UI4 &&
                          IsEqualGUID(containing_library(*alias), LIBID_stdole2),
                    what + ": " + narrow(member) + " is stdole2's OLE_COLOR");
                ++colours;
            }
            if (member == u"_NewEnum") {
                // A script engine's For Each asks for DISPID_NEWENUM, not for the name, so the id
                // has to hold. As with a colour's get, the returned type is behind the parameter's
                // pointer.
                check(function->memid == DISPID_NEWENUM && (function->wFuncFlags & FUNCFLAG_FRESTRICTED) != 0 &&
                          function->invkind == INVOKE_PROPERTYGET &&
                          function->lprgelemdescParam[0].tdesc.lptdesc->vt == VT_UNKNOWN,
                    what + ": _NewEnum is restricted at DISPID_NEWENUM and gives IUnknown");
                ++enumerators;
            }
            if (member == u"Item") {
                // DISPID_VALUE is what lets list(1) stand for list.Item(1), the call
                // check_shape_list makes through Invoke.
                check(function->memid == DISPID_VALUE, what + ": Item is the default member");
            }
            // Released only now, as colour above refers into the memory of this description.
            vtable_form->ReleaseFuncDesc(function);
        }
    }
    // Get and put are counted one by one, so a colour property that can be both read and written
    // adds two.
    check(colours == 16, how + ": sixteen colour members, got " + std::to_string(colours));
    check(enumerators == 1, how + ": one _NewEnum");
}

// Holds the library inside the DLL and the one found through the registry to the same table, so a
// registration that leads to a different library shows up.
void test_type_library(const std::wstring& dll_path)
{
    ComPtr<ITypeLib> embedded;
    // REGKIND_NONE loads the library without registering it, so the lookup through the registry
    // below still sees what was there before.
    check_result(LoadTypeLibEx(dll_path.c_str(), REGKIND_NONE, embedded.put()), S_OK, "LoadTypeLibEx of the DLL");
    if (embedded) {
        test_type_library_entries(*embedded, "embedded");
    }
    ComPtr<ITypeLib> registered;
    // Asks for 1.1 by its number; test_registration covers the client that asks for 1.0.
    check_result(LoadRegTypeLib(LIBID_VellumServer, 1, 1, 0, registered.put()), S_OK, "LoadRegTypeLib");
    if (registered) {
        test_type_library_entries(*registered, "registered");
    }
    // An object hands out the type information of that same library.
    ComPtr<_vl_Picture> picture;
    CoCreateInstance(CLSID_vl_Picture, nullptr, CLSCTX_INPROC_SERVER, IID__vl_Picture, picture.put_void());
    ComPtr<ITypeInfo> described;
    if (picture) {
        check_result(picture->GetTypeInfo(0, 0, described.put()), S_OK, "the picture's GetTypeInfo");
    }
    ComPtr<ITypeLib> containing;
    // Starts outside the table, so the 0 expected below, the place of _vl_Picture, can only come
    // from the call.
    UINT index = 99;
    if (described) {
        check_result(described->GetContainingTypeLib(containing.put(), &index), S_OK, "GetContainingTypeLib");
    }
    // Compares pointers, not contents: with embedded and registered still held, all three ways
    // have to lead to the same loaded library. The first operand keeps three nulls from passing.
    check(containing && containing == embedded && containing == registered && index == 0,
        "the picture's type information is that of the embedded and registered library");
}

// Has to run after the other tests have released their objects, since DllCanUnloadNow is expected
// to answer S_OK at once. A reference lost in an earlier test shows up here.
void test_entry_points(const std::wstring& dll_path)
{
    // The DLL that COM loaded: the same module, one more load count.
    HMODULE library = LoadLibraryW(dll_path.c_str());
    check(library != nullptr, "LoadLibrary of the DLL");
    if (library == nullptr) {
        return;
    }
    // The two registration functions are looked up but not called, so the registration stays as
    // the run found it.
    entry_point<HRESULT STDAPICALLTYPE()>(library, "DllRegisterServer");
    entry_point<HRESULT STDAPICALLTYPE()>(library, "DllUnregisterServer");
    auto get_class_object = entry_point<HRESULT STDAPICALLTYPE(REFCLSID, REFIID, void**)>(library, "DllGetClassObject");
    auto can_unload_now = entry_point<HRESULT STDAPICALLTYPE()>(library, "DllCanUnloadNow");
    // entry_point has counted the missing export; what remains is to give back the load count
    // taken above.
    if (get_class_object == nullptr || can_unload_now == nullptr) {
        FreeLibrary(library);
        return;
    }

    // Shapes are made by a picture's methods, so their classes have identifiers in the type
    // library but no class object to create them with.
    const CLSID* shapes[] = {&CLSID_vl_Circle, &CLSID_vl_Ellipse, &CLSID_vl_Line, &CLSID_vl_Rectangle};
    for (const CLSID* shape : shapes) {
        // Starts as a non-null value that is never followed, so the null checked below must have
        // been written by the DLL, as COM requires of a failed call.
        void* factory = reinterpret_cast<void*>(1);
        check_result(get_class_object(*shape, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE,
            "DllGetClassObject of a shape class");
        check(factory == nullptr, "no class object for a shape class");
    }
    ComPtr<IUnknown> refused;
    // The same refusal as a client meets it. Any failure will do, because a class that is not
    // registered and a class without a factory give different codes.
    check(CoCreateInstance(CLSID_vl_Ellipse, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, refused.put_void()) != S_OK,
        "CoCreateInstance of vl_Ellipse fails");

    // The starting point for the S_FALSE answers below: they show that something holds the DLL
    // only if it was free before.
    check_result(can_unload_now(), S_OK, "DllCanUnloadNow with nothing alive");
    {
        // The end of this scope releases the factory and the circle, so the last check finds
        // nothing alive.
        ComPtr<IClassFactory> factory;
        check_result(get_class_object(CLSID_vl_Picture, IID_IClassFactory, factory.put_void()), S_OK,
            "DllGetClassObject of vl_Picture");
        ComPtr<_vl_Picture> first;
        ComPtr<_vl_Picture> second;
        if (factory) {
            factory->CreateInstance(nullptr, IID__vl_Picture, first.put_void());
            factory->CreateInstance(nullptr, IID__vl_Picture, second.put_void());
            factory->LockServer(TRUE);
        }
        check(first && second && first != second, "each creation makes a new picture");
        if (first && second) {
            first->SetDirty();
            // Starts as VARIANT_TRUE, so the second picture passes only by reporting itself clean
            // after the first was marked dirty.
            VARIANT_BOOL dirty = VARIANT_TRUE;
            second->IsDirty(&dirty);
            check(dirty == VARIANT_FALSE, "two pictures are independent");
        }
        // With both pictures gone, the class object and the lock on it are what is left to hold
        // the DLL.
        first.reset();
        second.reset();
        check_result(can_unload_now(), S_FALSE, "DllCanUnloadNow while the class object is locked");
        if (factory) {
            // Pairs with the LockServer(TRUE) above; a lock left behind would keep the last check
            // from giving S_OK.
            factory->LockServer(FALSE);
        }
        // Declared outside the inner scope so that the circle outlives this function's pointer to
        // the picture that made it. A client that keeps a single shape must still find the DLL's
        // code loaded.
        ComPtr<_vl_Circle> circle;
        {
            ComPtr<_vl_Picture> picture;
            CoCreateInstance(CLSID_vl_Picture, nullptr, CLSCTX_INPROC_SERVER, IID__vl_Picture, picture.put_void());
            if (picture) {
                picture->NewCircle(1, 2, 3, circle.put());
            }
        }
        check_result(can_unload_now(), S_FALSE, "DllCanUnloadNow while a shape is alive");
    }
    check_result(can_unload_now(), S_OK, "DllCanUnloadNow after every object is released");
    // Gives back only the load count taken here; the one COM holds is its own.
    FreeLibrary(library);
}

} // namespace

// Runs the tests in one single-threaded apartment. Wrong arguments exit with 2, apart from the 1
// that stands for failed checks.
int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::printf("usage: vellum_client_test DLL-PATH SCRATCH-FOLDER\n");
        return 2;
    }
    const std::wstring dll_path = argv[1];
    const std::wstring scratch = argv[2];

    // Has to come before the tests, which create COM objects on this thread.
    check_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK, "CoInitializeEx");
    test_registration(dll_path);
    test_type_library(dll_path);
    test_early_bound();
    test_by_dispatch_id();
    test_shape_list();
    test_error_info(scratch);
    test_entry_points(dll_path);
    // The tests keep their COM pointers in local variables, so these are released before the
    // apartment closes here.
    CoUninitialize();

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
