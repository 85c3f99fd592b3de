// The registry's file reader and writer on any bytes. Laws: a text that
// reads is written as a text that reads back as the same registry and is
// written again unchanged; the written text is at most four times the size
// of what was read (a control character in a quoted text becomes \xHH, an
// invalid UTF-8 byte the three bytes of U+FFFD); the
// file read and written through the folder gives the same text; through the
// registry functions, the file opens exactly when it reads, lists the keys
// it holds, and takes a new value that reads back from the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "tests/support/scratch_folder.h"
#include "vellum/platform/registry/registry_file.h"
#include "vellum/platform_api/com.h"
#include "vellum/platform_api/result_codes.h"

namespace {

using vellum::fuzz::check;
using vellum::platform::RegistryKey;

const vellum::testing::ScratchFolder& scratch()
{
    static const vellum::testing::ScratchFolder folder("fuzz");
    return folder;
}

// The registry functions on the file at path, which read as top (or not).
void check_through_functions(const std::string& path, const RegistryKey* top)
{
    ::setenv("VELLUM_REGISTRY_FILE", path.c_str(), 1);
    // Every read lays the machine's registry below the user's: one of the
    // target's own that is not there, so that what is registered for the
    // machine (as a package's install does) adds no keys to the file's.
    ::setenv("VELLUM_MACHINE_REGISTRY_FILE", scratch().path_of("machine.txt").c_str(), 1);
    HKEY classes = nullptr;
    const LSTATUS opened = RegOpenKeyExW(HKEY_CLASSES_ROOT, nullptr, 0, KEY_READ, &classes);
    CLSID clsid{};
    const HRESULT found = CLSIDFromProgID(u"Fuzz.Program", &clsid);
    if (top == nullptr) {
        check(opened == ERROR_REGISTRY_CORRUPT, "a corrupt file opens nothing");
        check(found == HRESULT_FROM_WIN32(ERROR_REGISTRY_CORRUPT), "a lookup in a corrupt file says so");
        return;
    }
    check(opened == ERROR_SUCCESS, "a file that reads opens");
    check(found == S_OK || found == CO_E_CLASSSTRING, "a program identifier is found or not");
    const auto root = top->children().find(u"HKEY_CLASSES_ROOT");
    const size_t expected = root == top->children().end() ? 0 : root->second->children().size();
    WCHAR name[256];
    DWORD index = 0;
    for (DWORD size = 256;
         RegEnumKeyExW(classes, index, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; size = 256) {
        ++index;
    }
    check(index == expected, "the functions list the keys the file holds");
    const std::u16string data = u"fuzz";
    check(RegSetValueExW(classes, u"Fuzz.Value", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
              static_cast<DWORD>((data.size() + 1) * sizeof(WCHAR))) == ERROR_SUCCESS,
        "a value is set in a file that reads");
    RegCloseKey(classes);
    RegistryKey changed;
    check(vellum::platform::read_registry(path, changed) == ERROR_SUCCESS, "the changed file reads");
    const auto* value = changed.find({u"HKEY_CLASSES_ROOT"})->value(u"fuzz.value");
    check(value != nullptr && *value == data, "the value set is in the file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RegistryKey first;
    const LSTATUS status = vellum::platform::parse_registry(text, first);
    check(status == ERROR_SUCCESS || status == ERROR_REGISTRY_CORRUPT, "a text reads or is corrupt");
    scratch().clear();
    const std::string path = scratch().path_of("a.vlp").string();
    {
        std::ofstream file(path, std::ios::binary);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (status != ERROR_SUCCESS) {
        check_through_functions(path, nullptr);
        return 0;
    }
    const std::string written = vellum::platform::format_registry(first);
    check(written.size() <= 4 * size + 32, "the written text is linear in the size of the text read");
    RegistryKey second;
    check(vellum::platform::parse_registry(written, second) == ERROR_SUCCESS, "the written text reads");
    check(vellum::platform::format_registry(second) == written, "it reads back as the same registry");

    RegistryKey from_file;
    check(vellum::platform::read_registry(path, from_file) == ERROR_SUCCESS, "the file reads as its text");
    check(vellum::platform::write_registry(path, from_file) == ERROR_SUCCESS, "the file is replaced");
    RegistryKey rewritten;
    check(vellum::platform::read_registry(path, rewritten) == ERROR_SUCCESS &&
              vellum::platform::format_registry(rewritten) == written,
        "the replaced file holds the written text");
    check_through_functions(path, &first);
    return 0;
}
