// The interfaces as a client reading the type library sees their
// derivation: each dispatch form derives from the standard library's
// IDispatch and leads to its vtable form, whose functions stand at the
// slots of the interface's early-bound methods; colours are the standard
// library's OLE_COLOR.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/server/server_client.h"
#include "vellum/com/bstr.h"
#include "vellum/com/standard_types.h"
#include "vellum/conversions/text.h"
#include "vellum/server/guids.h"

namespace vellum::testing {

namespace {

// Reads the server's registered type library as a client would and checks how each interface is
// described. The helpers turn raw type information into plain values: attributes_of copies the
// fields of interest into this struct, name_of gives the name, implemented follows a link to
// another type and library_of tells which library holds it. The fixture loads the library for each
// test, and the tests walk its even entries, moving from a dispatch form to its base or to its
// vtable form and comparing the descriptions.
struct Attributes {
    GUID guid{};
    TYPEKIND kind{};
    WORD flags = 0;
    WORD functions = 0;
    WORD implemented = 0;
    WORD vtable_size = 0;
    VARTYPE alias = VT_EMPTY;
};

// The TYPEATTR belongs to the type information and has to be handed back, so its fields are copied
// out first. If none is given, the defaults are returned and the caller's comparisons fail instead
// of a null pointer being read.
Attributes attributes_of(ITypeInfo& type)
{
    TYPEATTR* raw = nullptr;
    EXPECT_EQ(type.GetTypeAttr(&raw), S_OK);
    if (raw == nullptr) {
        return {};
    }
    // The values are matched to the members of Attributes by position, so both lists must keep the
    // same order.
    const Attributes copy{raw->guid, raw->typekind, raw->wTypeFlags, raw->cFuncs, raw->cImplTypes, raw->cbSizeVft,
        raw->tdescAlias.vt};
    type.ReleaseTypeAttr(raw);
    return copy;
}

std::u16string name_of(ITypeInfo& type)
{
    com::BStr name;
    // MEMBERID_NIL asks for the name of the type itself and not of one of its members.
    EXPECT_EQ(type.GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr), S_OK);
    return std::u16string(name.view());
}

// Goes in two steps: the index gives a reference handle, and the same type information turns that
// handle into the other type. Index 0 is the base; -1 asks a dual interface's dispatch form for
// its vtable form.
com::ComPtr<ITypeInfo> implemented(ITypeInfo& type, UINT index)
{
    HREFTYPE reference = 0;
    com::ComPtr<ITypeInfo> found;
    EXPECT_EQ(type.GetRefTypeOfImplType(index, &reference), S_OK);
    EXPECT_EQ(type.GetRefTypeInfo(reference, found.put()), S_OK);
    return found;
}

// The identifier and major version of the library that holds type.
std::pair<GUID, WORD> library_of(ITypeInfo& type, UINT& index)
{
    com::ComPtr<ITypeLib> library;
    // Also sets index to the position of the type within that library.
    EXPECT_EQ(type.GetContainingTypeLib(library.put(), &index), S_OK);
    TLIBATTR* attributes = nullptr;
    EXPECT_EQ(library->GetLibAttr(&attributes), S_OK);
    // Copied before the attributes are released on the next line, after which they may not be
    // read.
    const std::pair found{attributes->guid, attributes->wMajorVerNum};
    library->ReleaseTLibAttr(attributes);
    return found;
}

// The identifier together with the major version names the standard library; the tests compare it
// with what library_of finds.
const std::pair<GUID, WORD> standard_library{com::LIBID_stdole2, com::stdole2_major_version};

class DualInterfaceTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use library_
        // without checking it.
        ASSERT_EQ(LoadRegTypeLib(server::LIBID_VellumServer, 1, 0, LOCALE_NEUTRAL, library_.put()), S_OK);
    }
    void TearDown() override
    {
        // The type library goes before the base takes down what it was loaded from.
        library_.reset();
        ServerTest::TearDown();
    }

    com::ComPtr<ITypeInfo> interface_entry(UINT index)
    {
        com::ComPtr<ITypeInfo> type;
        EXPECT_EQ(library_->GetTypeInfo(index, type.put()), S_OK);
        return type;
    }

    com::ComPtr<ITypeLib> library_;
};

TEST_F(DualInterfaceTest, InterfacesDeriveFromTheStandardLibrarysIDispatch)
{
    // The dispatch forms are at entries 0, 2, 4, 6 and 8, which makes five interfaces.
    for (UINT entry = 0; entry < 10; entry += 2) {
        const auto dispatch_form = interface_entry(entry);
        SCOPED_TRACE(utf8_from_utf16(name_of(*dispatch_form)));
        EXPECT_EQ(attributes_of(*dispatch_form).implemented, 1);
        const auto base = implemented(*dispatch_form, 0);
        ASSERT_NE(base, nullptr);
        const Attributes dispatch = attributes_of(*base);
        EXPECT_EQ(name_of(*base), u"IDispatch");
        EXPECT_EQ(dispatch.guid, IID_IDispatch);
        EXPECT_EQ(dispatch.kind, TKIND_INTERFACE);
        // Three functions of IUnknown and four of IDispatch.
        EXPECT_EQ(dispatch.vtable_size, 7 * sizeof(void*));
        UINT index = 99;
        EXPECT_EQ(library_of(*base, index), standard_library);
        const auto unknown = implemented(*base, 0);
        ASSERT_NE(unknown, nullptr);
        EXPECT_EQ(name_of(*unknown), u"IUnknown");
        EXPECT_EQ(attributes_of(*unknown).guid, IID_IUnknown);
        // IUnknown implements nothing further, so the chain of bases ends here.
        EXPECT_EQ(attributes_of(*unknown).implemented, 0);
    }
}

