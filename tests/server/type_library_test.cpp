// The type library as clients find it: through LoadRegTypeLib after
// registration and through each object's GetTypeInfo.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/server/server_client.h"
#include "vellum/com/bstr.h"
#include "vellum/conversions/text.h"
#include "vellum/server/guids.h"
#include "vellum/server/interfaces.h"

namespace vellum::testing {

namespace {

// Reads the type descriptions the way a client does and compares them with tables of expected
// names, ids, kinds and flags. One route goes from library_ by index or GUID, the other from a
// live object's GetTypeInfo, and both end at ITypeInfo. There name_of turns a member id into its
// name, or gives the type's own name when no id is passed. Descriptors such as FUNCDESC and
// TYPEATTR belong to the type info that gave them and go back to it, so whatever is needed from
// one is copied or resolved before its release.
std::u16string name_of(ITypeInfo& type, MEMBERID member = MEMBERID_NIL)
{
    com::BStr name;
    EXPECT_EQ(type.GetDocumentation(member, name.put(), nullptr, nullptr, nullptr), S_OK);
    return std::u16string(name.view());
}

class TypeLibraryTest : public ServerTest {
protected:
    // LoadRegTypeLib finds the library through the registry, so the base's SetUp has to come
    // first. Version 1.0 is asked for and 1.1 is what the attributes show: a registered library
    // with the same major and a higher minor version satisfies the request.
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(LoadRegTypeLib(server::LIBID_VellumServer, 1, 0, LOCALE_NEUTRAL, library_.put()), S_OK);
    }
    // The library is let go before the base's teardown, in the reverse of SetUp.
    void TearDown() override
    {
        library_.reset();
        ServerTest::TearDown();
    }

    com::ComPtr<ITypeLib> library_;
};

TEST_F(TypeLibraryTest, LibraryIsVellumServerOneOneNeutral)
{
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library_->GetLibAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, server::LIBID_VellumServer);
    EXPECT_EQ(attributes->lcid, LOCALE_NEUTRAL);
    EXPECT_EQ(attributes->syskind, SYS_WIN32);
    EXPECT_EQ(attributes->wMajorVerNum, 1);
    EXPECT_EQ(attributes->wMinorVerNum, 1);
    EXPECT_EQ(attributes->wLibFlags, 0);
    library_->ReleaseTLibAttr(attributes);
    com::BStr name;
    // The text makes doc non-null at the start, so the null expected below is not merely how the
    // variable began.
    com::BStr doc = com::BStr(u"marker");
    BSTR help = nullptr;
    // Index -1 asks about the library itself and not one of its types.
    ASSERT_EQ(library_->GetDocumentation(-1, name.put(), doc.put(), nullptr, &help), S_OK);
    EXPECT_EQ(name.view(), u"VellumServer");
    EXPECT_EQ(doc.get(), nullptr);
    EXPECT_EQ(help, nullptr);
}

