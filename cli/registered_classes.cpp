/*
 * Lists the classes under HKEY_CLASSES_ROOT\CLSID by enumerating its subkeys and keeping those
 * whose InprocServer32 subkey has a default value. A missing key or value counts as absent and is
 * passed over, while other registry failures end the listing with a UsageError. ReadKey holds each
 * opened key, so handles are closed on the throwing paths too.
 */
#include "vellum/cli/registered_classes.h"

#include <optional>

#include "vellum/cli/server_module.h"
#include "vellum/cli/usage_error.h"
#include "vellum/com/system.h"

namespace vellum::cli {

namespace {

// Never returns, so callers need no code after it for the failed case.
[[noreturn]] void refuse(LSTATUS status)
{
    throw UsageError("cannot read the registry: " + failure_text(HRESULT_FROM_WIN32(status)));
}

// A key opened for reading, closed with this; none when it is not there.
class ReadKey {
public:
    ReadKey(HKEY parent, const std::u16string& path)
    {
        const LSTATUS status = RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key_);
        // Absence is an ordinary answer here, tested through operator bool; other failures throw.
        if (status == ERROR_FILE_NOT_FOUND) {
            key_ = nullptr;
        } else if (status != ERROR_SUCCESS) {
            refuse(status);
        }
    }
    // A copy would close the same handle a second time.
    ReadKey(const ReadKey&) = delete;
    ReadKey& operator=(const ReadKey&) = delete;
    ~ReadKey()
    {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }

    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The default value of parent\path, or none.
std::optional<std::u16string> default_value(HKEY parent, const std::u16string& path)
{
    const ReadKey key(parent, path);
    if (!key) {
        return std::nullopt;
    }
    DWORD size = 0;
    // Without a buffer the call reports only the size, in bytes; the text is then sized in
    // characters, so 10 bytes make 5, the stored null included.
    LSTATUS status = RegQueryValueExW(key.get(), nullptr, nullptr, nullptr, nullptr, &size);
    // The key can exist without a default value, which gives the same answer as no key.
    if (status == ERROR_FILE_NOT_FOUND) {
        return std::nullopt;
    }
    std::u16string text(size / sizeof(char16_t), u'\0');
    status = RegQueryValueExW(key.get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size);
    if (status != ERROR_SUCCESS) {
        refuse(status);
    }
    // Stored text may or may not end in a null, so it is cut at the first one found; left in, the
    // null would make comparisons with other strings fail.
    if (const auto end = text.find(u'\0'); end != std::u16string::npos) {
        text.resize(end);
    }
    return text;
}

std::u16string progid_of(HKEY clsid_key)
{
    // The identifier without a version number is preferred; the versioned one is the fallback, and
    // an empty string means that the class has neither.
    if (auto progid = default_value(clsid_key, u"VersionIndependentProgID")) {
        return *progid;
    }
    return default_value(clsid_key, u"ProgID").value_or(u"");
}

} // namespace

std::vector<RegisteredClass> registered_classes()
{
    // The error information read after a failure is the registry's own.
    SetErrorInfo(0, nullptr);
    std::vector<RegisteredClass> classes;
    const ReadKey classes_key(HKEY_CLASSES_ROOT, u"CLSID");
    if (!classes_key) {
        return classes;
    }
    for (DWORD index = 0;; ++index) {
        char16_t name[256];
        // The call takes the buffer's size in characters and overwrites it with the name's length,
        // so it is set afresh for each key. A key name has at most 255 characters, which leaves
        // room for the null.
        DWORD name_size = 256;
        const LSTATUS status =
            RegEnumKeyExW(classes_key.get(), index, name, &name_size, nullptr, nullptr, nullptr, nullptr);
        // Running out of keys is the loop's only normal end.
        if (status == ERROR_NO_MORE_ITEMS) {
            return classes;
        }
        if (status != ERROR_SUCCESS) {
            refuse(status);
        }
        const ReadKey clsid_key(classes_key.get(), name);
        if (auto module = default_value(clsid_key.get(), u"InprocServer32")) {
            classes.push_back({name, progid_of(clsid_key.get()), *module});
        }
    }
}

} // namespace vellum::cli
