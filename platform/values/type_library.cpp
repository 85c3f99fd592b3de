#include "vellum/platform_api/type_library.h"

#include <charconv>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/standard_types.h"
#include "vellum/platform/out_of_memory.h"
#include "vellum/platform/registry/registry_text.h"
#include "vellum/platform/registry/server_library.h"
#include "vellum/platform/values/standard_type_library.h"
#include "vellum/platform_api/result_codes.h"

namespace {

using vellum::com::BStr;
using vellum::com::ComPtr;
using vellum::platform::guid_text;
using vellum::platform::registry_subkeys;
using vellum::platform::registry_text;

// The standard automation marshaller's class, the proxy of every automation-compatible interface.
constexpr std::u16string_view automation_proxy = u"{00020424-0000-0000-C000-000000000046}";

std::u16string number_text(uint32_t value, int base)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
    return std::u16string(digits, end);
}

std::u16string hex_text(uint32_t value) { return number_text(value, 16); }

std::u16string version_text(WORD major, WORD minor) { return hex_text(major) + u"." + hex_text(minor); }

std::u16string platform_name(SYSKIND platform)
{
    switch (platform) {
    case SYS_WIN16:
        return u"win16";
    case SYS_MAC:
        return u"mac";
    case SYS_WIN64:
        return u"win64";
    default:
        return u"win32";
    }
}

std::u16string library_key(REFGUID libid) { return u"TypeLib\\" + guid_text(libid); }

// The minor version of a "major.minor" key name with this major, if it is one.
std::optional<uint32_t> minor_of(std::u16string_view name, WORD major)
{
    std::string text(name.begin(), name.end());
    uint32_t found_major = 0;
    uint32_t minor = 0;
    const char* end = text.data() + text.size();
    const auto [point, major_error] = std::from_chars(text.data(), end, found_major, 16);
    if (major_error != std::errc{} || point == end || *point != '.' || found_major != major) {
        return std::nullopt;
    }
    const auto [rest, minor_error] = std::from_chars(point + 1, end, minor, 16);
    if (minor_error != std::errc{} || rest != end) {
        return std::nullopt;
    }
    return minor;
}

std::optional<std::u16string> registered_path(REFGUID libid, WORD major, WORD minor, LCID locale)
{
    const std::u16string library = library_key(libid);
    std::optional<uint32_t> best;
    for (const auto& name : registry_subkeys(HKEY_CLASSES_ROOT, library)) {
        const auto found = minor_of(name, major);
        if (found && *found >= minor && (!best || *found > *best)) {
            best = found;
        }
    }
    if (!best) {
        // The standard library comes with the platform, registered or not.
        const bool standard = libid == vellum::com::LIBID_stdole2 && major == vellum::com::stdole2_major_version &&
                              minor <= vellum::com::stdole2_minor_version;
        return standard ? std::optional<std::u16string>(vellum::platform::standard_library_file) : std::nullopt;
    }
    const std::u16string version = library + u"\\" + version_text(major, static_cast<WORD>(*best));
    for (const LCID candidate : {locale, locale & 0x3FFu, LCID{0}}) {
        for (const SYSKIND platform : {SYS_WIN64, SYS_WIN32}) {
            auto path = registry_text(HKEY_CLASSES_ROOT,
                version + u"\\" + hex_text(candidate) + u"\\" + platform_name(platform));
            if (path) {
                return path;
            }
        }
    }
    return std::nullopt;
}

std::u16string folder_of(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return std::u16string(slash == std::u16string_view::npos ? u"" : path.substr(0, slash));
}

struct Entry {
    std::u16string key;
    LPCWSTR name;
    std::u16string text;
};

// Writes the values under HKEY_CLASSES_ROOT, up to the first failure.
LSTATUS set_all(std::initializer_list<Entry> entries)
{
    for (const Entry& entry : entries) {
        const LSTATUS status =
            vellum::platform::set_registry_text(HKEY_CLASSES_ROOT, entry.key, entry.name, entry.text);
        if (status != ERROR_SUCCESS) {
            return status;
        }
    }
    return ERROR_SUCCESS;
}

// Writes the Interface key of one type of the library, when it is a
// dispatch interface or an automation-compatible one.
LSTATUS register_interface(ITypeInfo& type, const std::u16string& libid, const std::u16string& version)
{
    TYPEATTR* attributes = nullptr;
    if (FAILED(type.GetTypeAttr(&attributes))) {
        return ERROR_INVALID_PARAMETER;
    }
    const bool automation = attributes->typekind == TKIND_DISPATCH ||
                            (attributes->typekind == TKIND_INTERFACE &&
                                (attributes->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION)) != 0);
    const std::u16string key = u"Interface\\" + guid_text(attributes->guid);
    type.ReleaseTypeAttr(attributes);
    if (!automation) {
        return ERROR_SUCCESS;
    }
    BStr name;
    type.GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr);
    const std::u16string proxy(automation_proxy);
    return set_all({{key, nullptr, std::u16string(name.view())}, {key + u"\\ProxyStubClsid32", nullptr, proxy},
        {key + u"\\ProxyStubClsid", nullptr, proxy}, {key + u"\\TypeLib", nullptr, libid},
        {key + u"\\TypeLib", u"Version", version}});
}

} // namespace