// The ten entries of version 1.0 as they were, then the two interfaces
// added beside them, in no class.
TEST_F(TypeLibraryTest, TenEntriesInterfaceThenClassThenTheAddedInterfaces)
{
    // A row's position is the type's index in the library, and each class comes right after its
    // default interface, which the check on entries[index - 1] depends on. The function counts
    // include the seven inherited ones: 11 for the shape list is 7 plus its 4 members, and 15 for
    // the box corners is 7 plus a get and a put for each of four corners.
    const struct {
        const char16_t* name;
        GUID guid;
        TYPEKIND kind;
        WORD flags;
        WORD functions;
    } entries[] = {
        {u"_vl_Picture", server::IID__vl_Picture, TKIND_DISPATCH, 0xD0, 25},
        {u"vl_Picture", server::CLSID_vl_Picture, TKIND_COCLASS, TYPEFLAG_FCANCREATE, 0},
        {u"_vl_Circle", server::IID__vl_Circle, TKIND_DISPATCH, 0xD0, 31},
        {u"vl_Circle", server::CLSID_vl_Circle, TKIND_COCLASS, 0, 0},
        {u"_vl_Ellipse", server::IID__vl_Ellipse, TKIND_DISPATCH, 0xD0, 26},
        {u"vl_Ellipse", server::CLSID_vl_Ellipse, TKIND_COCLASS, 0, 0},
        {u"_vl_Line", server::IID__vl_Line, TKIND_DISPATCH, 0xD0, 33},
        {u"vl_Line", server::CLSID_vl_Line, TKIND_COCLASS, 0, 0},
        {u"_vl_Rectangle", server::IID__vl_Rectangle, TKIND_DISPATCH, 0xD0, 26},
        {u"vl_Rectangle", server::CLSID_vl_Rectangle, TKIND_COCLASS, 0, 0},
        {u"_vl_ShapeList", server::IID__vl_ShapeList, TKIND_DISPATCH, 0xD0, 11},
        {u"_vl_BoxCorners", server::IID__vl_BoxCorners, TKIND_DISPATCH, 0xD0, 15},
    };
    // The dispatch forms, which list the seven inherited functions first;
    // only the vtable forms are automation-compatible interfaces.
    static_assert((TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE) == 0xD0);
    // The count is asserted before the loop so that a missing or extra type stops the test here,
    // and not as a row of shifted mismatches.
    ASSERT_EQ(library_->GetTypeInfoCount(), std::size(entries));
    for (UINT index = 0; index < std::size(entries); ++index) {
        const auto& entry = entries[index];
        SCOPED_TRACE(utf8_from_utf16(entry.name));
        com::ComPtr<ITypeInfo> type;
        ASSERT_EQ(library_->GetTypeInfo(index, type.put()), S_OK);
        EXPECT_EQ(name_of(*type), entry.name);
        TYPEKIND kind{};
        EXPECT_EQ(library_->GetTypeInfoType(index, &kind), S_OK);
        EXPECT_EQ(kind, entry.kind);
        TYPEATTR* attributes = nullptr;
        ASSERT_EQ(type->GetTypeAttr(&attributes), S_OK);
        EXPECT_EQ(attributes->guid, entry.guid);
        EXPECT_EQ(attributes->typekind, entry.kind);
        // TYPEFLAG_FDISPATCHABLE is masked out, so an entry passes with or without it; the other
        // flags have to match exactly.
        EXPECT_EQ(attributes->wTypeFlags & ~TYPEFLAG_FDISPATCHABLE, entry.flags);
        EXPECT_EQ(attributes->cFuncs, entry.functions);
        type->ReleaseTypeAttr(attributes);
        if (entry.kind == TKIND_DISPATCH) {
            // Every function it lists, the inherited ones too, is found by its name.
            for (UINT function = 0; function < entry.functions; ++function) {
                FUNCDESC* description = nullptr;
                ASSERT_EQ(type->GetFuncDesc(function, &description), S_OK);
                // The id is copied out because the description may not be read once it is
                // released.
                const MEMBERID id = description->memid;
                type->ReleaseFuncDesc(description);
                BSTR name = nullptr;
                UINT names = 0;
                // With room for one name, GetNames gives the member's own and leaves out its
                // parameters. The string is the caller's to free.
                ASSERT_EQ(type->GetNames(id, &name, 1, &names), S_OK);
                MEMBERID found = MEMBERID_NIL;
                EXPECT_EQ(type->GetIDsOfNames(&name, 1, &found), S_OK) << utf8_from_utf16(com::text_of(name));
                // The way from id to name and back must end at the same id. A property's get and
                // put share both name and id, so they pass as well.
                EXPECT_EQ(found, id);
                SysFreeString(name);
            }
        }
        com::ComPtr<ITypeInfo> by_guid;
        ASSERT_EQ(library_->GetTypeInfoOfGuid(entry.guid, by_guid.put()), S_OK);
        EXPECT_EQ(name_of(*by_guid), entry.name);
        // A class lists interfaces instead of functions. The flags must equal
        // IMPLTYPEFLAG_FDEFAULT alone, which rules out a source or restricted interface. The
        // reference is a handle that only this type info can resolve.
        if (entry.kind == TKIND_COCLASS) {
            HREFTYPE reference = 0;
            INT flags = 0;
            ASSERT_EQ(type->GetRefTypeOfImplType(0, &reference), S_OK);
            EXPECT_EQ(type->GetImplTypeFlags(0, &flags), S_OK);
            EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
            com::ComPtr<ITypeInfo> default_interface;
            ASSERT_EQ(type->GetRefTypeInfo(reference, default_interface.put()), S_OK);
            EXPECT_EQ(name_of(*default_interface), entries[index - 1].name);
        }
    }
}