TEST_F(DualInterfaceTest, VtableFormHasEachMemberAtItsEarlyBoundSlot)
{
    for (UINT entry = 0; entry < 10; entry += 2) {
        const auto dispatch_form = interface_entry(entry);
        SCOPED_TRACE(utf8_from_utf16(name_of(*dispatch_form)));
        const Attributes dispatch = attributes_of(*dispatch_form);
        // The special index -1 is what connects the two forms of a dual interface.
        const auto vtable_form = implemented(*dispatch_form, static_cast<UINT>(-1));
        ASSERT_NE(vtable_form, nullptr);
        const Attributes vtable = attributes_of(*vtable_form);
        EXPECT_EQ(name_of(*vtable_form), name_of(*dispatch_form));
        EXPECT_EQ(vtable.guid, dispatch.guid);
        EXPECT_EQ(vtable.kind, TKIND_INTERFACE);
        EXPECT_EQ(vtable.flags, dispatch.flags | TYPEFLAG_FOLEAUTOMATION);
        // The dispatch form lists IUnknown's and IDispatch's functions first.
        EXPECT_EQ(vtable.functions + 7, dispatch.functions);
        // The interface's own functions follow the seven inherited ones: with ten of its own the
        // table has 17 slots, or 136 bytes where a pointer takes 8.
        EXPECT_EQ(vtable.vtable_size, (7 + vtable.functions) * sizeof(void*));
        EXPECT_EQ(name_of(*implemented(*vtable_form, 0)), u"IDispatch");
        HREFTYPE none = 0;
        // The link runs one way only, since the vtable form has no partner at -1.
        EXPECT_EQ(vtable_form->GetRefTypeOfImplType(static_cast<UINT>(-1), &none), TYPE_E_ELEMENTNOTFOUND);
        UINT index = 99;
        EXPECT_EQ(library_of(*vtable_form, index), std::pair(server::LIBID_VellumServer, WORD{1}));
        // Both forms report the same entry, as they are two views of one type in the library.
        EXPECT_EQ(index, entry);

        for (UINT i = 0; i < vtable.functions; ++i) {
            FUNCDESC* early = nullptr;
            FUNCDESC* late = nullptr;
            ASSERT_EQ(vtable_form->GetFuncDesc(i, &early), S_OK);
            // The dispatch form counts the seven inherited functions first, so its function 7 + i
            // is the vtable form's function i.
            ASSERT_EQ(dispatch_form->GetFuncDesc(7 + i, &late), S_OK);
            SCOPED_TRACE("function " + std::to_string(i));
            // The slot of the method the member table calls: table order is
            // the order of the interface's declaration.
            EXPECT_EQ(early->oVft, static_cast<SHORT>((7 + i) * sizeof(void*)));
            EXPECT_EQ(late->oVft, early->oVft);
            EXPECT_EQ(early->memid, late->memid);
            EXPECT_EQ(early->invkind, late->invkind);
            EXPECT_EQ(early->funckind, FUNC_PUREVIRTUAL);
            EXPECT_EQ(early->callconv, CC_STDCALL);
            // An early-bound method returns an HRESULT, so a result that the dispatch form returns
            // directly becomes one more parameter at the end.
            EXPECT_EQ(early->elemdescFunc.tdesc.vt, VT_HRESULT);
            const bool has_result = late->elemdescFunc.tdesc.vt != VT_VOID;
            // A method with two arguments and a result has two parameters late-bound and three
            // early-bound. The check is fatal because the code below indexes the early list by the
            // late count.
            ASSERT_EQ(early->cParams, late->cParams + (has_result ? 1 : 0));
            for (SHORT p = 0; p < late->cParams; ++p) {
                EXPECT_EQ(early->lprgelemdescParam[p].tdesc.vt, late->lprgelemdescParam[p].tdesc.vt);
                EXPECT_EQ(early->lprgelemdescParam[p].paramdesc.wParamFlags, PARAMFLAG_FIN);
            }
            if (has_result) {
                // The parameters are numbered from zero, so the late count is the index of the
                // additional one.
                const ELEMDESC& result = early->lprgelemdescParam[late->cParams];
                EXPECT_EQ(result.paramdesc.wParamFlags, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
                // Fatal because the next line follows the pointer, which the description has only
                // for a pointer type.
                ASSERT_EQ(result.tdesc.vt, VT_PTR);
                EXPECT_EQ(result.tdesc.lptdesc->vt, late->elemdescFunc.tdesc.vt);
            }
            BSTR names[10] = {};
            UINT early_names = 0;
            UINT late_names = 0;
            ASSERT_EQ(vtable_form->GetNames(early->memid, names, 10, &early_names), S_OK);
            for (UINT n = 0; n < early_names; ++n) {
                // The caller owns the returned strings; freeing them also lets the second GetNames
                // reuse the array.
                SysFreeString(names[n]);
            }
            ASSERT_EQ(dispatch_form->GetNames(late->memid, names, 10, &late_names), S_OK);
            for (UINT n = 0; n < late_names; ++n) {
                SysFreeString(names[n]);
            }
            // A property's get and put share an identifier, and GetNames
            // names whichever comes first; methods have one each.
            if (early->invkind == INVOKE_FUNC) {
                // GetNames gives the member's name and then its parameters' names, so the result
                // parameter adds one name to the early form.
                EXPECT_EQ(early_names, late_names + (has_result ? 1 : 0));
            }
            // Each description goes back to the type information that gave it.
            vtable_form->ReleaseFuncDesc(early);
            dispatch_form->ReleaseFuncDesc(late);
        }
    }
}

TEST_F(DualInterfaceTest, ColoursAreTheStandardLibrarysOleColor)
{
    // The checks sit behind a comparison of names, so without a count a renamed member would let
    // the test pass having checked nothing.
    int colours = 0;
    // Starts at 2 to pass over the first interface; the remaining four are the shapes, and 4
    // shapes with 2 colours and 2 accessors each make 16.
    for (UINT entry = 2; entry < 10; entry += 2) {
        const auto type = interface_entry(entry);
        SCOPED_TRACE(utf8_from_utf16(name_of(*type)));
        for (UINT i = 0; i < attributes_of(*type).functions; ++i) {
            FUNCDESC* function = nullptr;
            ASSERT_EQ(type->GetFuncDesc(i, &function), S_OK);
            com::BStr name;
            ASSERT_EQ(type->GetDocumentation(function->memid, name.put(), nullptr, nullptr, nullptr), S_OK);
            if (name.view() == u"ForeColor" || name.view() == u"FillColor") {
                // The colour is what a get returns, but for a put it is the type of its first
                // parameter.
                const TYPEDESC& colour = function->invkind == INVOKE_PROPERTYGET ? function->elemdescFunc.tdesc
                                                                                 : function->lprgelemdescParam[0].tdesc;
                // Fatal because the reference handle used below is present only for a user-defined
                // type.
                ASSERT_EQ(colour.vt, VT_USERDEFINED);
                com::ComPtr<ITypeInfo> alias;
                ASSERT_EQ(type->GetRefTypeInfo(colour.hreftype, alias.put()), S_OK);
                const Attributes ole_color = attributes_of(*alias);
                EXPECT_EQ(name_of(*alias), u"OLE_COLOR");
                EXPECT_EQ(ole_color.guid, com::GUID_OLE_COLOR);
                EXPECT_EQ(ole_color.kind, TKIND_ALIAS);
                EXPECT_EQ(ole_color.alias, VT_UI4);
                UINT index = 99;
                EXPECT_EQ(library_of(*alias, index), standard_library);
                ++colours;
            }
            type->ReleaseFuncDesc(function);
        }
    }
    EXPECT_EQ(colours, 16) << "a get and a put of ForeColor and FillColor on each shape";
}

TEST(StandardLibraryTest, ComesWithThePlatformUnregistered)
{
    // Stands in for the rest of the test, so the lookups below find the standard library without
    // any entry for it.
    TemporaryRegistry empty;
    com::BStr path;
    ASSERT_EQ(QueryPathOfRegTypeLib(com::LIBID_stdole2, 2, 0, LOCALE_NEUTRAL, path.put()), S_OK);
    EXPECT_EQ(path.view(), u"stdole2.tlb");
    com::ComPtr<ITypeLib> standard;
    ASSERT_EQ(LoadRegTypeLib(com::LIBID_stdole2, 2, 0, LOCALE_NEUTRAL, standard.put()), S_OK);
    com::BStr name;
    // Index -1 asks for the documentation of the library itself.
    ASSERT_EQ(standard->GetDocumentation(-1, name.put(), nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(name.view(), u"stdole");
    com::ComPtr<ITypeInfo> missing;
    // An identifier from another library is not found, so the lookup does not reach beyond this
    // one.
    EXPECT_EQ(standard->GetTypeInfoOfGuid(server::IID__vl_Picture, missing.put()), TYPE_E_ELEMENTNOTFOUND);
    // The major version has to match: the library with version 2 does not serve a request for 3.
    EXPECT_EQ(LoadRegTypeLib(com::LIBID_stdole2, 3, 0, LOCALE_NEUTRAL, standard.put()), TYPE_E_LIBNOTREGISTERED);
}

} // namespace

} // namespace vellum::testing
