#include "vellum/platform_api/sys_string.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr size_t prefix_size = sizeof(uint32_t);
constexpr size_t terminator_size = sizeof(OLECHAR);

char* block_of(BSTR text) { return reinterpret_cast<char*>(text) - prefix_size; }

BSTR allocated(const void* bytes, UINT byte_length)
{
    if (byte_length > std::numeric_limits<uint32_t>::max() - prefix_size - terminator_size) {
        return nullptr;
    }
    auto* block = static_cast<char*>(std::malloc(prefix_size + byte_length + terminator_size));
    if (block == nullptr) {
        return nullptr;
    }
    const uint32_t prefix = byte_length;
    std::memcpy(block, &prefix, prefix_size);
    char* data = block + prefix_size;
    if (bytes != nullptr) {
        std::memcpy(data, bytes, byte_length);
    } else {
        std::memset(data, 0, byte_length);
    }
    std::memset(data + byte_length, 0, terminator_size);
    return reinterpret_cast<BSTR>(data);
}

} // namespace

STDAPI_(BSTR) SysAllocString(const OLECHAR* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    size_t length = 0;
    while (text[length] != u'\0') {
        ++length;
    }
    if (length > std::numeric_limits<UINT>::max() / sizeof(OLECHAR)) {
        return nullptr;
    }
    return SysAllocStringLen(text, static_cast<UINT>(length));
}

STDAPI_(BSTR) SysAllocStringLen(const OLECHAR* text, UINT length)
{
    if (length > std::numeric_limits<UINT>::max() / sizeof(OLECHAR)) {
        return nullptr;
    }
    return allocated(text, static_cast<UINT>(length * sizeof(OLECHAR)));
}

STDAPI_(BSTR) SysAllocStringByteLen(LPCSTR bytes, UINT length) { return allocated(bytes, length); }

STDAPI_(INT) SysReAllocString(BSTR* text, const OLECHAR* source)
{
    if (text == nullptr) {
        return FALSE;
    }
    // Made before the old text is freed, since the source may be that text.
    BSTR made = nullptr;
    if (source != nullptr) {
        made = SysAllocString(source);
        if (made == nullptr) {
            return FALSE;
        }
    }
    SysFreeString(*text);
    *text = made;
    return TRUE;
}

STDAPI_(INT) SysReAllocStringLen(BSTR* text, const OLECHAR* source, UINT length)
{
    if (text == nullptr) {
        return FALSE;
    }
    BSTR made = SysAllocStringLen(source, length);
    if (made == nullptr) {
        return FALSE;
    }
    if (source == nullptr && *text != nullptr) {
        std::memcpy(made, *text, std::min(length, SysStringLen(*text)) * sizeof(OLECHAR));
    }
    SysFreeString(*text);
    *text = made;
    return TRUE;
}

STDAPI_(void) SysFreeString(BSTR text)
{
    if (text != nullptr) {
        std::free(block_of(text));
    }
}

STDAPI_(UINT) SysStringByteLen(BSTR text)
{
    if (text == nullptr) {
        return 0;
    }
    uint32_t prefix = 0;
    std::memcpy(&prefix, block_of(text), prefix_size);
    return prefix;
}

STDAPI_(UINT) SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }
