/*
 * Models how a type library is read: description records, the enums and flag bits that qualify
 * them, and two abstract interfaces that hand them out. A caller starts at ITypeLib, picks an
 * ITypeInfo by index or GUID, reads its TYPEATTR for the counts, then fetches functions, variables
 * and implemented types by index. Attribute and description records stay the property of the
 * interface that returned them and go back through its matching Release method. Field and method
 * order are binary layout, so neither can be rearranged.
 */
#pragma once

// Type information: the descriptions a type library gives of its types and
// their members, and the two interfaces that hand them out, in the
// platform's layouts and vtable slot orders.

#include "vellum/platform_api/dispatch.h"

struct ITypeComp;
struct ITypeLib;
struct ARRAYDESC;
struct PARAMDESCEX;

inline constexpr IID IID_ITypeInfo{0x00020401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_ITypeLib{0x00020402, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

enum TYPEKIND : int32_t {
    TKIND_ENUM = 0,
    TKIND_RECORD,
    TKIND_MODULE,
    TKIND_INTERFACE,
    TKIND_DISPATCH,
    TKIND_COCLASS,
    TKIND_ALIAS,
    TKIND_UNION,
    TKIND_MAX
};

enum SYSKIND : int32_t { SYS_WIN16 = 0, SYS_WIN32, SYS_MAC, SYS_WIN64 };

enum FUNCKIND : int32_t { FUNC_VIRTUAL = 0, FUNC_PUREVIRTUAL, FUNC_NONVIRTUAL, FUNC_STATIC, FUNC_DISPATCH };

// Separate bits, matching the flags word of Invoke. A property's getter and setter share one
// MEMBERID and are told apart by this value.
enum INVOKEKIND : int32_t {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8
};

enum CALLCONV : int32_t {
    CC_FASTCALL = 0,
    CC_CDECL = 1,
    CC_MSCPASCAL,
    // An alias that does not advance the count: both names are 2 and CC_MACPASCAL is 3.
    CC_PASCAL = CC_MSCPASCAL,
    CC_MACPASCAL,
    CC_STDCALL,
    CC_FPFASTCALL,
    CC_SYSCALL,
    CC_MPWCDECL,
    CC_MPWPASCAL,
    CC_MAX
};

enum VARKIND : int32_t { VAR_PERINSTANCE = 0, VAR_STATIC, VAR_CONST, VAR_DISPATCH };

// TYPEATTR::wTypeFlags.
inline constexpr WORD TYPEFLAG_FAPPOBJECT = 0x1;
inline constexpr WORD TYPEFLAG_FCANCREATE = 0x2;
inline constexpr WORD TYPEFLAG_FLICENSED = 0x4;
inline constexpr WORD TYPEFLAG_FPREDECLID = 0x8;
inline constexpr WORD TYPEFLAG_FHIDDEN = 0x10;
inline constexpr WORD TYPEFLAG_FCONTROL = 0x20;
// Flags combine: a dual interface that is also marked FOLEAUTOMATION and FDISPATCHABLE carries
// 0x40 + 0x100 + 0x1000 = 0x1140.
inline constexpr WORD TYPEFLAG_FDUAL = 0x40;
inline constexpr WORD TYPEFLAG_FNONEXTENSIBLE = 0x80;
inline constexpr WORD TYPEFLAG_FOLEAUTOMATION = 0x100;
inline constexpr WORD TYPEFLAG_FRESTRICTED = 0x200;
inline constexpr WORD TYPEFLAG_FAGGREGATABLE = 0x400;
inline constexpr WORD TYPEFLAG_FREPLACEABLE = 0x800;
inline constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;

// PARAMDESC::wParamFlags.
inline constexpr USHORT PARAMFLAG_NONE = 0x0;
inline constexpr USHORT PARAMFLAG_FIN = 0x1;
inline constexpr USHORT PARAMFLAG_FOUT = 0x2;
inline constexpr USHORT PARAMFLAG_FLCID = 0x4;
inline constexpr USHORT PARAMFLAG_FRETVAL = 0x8;
inline constexpr USHORT PARAMFLAG_FOPT = 0x10;
// Tells that pparamdescex points to the default value; without this bit that pointer is not to be
// read.
inline constexpr USHORT PARAMFLAG_FHASDEFAULT = 0x20;

// FUNCDESC::wFuncFlags.
inline constexpr WORD FUNCFLAG_FRESTRICTED = 0x1;

// GetImplTypeFlags' flags.
inline constexpr INT IMPLTYPEFLAG_FDEFAULT = 0x1;
inline constexpr INT IMPLTYPEFLAG_FSOURCE = 0x2;
inline constexpr INT IMPLTYPEFLAG_FRESTRICTED = 0x4;

// TLIBATTR::wLibFlags.
inline constexpr WORD LIBFLAG_FRESTRICTED = 0x1;
inline constexpr WORD LIBFLAG_FCONTROL = 0x2;
inline constexpr WORD LIBFLAG_FHIDDEN = 0x4;
inline constexpr WORD LIBFLAG_FHASDISKIMAGE = 0x8;

// A type: vt alone, or with VT_PTR/VT_SAFEARRAY the pointed-to type, with
// VT_USERDEFINED the handle GetRefTypeInfo takes.
struct TYPEDESC {
    // vt decides which member is valid: lpadesc goes with VT_CARRAY, and for a simple type such as
    // VT_I4 none is.
    union {
        TYPEDESC* lptdesc;
        ARRAYDESC* lpadesc;
        HREFTYPE hreftype;
    };
    VARTYPE vt;
};

struct IDLDESC {
    ULONG_PTR dwReserved;
    USHORT wIDLFlags;
};

struct PARAMDESC {
    PARAMDESCEX* pparamdescex;
    USHORT wParamFlags;
};

struct ELEMDESC {
    TYPEDESC tdesc;
    // Both members put a pointer-sized field before a 16-bit flag word, so wIDLFlags and
    // wParamFlags are the same bits under two names.
    union {
        IDLDESC idldesc;
        PARAMDESC paramdesc;
    };
};

struct TYPEATTR {
    GUID guid;
    LCID lcid;
    DWORD dwReserved;
    MEMBERID memidConstructor;
    MEMBERID memidDestructor;
    LPOLESTR lpstrSchema;
    ULONG cbSizeInstance;
    TYPEKIND typekind;
    // This count and the next two are the exclusive upper bounds for GetFuncDesc, GetVarDesc and
    // GetRefTypeOfImplType: a cFuncs of 3 allows indexes 0 to 2.
    WORD cFuncs;
    WORD cVars;
    WORD cImplTypes;
    WORD cbSizeVft;
    WORD cbAlignment;
    WORD wTypeFlags;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    TYPEDESC tdescAlias;
    IDLDESC idldescType;
};

struct FUNCDESC {
    MEMBERID memid;
    SCODE* lprgscode;
    ELEMDESC* lprgelemdescParam;
    FUNCKIND funckind;
    INVOKEKIND invkind;
    CALLCONV callconv;
    SHORT cParams;
    SHORT cParamsOpt;
    // For a virtual function, the byte offset of its vtable slot: with 8-byte pointers the first
    // slot after IUnknown's three is 24.
    SHORT oVft;
    SHORT cScodes;
    ELEMDESC elemdescFunc;
    WORD wFuncFlags;
};

struct VARDESC {
    MEMBERID memid;
    LPOLESTR lpstrSchema;
    // varkind selects the member: lpvarValue points to the constant for VAR_CONST, oInst is the
    // offset within an instance for VAR_PERINSTANCE.
    union {
        ULONG oInst;
        VARIANT* lpvarValue;
    };
    ELEMDESC elemdescVar;
    WORD wVarFlags;
    VARKIND varkind;
};

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
};

// Stops the build if a record's 64-bit layout drifts. TYPEDESC is an 8-byte union and a 2-byte vt
// padded to 16; ELEMDESC adds a 16-byte union to reach 32.
static_assert(sizeof(TYPEDESC) == 16 && sizeof(ELEMDESC) == 32);
static_assert(sizeof(TYPEATTR) == 96 && sizeof(FUNCDESC) == 88);
static_assert(sizeof(TLIBATTR) == 32);

struct ITypeInfo : IUnknown {
    STDMETHOD(GetTypeAttr)(TYPEATTR** attributes) = 0;
    STDMETHOD(GetTypeComp)(ITypeComp** binder) = 0;
    STDMETHOD(GetFuncDesc)(UINT index, FUNCDESC** description) = 0;
    STDMETHOD(GetVarDesc)(UINT index, VARDESC** description) = 0;
    // names[0] receives the member's own name and later entries its parameters' names; the caller
    // frees each BSTR returned.
    STDMETHOD(GetNames)(MEMBERID member, BSTR* names, UINT max_names, UINT* name_count) = 0;
    // Yields only a handle, which GetRefTypeInfo on this same ITypeInfo turns into the type.
    STDMETHOD(GetRefTypeOfImplType)(UINT index, HREFTYPE* reference) = 0;
    STDMETHOD(GetImplTypeFlags)(UINT index, INT* flags) = 0;
    STDMETHOD(GetIDsOfNames)(LPOLESTR* names, UINT name_count, MEMBERID* members) = 0;
    STDMETHOD(Invoke)
    (PVOID instance, MEMBERID member, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
        UINT* argument_error) = 0;
    STDMETHOD(GetDocumentation)
    (MEMBERID member, BSTR* name, BSTR* doc_string, DWORD* help_context, BSTR* help_file) = 0;
    STDMETHOD(GetDllEntry)(MEMBERID member, INVOKEKIND kind, BSTR* dll_name, BSTR* name, WORD* ordinal) = 0;
    STDMETHOD(GetRefTypeInfo)(HREFTYPE reference, ITypeInfo** type_info) = 0;
    STDMETHOD(AddressOfMember)(MEMBERID member, INVOKEKIND kind, PVOID* address) = 0;
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, PVOID* object) = 0;
    STDMETHOD(GetMops)(MEMBERID member, BSTR* mops) = 0;
    STDMETHOD(GetContainingTypeLib)(ITypeLib** type_lib, UINT* index) = 0;
    STDMETHOD_(void, ReleaseTypeAttr)(TYPEATTR* attributes) = 0;
    STDMETHOD_(void, ReleaseFuncDesc)(FUNCDESC* description) = 0;
    STDMETHOD_(void, ReleaseVarDesc)(VARDESC* description) = 0;

protected:
    ~ITypeInfo() = default;
};

struct ITypeLib : IUnknown {
    STDMETHOD_(UINT, GetTypeInfoCount)() = 0;
    // index runs from 0 to GetTypeInfoCount() - 1; the caller releases the reference it receives.
    STDMETHOD(GetTypeInfo)(UINT index, ITypeInfo** type_info) = 0;
    STDMETHOD(GetTypeInfoType)(UINT index, TYPEKIND* kind) = 0;
    STDMETHOD(GetTypeInfoOfGuid)(REFGUID guid, ITypeInfo** type_info) = 0;
    STDMETHOD(GetLibAttr)(TLIBATTR** attributes) = 0;
    STDMETHOD(GetTypeComp)(ITypeComp** binder) = 0;
    // index -1 describes the library itself.
    STDMETHOD(GetDocumentation)(INT index, BSTR* name, BSTR* doc_string, DWORD* help_context, BSTR* help_file) = 0;
    STDMETHOD(IsName)(LPOLESTR name, ULONG hash, BOOL* found) = 0;
    // found is read as well as written: on entry the capacity of type_infos and members, on return
    // the number filled.
    STDMETHOD(FindName)(LPOLESTR name, ULONG hash, ITypeInfo** type_infos, MEMBERID* members, USHORT* found) = 0;
    STDMETHOD_(void, ReleaseTLibAttr)(TLIBATTR* attributes) = 0;

protected:
    ~ITypeLib() = default;
};
