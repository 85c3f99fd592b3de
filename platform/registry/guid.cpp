/*
 * Converts GUIDs to and from their braced text form. Both directions go through 16 bytes in the
 * order they are written: pattern gives the fixed characters and byte_positions the place of each
 * byte's two digits, so the two must agree. Reading accepts hex digits in either case; writing
 * uses capitals.
 */
#include "vellum/platform_api/guid.h"

#include <optional>
#include <string_view>

#include "vellum/platform_api/result_codes.h"

namespace {

constexpr std::u16string_view pattern = u"{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
// Positions of the 16 bytes' high nibbles in the text form, in GUID byte order
// (Data1..Data3 big-endian as written).
constexpr int byte_positions[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};

int hex_value(char16_t c)
{
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    return -1;
}

// The whole text must match: 38 characters, braces included and no spaces around them. A null text
// gives nothing, like a malformed one.
std::optional<GUID> parsed_guid(LPCOLESTR text)
{
    if (text == nullptr) {
        return std::nullopt;
    }
    const std::u16string_view view(text);
    if (view.size() != pattern.size()) {
        return std::nullopt;
    }
    uint8_t bytes[16] = {};
    // Every character is checked before any is converted, so the loop after this one does not meet
    // the -1 of hex_value.
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'X' && view[i] != pattern[i]) {
            return std::nullopt;
        }
        if (pattern[i] == u'X' && hex_value(view[i]) < 0) {
            return std::nullopt;
        }
    }
    // The digits "7F" give 7 * 16 + 15 = 127.
    for (int b = 0; b < 16; ++b) {
        bytes[b] =
            static_cast<uint8_t>(hex_value(view[byte_positions[b]]) * 16 + hex_value(view[byte_positions[b] + 1]));
    }
    GUID guid{};
    // Widened before shifting, because a first byte of 0x80 or more shifted by 24 does not fit a
    // signed int.
    guid.Data1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
    guid.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    guid.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) {
        guid.Data4[i] = bytes[8 + i];
    }
    return guid;
}

// malformed is what sets the two callers apart: CO_E_CLASSSTRING for a class identifier,
// E_INVALIDARG for an interface identifier. On failure *guid keeps its value.
HRESULT read_guid(LPCOLESTR text, GUID* guid, HRESULT malformed)
{
    if (guid == nullptr) {
        return E_INVALIDARG;
    }
    const auto parsed = parsed_guid(text);
    if (!parsed) {
        return malformed;
    }
    *guid = *parsed;
    return S_OK;
}

} // namespace

STDAPI_(int) StringFromGUID2(REFGUID guid, LPOLESTR text, int max_chars)
{
    // 38 characters and the terminator make 39; a smaller buffer gets 0 and is not written to.
    constexpr int needed = static_cast<int>(pattern.size()) + 1;
    if (text == nullptr || max_chars < needed) {
        return 0;
    }
    const uint8_t bytes[16] = {static_cast<uint8_t>(guid.Data1 >> 24), static_cast<uint8_t>(guid.Data1 >> 16),
        static_cast<uint8_t>(guid.Data1 >> 8), static_cast<uint8_t>(guid.Data1), static_cast<uint8_t>(guid.Data2 >> 8),
        static_cast<uint8_t>(guid.Data2), static_cast<uint8_t>(guid.Data3 >> 8), static_cast<uint8_t>(guid.Data3),
        guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6],
        guid.Data4[7]};
    constexpr char16_t digits[] = u"0123456789ABCDEF";
    // Supplies the braces and dashes; the loop then replaces each X. A byte 0xAF has nibbles 10
    // and 15, which pick "A" and "F".
    pattern.copy(text, pattern.size());
    for (int b = 0; b < 16; ++b) {
        text[byte_positions[b]] = digits[bytes[b] >> 4];
        text[byte_positions[b] + 1] = digits[bytes[b] & 0xF];
    }
    text[pattern.size()] = u'\0';
    return needed;
}

STDAPI CLSIDFromString(LPCOLESTR text, LPCLSID clsid) { return read_guid(text, clsid, CO_E_CLASSSTRING); }

STDAPI IIDFromString(LPCOLESTR text, IID* iid) { return read_guid(text, iid, E_INVALIDARG); }
