// Registration and activation as clients drive them: a program of
// DllRegisterServer and DllUnregisterServer of the server module into a
// registry of the target's own, program identifiers and class identifier
// texts looked up, objects made through CoCreateInstance and the class
// object (any outer object, context and interface), server locks, the
// unload question, the type library and version entries, objects released
// in any order, the apartment left and entered, and the registry file
// overwritten with arbitrary bytes or removed.
//
// Laws: every call answers a standard result, and an object exactly on
// success; on a sound registry registering and unregistering succeed, and
// the program identifiers name the picture's class exactly while it is
// registered; DllCanUnloadNow says S_OK exactly when none of its objects is
// held and no lock is; the registry file the calls leave parses; once
// everything is released the process's live-object count is back where it
// started.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/host_dispatch.h"
#include "fuzz/server_module.h"
#include "tests/support/temporary_registry.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/live_objects.h"
#include "vellum/server/guids.h"
#include "vellum/server/interfaces.h"

namespace {

using vellum::com::ComPtr;
using vellum::fuzz::ByteReader;
using vellum::fuzz::check;
using vellum::fuzz::is_standard_result;

std::u16string guid_text(REFGUID guid)
{
    // The braced text of an identifier takes 38 characters: 32 hexadecimal digits, four hyphens
    // and two braces. The terminating null makes 39, so the buffer fits exactly, and the returned
    // string ends at that null.
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

const IID& interface_of(ByteReader& input)
{
    // An identifier made up for this table, so that objects are also asked for an interface
    // outside the named ones.
    static const IID unknown_iid{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    static const IID* const iids[] = {&IID_IUnknown, &IID_IDispatch, &IID_IClassFactory,
        &vellum::server::IID__vl_Picture, &vellum::server::IID__vl_Circle, &unknown_iid};
    return *iids[input.pick(std::size(iids))];
}

DWORD context_of(ByteReader& input)
{
    // Zero names no context at all, and the local-server and handler contexts ask for something
    // other than an in-process server. Creation may therefore be refused, and the callers check
    // only that result and object agree.
    static constexpr DWORD contexts[] = {CLSCTX_INPROC_SERVER, CLSCTX_ALL, CLSCTX_LOCAL_SERVER, CLSCTX_INPROC_HANDLER,
        0};
    return contexts[input.pick(std::size(contexts))];
}

// Drives the server by steps picked from the input and keeps a small model of what must then hold:
// registered_, corrupted_ and locks_, together with the objects held. The steps compare the
// server's answers with that model. The laws about registration are suspended while corrupted_ is
// set, because arbitrary bytes in the registry file leave nothing to predict.
class Session {
public:
    Session(ByteReader& input, const std::string& registry_file) : input_(input), registry_file_(registry_file) {}

    void run()
    {
        check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) == S_OK, "the thread enters an apartment");
        // A run ends with the input or after 64 steps, whichever comes first, so a long input
        // cannot make it slow.
        while (!input_.empty() && steps_++ < 64) {
            step();
        }
        // Everything held goes before the apartment is left. The locks can be undone after
        // factories_ is empty because unlock() fetches a class object of its own. The unload
        // question comes last, when an object or lock still counted would show as a wrong answer.
        objects_.clear();
        factories_.clear();
        while (locks_ > 0) {
            unlock();
        }
        // toggle_apartment() may have left the apartment already, and a successful CoInitializeEx
        // is to be matched by exactly one CoUninitialize.
        if (in_apartment_) {
            CoUninitialize();
        }
        check(can_unload() == S_OK, "with nothing held the server may unload");
        if (!corrupted_) {
            HKEY key = nullptr;
            const LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, u"", 0, KEY_READ, &key);
            check(status == ERROR_SUCCESS, "the registry the calls leave parses");
            RegCloseKey(key);
        }
    }

private:
    void step()
    {
        // The pick gives 0 to 12, so default stands for 12 alone. A new step needs both a case and
        // a larger bound.
        switch (input_.pick(13)) {
        case 0:
            registration("DllRegisterServer", true);
            break;
        case 1:
            registration("DllUnregisterServer", false);
            break;
        case 2:
            progid_lookup();
            break;
        case 3:
            create_from_text();
            break;
        case 4:
            class_object();
            break;
        case 5:
            factory_create();
            break;
        case 6:
            lock();
            break;
        case 7:
            release();
            break;
        case 8:
            // Held class objects are left out of the rule on purpose of the comparison: with
            // factories_ filled but no object and no lock, the answer must still be S_OK.
            check((can_unload() == S_OK) == (objects_.empty() && locks_ == 0),
                "the server may unload exactly when none of its objects is held and no lock is");
            break;
        case 9:
            call_picture();
            break;
        case 10:
            corrupt_registry();
            break;
        case 11:
            type_library_and_version();
            break;
        default:
            toggle_apartment();
            break;
        }
    }

    void registration(const char* entry_point, bool registering)
    {
        // Each writes the registry file a few dozen times: a few an input
        // keep the runs fast.
        if (++registrations_ > 3) {
            return;
        }
        const HRESULT result = vellum::fuzz::call_server_entry_point(entry_point);
        check(is_standard_result(result), "registration answers a standard result");
        // On a corrupted registry success and failure are both allowed, and registered_ keeps its
        // old value. That value is not read again until corrupt_registry() removes the file and
        // clears it.
        if (!corrupted_) {
            check(result == S_OK, "registration succeeds on a sound registry");
            registered_ = registering;
        }
    }

    void progid_lookup()
    {
        static const std::u16string progids[] = {u"VellumServer.vl_Picture", u"VellumServer.vl_Picture.1",
            u"vellumserver.VL_PICTURE", u"VellumServer.vl_Circle", u""};
        // The bound is one more than the table's size: with five entries, a choice of 5 takes text
        // from the input. Choices 0 to 2 are spellings of the picture's identifier, one with a
        // version and one in another letter case, and follow registered_. Choices 3 and 4 must be
        // unknown even while the server is registered. Free text is held only to a standard
        // result, since it may happen to spell a registered name.
        const size_t choice = input_.pick(std::size(progids) + 1);
        const std::u16string progid = choice < std::size(progids) ? progids[choice] : input_.text(48);
        CLSID clsid{};
        const HRESULT result = CLSIDFromProgID(progid.c_str(), &clsid);
        check(is_standard_result(result), "CLSIDFromProgID answers a standard result");
        if (!corrupted_ && choice < 3) {
            check((result == S_OK) == registered_, "the picture's program identifiers name it while it is registered");
            check(result != S_OK || clsid == vellum::server::CLSID_vl_Picture, "they name the picture's class");
        }
        if (!corrupted_ && choice >= 3 && choice < std::size(progids)) {
            check(result == CO_E_CLASSSTRING, "an unregistered program identifier is CO_E_CLASSSTRING");
        }
    }

    void create_from_text()
    {
        // The third text parses as an identifier but names the type library, so an object is also
        // asked for where there is no such class.
        static const std::u16string texts[] = {guid_text(vellum::server::CLSID_vl_Picture),
            guid_text(vellum::server::CLSID_vl_Circle), guid_text(vellum::server::LIBID_VellumServer)};
        const size_t choice = input_.pick(std::size(texts) + 1);
        const std::u16string text = choice < std::size(texts) ? texts[choice] : input_.text(40);
        CLSID clsid{};
        const HRESULT parsed = CLSIDFromString(text.c_str(), &clsid);
        check(is_standard_result(parsed), "CLSIDFromString answers a standard result");
        if (FAILED(parsed)) {
            return;
        }
        // put_object() runs as an argument, so pending_ is emptied before CoCreateInstance can
        // write to it, and keep() looks at it only after the call has returned.
        keep(CoCreateInstance(clsid, outer(), context_of(input_), interface_of(input_), put_object()),
            "CoCreateInstance");
    }

