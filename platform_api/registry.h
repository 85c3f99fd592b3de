#pragma once

// The registry as COM keeps its classes there: keys of keys, each with
// string values, the unnamed one its default value. Every change rewrites,
// and every call reads, the user's file:
//   - $VELLUM_REGISTRY_FILE when set and not empty (tests and clients that
//     want a registry of their own set it before their first call);
//   - else $XDG_DATA_HOME/vellum/registry.txt when XDG_DATA_HOME is an
//     absolute path;
//   - else $HOME/.local/share/vellum/registry.txt.
// A call that only reads also reads the machine-wide registry after it, as
// if the user's held every key and value of the machine's that it lacks;
// a process that has called vellum::com::use_machine_registry (below)
// changes that one instead of the user's. A deletion that leaves a
// registry without any key below the roots removes its file, its lock file
// and, when empty, its folder, so that unregistering the last server leaves nothing behind
// (unregistration removes the keys it leaves empty).
// A change holds an advisory lock on REGISTRY.lock beside the file from
// before it reads the file until it has replaced it, so that changes from
// several processes follow one another; it writes the new registry to an
// unnamed file in the same folder (a fixed-name one where the file system
// has no unnamed files), flushes it to disk and renames it over the old
// file, so the file is always either the old or the new registry, whatever
// happens mid-write, and readers need no lock. A file that is not a
// registry, or holds a key beyond the limits below, is ERROR_REGISTRY_CORRUPT;
// a path that is not a regular file (a FIFO, a device) is refused with
// ERROR_REGISTRY_IO_FAILED. The three roots are separate trees
// (HKEY_CLASSES_ROOT is not merged from the other two). Names compare
// case-insensitively in ASCII; key names have at most 255 characters and no
// control characters, keys lie at most 512 levels below their root, a key's
// whole path has at most 32767 characters, value names at most 16383; names
// beyond that are ERROR_INVALID_PARAMETER. Values are strings (REG_SZ) only.

#include "vellum/platform_api/base_types.h"
#include "vellum/platform_api/result_codes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using PFILETIME = FILETIME*;

// The predefined roots, never closed; as on the platform, 32-bit values
// sign-extended to the pointer's width.
inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000)));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001)));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000002)));

// Access rights are accepted and not checked.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens subkey (backslash-separated, "" for key itself) of key, creating
// what is missing; disposition (optional) says which.
STDAPI_(LSTATUS)
RegCreateKeyExW(HKEY key, LPCWSTR subkey, DWORD reserved, LPWSTR key_class, DWORD options, REGSAM access,
    LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// Opens an existing subkey; ERROR_FILE_NOT_FOUND when it is not there.
STDAPI_(LSTATUS) RegOpenKeyExW(HKEY key, LPCWSTR subkey, DWORD options, REGSAM access, PHKEY result);
// Sets a REG_SZ value (null or "" names the default value); size counts
// bytes, the terminating NUL included or not.
STDAPI_(LSTATUS) RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Reads a value: with null data only its size (bytes with the NUL); with
// too small a *size, ERROR_MORE_DATA and the size needed.
STDAPI_(LSTATUS) RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
STDAPI_(LSTATUS) RegDeleteValueW(HKEY key, LPCWSTR name);
// Deletes subkey with everything below it; with a null subkey, everything
// below key and its values, key itself staying.
STDAPI_(LSTATUS) RegDeleteTreeW(HKEY key, LPCWSTR subkey);
// The name of the index-th subkey, in case-insensitive order; *name_size is
// characters, the NUL included on entry and excluded on return.
STDAPI_(LSTATUS)
RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size, LPDWORD reserved, LPWSTR key_class,
    LPDWORD class_size, PFILETIME last_write);
// How many subkeys and values key has (subkeys, values) and the longest of
// their names (characters, without the NUL) and data (bytes, with it);
// keys have no class or security descriptor here (0), every out pointer may
// be null.
STDAPI_(LSTATUS)
RegQueryInfoKeyW(HKEY key, LPWSTR key_class, LPDWORD class_size, LPDWORD reserved, LPDWORD subkeys,
    LPDWORD longest_subkey, LPDWORD longest_class, LPDWORD values, LPDWORD longest_value_name, LPDWORD longest_value,
    LPDWORD security, PFILETIME last_write);
STDAPI_(LSTATUS) RegCloseKey(HKEY key);

namespace vellum::com {

// The stand-in's addition to the registry functions: from now on this
// process's changes go to the machine-wide registry, which every user's
// lookups read after their own ($VELLUM_MACHINE_REGISTRY_FILE when set and
// the program is not set-user-ID, else /var/lib/vellum/registry.txt),
// written readable by all. ERROR_ACCESS_DENIED, changing nothing, unless the
// process runs as root.
__attribute__((visibility("default"))) LSTATUS use_machine_registry() noexcept;

} // namespace vellum::com

#define RegCreateKeyEx RegCreateKeyExW
#define RegOpenKeyEx RegOpenKeyExW
#define RegSetValueEx RegSetValueExW
#define RegQueryValueEx RegQueryValueExW
#define RegDeleteValue RegDeleteValueW
#define RegDeleteTree RegDeleteTreeW
#define RegEnumKeyEx RegEnumKeyExW
#define RegQueryInfoKey RegQueryInfoKeyW