TEST_F(TypeLibraryTest, EachFactoryGivesItsOwnShapesInterface)
{
    const auto picture = new_picture();
    com::ComPtr<ITypeInfo> type;
    ASSERT_EQ(picture->GetTypeInfo(0, LOCALE_NEUTRAL, type.put()), S_OK);
    const struct {
        // Positions count from 0 with the seven inherited functions at 0 to 6, so 13 is the
        // seventh of the picture's own functions.
        UINT index;
        std::u16string_view factory;
        std::u16string_view gives;
    } factories[] = {
        {13, u"NewCircle", u"_vl_Circle"},
        {14, u"NewEllipse", u"_vl_Ellipse"},
        {15, u"NewRectangle", u"_vl_Rectangle"},
        {16, u"NewLine", u"_vl_Line"},
    };
    for (const auto& factory : factories) {
        SCOPED_TRACE(utf8_from_utf16(factory.factory));
        FUNCDESC* function = nullptr;
        ASSERT_EQ(type->GetFuncDesc(factory.index, &function), S_OK);
        EXPECT_EQ(name_of(*type, function->memid), factory.factory);
        const TYPEDESC& result = function->elemdescFunc.tdesc;
        // The declared result is a pointer to a described type. Both steps are asserted because
        // lptdesc has meaning only under VT_PTR and hreftype only under VT_USERDEFINED.
        ASSERT_EQ(result.vt, VT_PTR);
        ASSERT_EQ(result.lptdesc->vt, VT_USERDEFINED);
        com::ComPtr<ITypeInfo> given;
        // result refers into function, so the reference is resolved before the release. A failure
        // is only noted here, so that the release is still reached, and the empty pointer stops
        // the test after it.
        EXPECT_EQ(type->GetRefTypeInfo(result.lptdesc->hreftype, given.put()), S_OK);
        type->ReleaseFuncDesc(function);
        ASSERT_TRUE(given);
        EXPECT_EQ(name_of(*given), factory.gives);
    }
}