    void class_object()
    {
        const CLSID& clsid = input_.pick(4) == 0 ? vellum::server::CLSID_vl_Line : vellum::server::CLSID_vl_Picture;
        ComPtr<IClassFactory> factory;
        const IID& iid = input_.pick(3) == 0 ? interface_of(input_) : IID_IClassFactory;
        const HRESULT result = CoGetClassObject(clsid, context_of(input_), nullptr, iid, factory.put_void());
        check(is_standard_result(result), "CoGetClassObject answers a standard result");
        check(SUCCEEDED(result) == (factory != nullptr), "an object comes exactly with success");
        // The pointer may hold another interface than its type says when interface_of() chose one,
        // so only an object asked for as IID_IClassFactory is kept for later calls. Any other is
        // released when factory goes out of scope.
        if (SUCCEEDED(result) && iid == IID_IClassFactory) {
            factories_.push_back(std::move(factory));
        }
    }

    // Null when no class object is held, and the callers then skip their step. The pointer is
    // borrowed: factories_ keeps the reference.
    IClassFactory* some_factory()
    {
        return factories_.empty() ? nullptr : factories_[input_.pick(factories_.size())].get();
    }

    void factory_create()
    {
        if (IClassFactory* factory = some_factory()) {
            keep(factory->CreateInstance(outer(), interface_of(input_), put_object()), "CreateInstance");
        }
    }

    void lock()
    {
        IClassFactory* factory = some_factory();
        if (factory == nullptr) {
            return;
        }
        // The count is tested first, so unlock() is reached only with a lock to undo, and no input
        // is spent on the choice when there is none.
        if (locks_ > 0 && input_.pick(2) == 0) {
            unlock();
            return;
        }
        check(factory->LockServer(TRUE) == S_OK, "LockServer succeeds");
        ++locks_;
    }

    void unlock()
    {
        // Any class object of the module unlocks what another locked.
        ComPtr<IClassFactory> factory;
        using GetClassObject = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
        // The entry point is called directly and not through CoGetClassObject, so unlocking needs
        // neither a registration, which the registry file may have lost, nor an apartment, which
        // toggle_apartment() may have left with locks outstanding.
        const auto get = reinterpret_cast<GetClassObject>(vellum::fuzz::server_entry_point("DllGetClassObject"));
        check(get(vellum::server::CLSID_vl_Picture, IID_IClassFactory, factory.put_void()) == S_OK,
            "DllGetClassObject gives the picture's class object");
        check(factory->LockServer(FALSE) == S_OK, "LockServer succeeds");
        --locks_;
    }

    HRESULT can_unload() { return vellum::fuzz::call_server_entry_point("DllCanUnloadNow"); }

    void release()
    {
        if (!objects_.empty()) {
            objects_.erase(objects_.begin() + static_cast<ptrdiff_t>(input_.pick(objects_.size())));
        }
    }

    // A few early-bound calls on a picture made here, in its own apartment.
    void call_picture()
    {
        if (objects_.empty()) {
            return;
        }
        ComPtr<::_vl_Picture> picture;
        // objects_ holds plain IUnknown pointers whatever class and interface were asked for, so
        // QueryInterface decides whether this one is a picture. If it is not, the step ends.
        if (FAILED(objects_[input_.pick(objects_.size())]->QueryInterface(vellum::server::IID__vl_Picture,
                picture.put_void()))) {
            return;
        }
        VARIANT_BOOL dirty = VARIANT_FALSE;
        // The calls run from left to right and stop at the first failure. dirty starts as
        // VARIANT_FALSE, so an IsDirty that succeeds without writing its answer fails the check
        // too.
        check(picture->SetDirty() == S_OK && picture->IsDirty(&dirty) == S_OK && dirty == VARIANT_TRUE,
            "a picture made by a client is a picture");
        ComPtr<::_vl_Circle> circle;
        // The three numbers are whatever floats the input gives, so a refusal is allowed. The
        // circle is released at the end of the step and does not enter objects_.
        const HRESULT made =
            picture->NewCircle(input_.number<float>(), input_.number<float>(), input_.number<float>(), circle.put());
        check(is_standard_result(made), "NewCircle answers a standard result");
    }