STDAPI LoadTypeLib(LPCOLESTR file, ITypeLib** type_lib)
{
    if (file == nullptr || type_lib == nullptr) {
        return E_INVALIDARG;
    }
    *type_lib = nullptr;
    if (std::u16string_view(file) == vellum::platform::standard_library_file) {
        return vellum::platform::standard_type_library(type_lib);
    }
    return vellum::platform::unless_out_of_memory(E_OUTOFMEMORY, [&] {
        bool loaded = false;
        using GetTypeLib = HRESULT(STDAPICALLTYPE*)(ITypeLib**);
        const auto get_type_lib =
            reinterpret_cast<GetTypeLib>(vellum::platform::exported_function(file, "DllGetTypeLib", loaded));
        return get_type_lib != nullptr ? get_type_lib(type_lib) : TYPE_E_CANTLOADLIBRARY;
    });
}

STDAPI QueryPathOfRegTypeLib(REFGUID libid, USHORT major, USHORT minor, LCID locale, BSTR* path)
{
    if (path == nullptr) {
        return E_INVALIDARG;
    }
    *path = nullptr;
    return vellum::platform::unless_registry_fails([&] {
        const auto found = registered_path(libid, major, minor, locale);
        if (!found) {
            return TYPE_E_LIBNOTREGISTERED;
        }
        return BStr(*found).copy_to(path);
    });
}

STDAPI LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID locale, ITypeLib** type_lib)
{
    if (type_lib == nullptr) {
        return E_INVALIDARG;
    }
    *type_lib = nullptr;
    BStr path;
    const HRESULT found = QueryPathOfRegTypeLib(libid, major, minor, locale, path.put());
    return FAILED(found) ? found : LoadTypeLib(path.get(), type_lib);
}

STDAPI RegisterTypeLib(ITypeLib* type_lib, LPCOLESTR full_path, LPCOLESTR help_dir)
{
    if (type_lib == nullptr || full_path == nullptr) {
        return E_INVALIDARG;
    }
    TLIBATTR* attributes = nullptr;
    const HRESULT described = type_lib->GetLibAttr(&attributes);
    if (FAILED(described)) {
        return described;
    }
    const TLIBATTR library = *attributes;
    type_lib->ReleaseTLibAttr(attributes);
    return vellum::platform::unless_registry_fails([&] {
        BStr name;
        type_lib->GetDocumentation(-1, name.put(), nullptr, nullptr, nullptr);
        const std::u16string libid = guid_text(library.guid);
        const std::u16string version = version_text(library.wMajorVerNum, library.wMinorVerNum);
        const std::u16string key = library_key(library.guid) + u"\\" + version;
        const std::u16string help = help_dir != nullptr ? std::u16string(help_dir) : folder_of(full_path);
        const std::u16string file_key = key + u"\\" + hex_text(library.lcid) + u"\\" + platform_name(library.syskind);
        LSTATUS status = set_all({{key, nullptr, std::u16string(name.view())},
            {key + u"\\FLAGS", nullptr, number_text(library.wLibFlags, 10)}, {key + u"\\HELPDIR", nullptr, help},
            {file_key, nullptr, std::u16string(full_path)}});
        for (UINT index = 0; status == ERROR_SUCCESS && index < type_lib->GetTypeInfoCount(); ++index) {
            ComPtr<ITypeInfo> type;
            if (SUCCEEDED(type_lib->GetTypeInfo(index, type.put()))) {
                status = register_interface(*type.get(), libid, version);
            }
        }
        return status == ERROR_SUCCESS ? S_OK : vellum::platform::registry_result(status, TYPE_E_REGISTRYACCESS);
    });
}

STDAPI UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID, SYSKIND)
{
    return vellum::platform::unless_registry_fails([&] {
        const std::u16string library = library_key(libid);
        const std::u16string version = version_text(major, minor);
        if (!registry_text(HKEY_CLASSES_ROOT, library + u"\\" + version)) {
            return TYPE_E_LIBNOTREGISTERED;
        }
        LSTATUS status = ERROR_SUCCESS;
        for (const auto& iid : registry_subkeys(HKEY_CLASSES_ROOT, u"Interface")) {
            const std::u16string key = u"Interface\\" + iid;
            const auto owner = registry_text(HKEY_CLASSES_ROOT, key + u"\\TypeLib");
            GUID owner_id{};
            if (owner && SUCCEEDED(CLSIDFromString(owner->c_str(), &owner_id)) && owner_id == libid &&
                registry_text(HKEY_CLASSES_ROOT, key + u"\\TypeLib", u"Version") == version) {
                status = status != ERROR_SUCCESS ? status : RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
            }
        }
        const std::u16string version_key = library + u"\\" + version;
        status = status != ERROR_SUCCESS ? status : RegDeleteTreeW(HKEY_CLASSES_ROOT, version_key.c_str());
        for (const std::u16string& emptied : {library, std::u16string(u"TypeLib"), std::u16string(u"Interface")}) {
            status = status != ERROR_SUCCESS ? status : vellum::platform::delete_empty_key(HKEY_CLASSES_ROOT, emptied);
        }
        return status == ERROR_SUCCESS ? S_OK : vellum::platform::registry_result(status, TYPE_E_REGISTRYACCESS);
    });
}