// Takes the type information from a live picture, looks closely at a few members and in the end
// calls one through it.
TEST_F(TypeLibraryTest, ObjectTypeInfoDescribesEachMember)
{
    const auto picture = new_picture();
    UINT count = 0;
    ASSERT_EQ(picture->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    com::ComPtr<ITypeInfo> type;
    ASSERT_EQ(picture->GetTypeInfo(0, LOCALE_NEUTRAL, type.put()), S_OK);
    EXPECT_EQ(name_of(*type), u"_vl_Picture");

    FUNCDESC* function = nullptr;
    ASSERT_EQ(type->GetFuncDesc(13, &function), S_OK);
    EXPECT_EQ(function->memid, 0x60030007);
    EXPECT_EQ(function->invkind, INVOKE_FUNC);
    EXPECT_EQ(function->funckind, FUNC_DISPATCH);
    // The loop below reads three parameter descriptions, so a shorter list has to stop the test
    // here.
    ASSERT_EQ(function->cParams, 3);
    EXPECT_EQ(function->cParamsOpt, 0);
    for (SHORT i = 0; i < 3; ++i) {
        EXPECT_EQ(function->lprgelemdescParam[i].tdesc.vt, VT_R4);
        EXPECT_EQ(function->lprgelemdescParam[i].paramdesc.wParamFlags, PARAMFLAG_FIN);
    }
    ASSERT_EQ(function->elemdescFunc.tdesc.vt, VT_PTR);
    ASSERT_EQ(function->elemdescFunc.tdesc.lptdesc->vt, VT_USERDEFINED);
    com::ComPtr<ITypeInfo> circle;
    ASSERT_EQ(type->GetRefTypeInfo(function->elemdescFunc.tdesc.lptdesc->hreftype, circle.put()), S_OK);
    EXPECT_EQ(name_of(*circle), u"_vl_Circle");
    type->ReleaseFuncDesc(function);

    // Assigning an object is declared as a put by reference, and its parameter is a plain
    // IDispatch, not one shape's interface.
    ASSERT_EQ(type->GetFuncDesc(18, &function), S_OK);
    EXPECT_EQ(function->invkind, INVOKE_PROPERTYPUTREF);
    EXPECT_EQ(function->lprgelemdescParam[0].tdesc.vt, VT_DISPATCH);
    type->ReleaseFuncDesc(function);

    // The member's name comes first and its parameters follow, so NewCircle with three parameters
    // gives four. The fifth slot would show a name too many.
    BSTR names[5] = {};
    UINT name_count = 0;
    ASSERT_EQ(type->GetNames(0x60030007, names, 5, &name_count), S_OK);
    ASSERT_EQ(name_count, 4u);
    const std::u16string expected[] = {u"NewCircle", u"Cx", u"Cy", u"Radius"};
    for (UINT i = 0; i < name_count; ++i) {
        EXPECT_EQ(std::u16string(names[i]), expected[i]);
        SysFreeString(names[i]);
    }
    EXPECT_EQ(name_of(*type, 0x68030002), u"FileName");

    // Written in lower case on purpose: names are looked up without regard to case. The text is a
    // std::u16string because GetIDsOfNames takes pointers to non-const characters.
    std::u16string text = u"isdirty";
    LPOLESTR lookup[] = {text.data()};
    MEMBERID member = 0;
    ASSERT_EQ(type->GetIDsOfNames(lookup, 1, &member), S_OK);
    EXPECT_EQ(member, 0x60030006);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    com::Variant dirty;
    // ITypeInfo::Invoke takes the instance as an untyped pointer, so the cast settles which
    // interface pointer it receives. A VT_BOOL in dirty shows that the call reached the member and
    // brought its result back.
    ASSERT_EQ(type->Invoke(static_cast<IDispatch*>(picture.get()), member, DISPATCH_METHOD, &none, dirty.put(), nullptr,
                  nullptr),
        S_OK);
    EXPECT_EQ(dirty.type(), VT_BOOL);
}

// The added interfaces' own IDispatch hands out their own type
// information: the list's _NewEnum is restricted at DISPID_NEWENUM and
// gives IUnknown, Item is the default member.
TEST_F(TypeLibraryTest, AddedInterfacesDescribeThemselves)
{
    const auto picture = new_picture();
    com::ComPtr<_vl_ShapeList> list;
    ASSERT_EQ(picture->QueryInterface(server::IID__vl_ShapeList, list.put_void()), S_OK);
    com::ComPtr<ITypeInfo> type;
    ASSERT_EQ(list->GetTypeInfo(0, LOCALE_NEUTRAL, type.put()), S_OK);
    EXPECT_EQ(name_of(*type), u"_vl_ShapeList");
    // The rows stand in the order in which the type lists its functions, because the loop turns a
    // row's position into a function index.
    const struct {
        std::u16string_view name;
        MEMBERID memid;
        INVOKEKIND kind;
        VARTYPE result;
        WORD flags;
    } members[] = {
        {u"Count", 0x68040001, INVOKE_PROPERTYGET, VT_I4, 0},
        {u"Item", DISPID_VALUE, INVOKE_FUNC, VT_DISPATCH, 0},
        {u"IndexOf", 0x60040002, INVOKE_FUNC, VT_I4, 0},
        {u"_NewEnum", DISPID_NEWENUM, INVOKE_PROPERTYGET, VT_UNKNOWN, FUNCFLAG_FRESTRICTED},
    };
    for (UINT index = 0; index < std::size(members); ++index) {
        const auto& expected = members[index];
        SCOPED_TRACE(utf8_from_utf16(expected.name));
        FUNCDESC* function = nullptr;
        // The first seven functions are the inherited ones, so the list's own begin at 7: Count is
        // 7 and _NewEnum is 10.
        ASSERT_EQ(type->GetFuncDesc(7 + index, &function), S_OK);
        EXPECT_EQ(name_of(*type, function->memid), expected.name);
        EXPECT_EQ(function->memid, expected.memid);
        EXPECT_EQ(function->invkind, expected.kind);
        EXPECT_EQ(function->elemdescFunc.tdesc.vt, expected.result);
        EXPECT_EQ(function->wFuncFlags, expected.flags);
        type->ReleaseFuncDesc(function);
    }

    com::ComPtr<_vl_Rectangle> box;
    // The corners are an interface of a shape and not of the picture, so a rectangle has to be
    // made to get at them.
    ASSERT_EQ(picture.query<_vl_Picture>()->NewRectangle(0, 0, 1, 1, box.put()), S_OK);
    com::ComPtr<_vl_BoxCorners> corners;
    ASSERT_EQ(box->QueryInterface(server::IID__vl_BoxCorners, corners.put_void()), S_OK);
    com::ComPtr<ITypeInfo> corner_type;
    ASSERT_EQ(corners->GetTypeInfo(0, LOCALE_NEUTRAL, corner_type.put()), S_OK);
    EXPECT_EQ(name_of(*corner_type), u"_vl_BoxCorners");
    // Each object's own IDispatch stays its class's interface.
    com::ComPtr<ITypeInfo> picture_type;
    // Asked again after the list was taken from the same object: querying for an added interface
    // must not change what the picture says of itself.
    ASSERT_EQ(picture->GetTypeInfo(0, LOCALE_NEUTRAL, picture_type.put()), S_OK);
    EXPECT_EQ(name_of(*picture_type), u"_vl_Picture");
}

} // namespace

} // namespace vellum::testing