    void corrupt_registry()
    {
        // Removing the file is the way back from corruption: a missing file counts as a sound
        // registry with nothing registered, so both flags are cleared together.
        if (input_.pick(2) == 0) {
            std::error_code ignored;
            std::filesystem::remove(registry_file_, ignored);
            corrupted_ = false;
            registered_ = false;
            return;
        }
        std::ofstream file(registry_file_, std::ios::binary | std::ios::trunc);
        // The size runs from 0 to 63. Even an empty file counts as corrupted, so the registration
        // laws stay off until a later step removes it.
        for (size_t size = input_.pick(64); size > 0; --size) {
            file.put(static_cast<char>(input_.byte()));
        }
        corrupted_ = true;
    }

    void type_library_and_version()
    {
        using GetTypeLib = HRESULT (*)(ITypeLib**);
        using GetVersionValue = LPCOLESTR (*)(LPCOLESTR);
        const auto get_type_lib = reinterpret_cast<GetTypeLib>(vellum::fuzz::server_entry_point("DllGetTypeLib"));
        const auto version_value =
            reinterpret_cast<GetVersionValue>(vellum::fuzz::server_entry_point("DllGetVersionValue"));
        if (input_.pick(2) == 0) {
            check(get_type_lib(nullptr) == E_POINTER, "DllGetTypeLib refuses a null pointer");
        } else {
            ComPtr<ITypeLib> library;
            check(get_type_lib(library.put()) == S_OK && library != nullptr, "DllGetTypeLib gives the library");
            library_calls(*library);
        }
        static const std::u16string names[] = {u"FileVersion", u"ProductName", u"CompanyName"};
        // Choices 0 to 2 are the names, 3 passes a null name and 4 takes the name from the input.
        const size_t choice = input_.pick(std::size(names) + 2);
        if (choice == std::size(names)) {
            check(version_value(nullptr) == nullptr, "no version value has no name");
            return;
        }
        const std::u16string name = choice < std::size(names) ? names[choice] : input_.text(16);
        // The value is not checked; the call only has to return, whatever text the name is.
        version_value(name.c_str());
    }

    // The library's entries by any index and identifier: one within the
    // count answers, one beyond it is TYPE_E_ELEMENTNOTFOUND.
    void library_calls(ITypeLib& library)
    {
        const UINT count = library.GetTypeInfoCount();
        // The bound reaches past the end: with a count of 5 the index runs from 0 to 6, and both 5
        // and 6 must be refused.
        const UINT index = input_.pick(count + 2);
        TYPEKIND kind{};
        const HRESULT typed = library.GetTypeInfoType(index, &kind);
        check(typed == (index < count ? S_OK : TYPE_E_ELEMENTNOTFOUND), "GetTypeInfoType answers by the count");
        check(library.GetTypeInfoType(0, nullptr) == E_INVALIDARG, "GetTypeInfoType refuses a null kind");
        ComPtr<ITypeInfo> type;
        const HRESULT found = library.GetTypeInfo(index, type.put());
        check(found == (index < count ? S_OK : TYPE_E_ELEMENTNOTFOUND), "GetTypeInfo answers by the count");
        static const GUID* const guids[] = {&vellum::server::IID__vl_Picture, &vellum::server::CLSID_vl_Circle,
            &vellum::server::LIBID_VellumServer, &IID_IDispatch};
        ComPtr<ITypeInfo> of_guid;
        // Whether the library describes each of these is left open, so only the agreement between
        // result and object is checked.
        const HRESULT by_guid = library.GetTypeInfoOfGuid(*guids[input_.pick(std::size(guids))], of_guid.put());
        check(is_standard_result(by_guid) && SUCCEEDED(by_guid) == (of_guid != nullptr),
            "GetTypeInfoOfGuid answers a standard result, and an object exactly on success");
        TLIBATTR* attributes = nullptr;
        check(library.GetLibAttr(&attributes) == S_OK && attributes->guid == vellum::server::LIBID_VellumServer,
            "the library's attributes name it");
        // The attributes were allocated by the library, so they go back through its own release
        // call while it is still held.
        library.ReleaseTLibAttr(attributes);
        // GetDocumentation takes -1 for the library itself, so the index is shifted down by one: 0
        // becomes -1, and with a count of 5 the largest index, 6, becomes 5, the first one
        // refused. The comparison below is made on signed values, because -1 as an unsigned number
        // would exceed the count.
        const INT documented = static_cast<INT>(index) - 1;
        BSTR name = nullptr;
        const HRESULT named = library.GetDocumentation(documented, &name, nullptr, nullptr, nullptr);
        check(named == (documented < static_cast<INT>(count) ? S_OK : TYPE_E_ELEMENTNOTFOUND) &&
                  (named != S_OK || SysStringLen(name) > 0),
            "every entry and the library itself have a name");
        // name starts as null and SysFreeString accepts null, so the refused case needs no branch.
        SysFreeString(name);
    }

    void toggle_apartment()
    {
        // Interface pointers must not outlive the apartment they were obtained in, so nothing
        // happens while one is held. Outstanding locks do not prevent the switch.
        if (!objects_.empty() || !factories_.empty()) {
            return;
        }
        if (in_apartment_) {
            CoUninitialize();
        } else {
            check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) == S_OK, "the thread enters an apartment");
        }
        // Other steps go on while the thread is outside an apartment. Creating an object then
        // still has to answer a standard result, with an object exactly on success.
        in_apartment_ = !in_apartment_;
    }

    // Null mostly; now and then the host's own object, which no class
    // accepts as an outer one.
    IUnknown* outer()
    {
        if (input_.pick(4) != 0) {
            return nullptr;
        }
        if (host_ == nullptr) {
            // Made when first needed and reused for the rest of the session, whose end releases it
            // before the live objects are counted.
            host_ = vellum::com::make<vellum::fuzz::HostDispatch>();
        }
        return host_.get();
    }

    void** put_object()
    {
        // Emptied first, so that an object from an earlier call cannot pass for the result of this
        // one.
        pending_.reset();
        return pending_.put_void();
    }

    void keep(HRESULT result, const char* call)
    {
        check(is_standard_result(result), call);
        check(SUCCEEDED(result) == (pending_ != nullptr), "an object comes exactly with success");
        if (pending_ != nullptr) {
            // The move leaves pending_ empty, so objects_ holds the session's only reference and
            // erasing the entry lets go of the object.
            objects_.push_back(std::move(pending_));
        }
    }

    ByteReader& input_;
    const std::string& registry_file_;
    int steps_ = 0;
    int registrations_ = 0;
    bool in_apartment_ = true;
    bool corrupted_ = false;
    bool registered_ = false;
    int locks_ = 0;
    ComPtr<vellum::fuzz::HostDispatch> host_;
    ComPtr<IUnknown> pending_;
    std::vector<ComPtr<IUnknown>> objects_;
    std::vector<ComPtr<IClassFactory>> factories_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One registry location serves the whole process. Its file is removed before each input, which
    // matches the state a new Session assumes: nothing registered and nothing corrupted.
    static const vellum::testing::TemporaryRegistry registry;
    std::error_code ignored;
    std::filesystem::remove(registry.file(), ignored);
    const int64_t live_before = vellum::com::live_object_count();
    {
        ByteReader input(data, size);
        // The Session is a temporary, destroyed at the end of this statement together with host_,
        // so the count taken below no longer includes what it held.
        Session(input, registry.file()).run();
    }
    check(vellum::com::live_object_count() == live_before, "nothing is left alive");
    return 0;
}
