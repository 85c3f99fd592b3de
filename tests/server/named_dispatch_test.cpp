// Calls by name on objects that look names up only through IDispatchEx, as
// script engines' objects (a VBScript class) may do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/com/implements.h"
#include "vellum/com/ole_text.h"
#include "vellum/server/named_dispatch.h"
#include "vellum/tokens/error.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::testing {
namespace {

// The expected call lines further down spell these identifiers as 7 and 9, so a change here must
// be made in those strings too.
constexpr DISPID fore_colour_id = 7;
constexpr DISPID cls_id = 9;

// Answers GetIDsOfNames with E_NOTIMPL; with IDispatchEx, GetDispID knows
// ForeColor and Cls in any case and records each lookup with its flags,
// and Invoke records each call with its identifier.
class ScriptObject final : public com::Implements<ScriptObject, IDispatchEx> {
public:
    std::vector<std::string> calls;
    int32_t fore_colour = 0;

    STDMETHOD(GetTypeInfoCount)(UINT* count) noexcept override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(Invoke)
    (DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
        UINT*) noexcept override
    {
        // Recording comes before any check on the member or flags, so a call the tests did not
        // expect still shows up in calls.
        calls.push_back("Invoke " + std::to_string(member) + " flags " + std::to_string(flags));
        // Flags must match exactly: a get sent as DISPATCH_METHOD | DISPATCH_PROPERTYGET (3) would
        // be recorded and answered S_OK, but result would stay untouched.
        if (member == fore_colour_id && flags == DISPATCH_PROPERTYPUT) {
            fore_colour = parameters->rgvarg[0].lVal;
        } else if (member == fore_colour_id && flags == DISPATCH_PROPERTYGET && result != nullptr) {
            result->vt = VT_I4;
            result->lVal = fore_colour;
        }
        return S_OK;
    }
    STDMETHOD(GetDispID)(BSTR name, DWORD flags, DISPID* id) noexcept override
    {
        // The length is the BSTR's own, so the text does not depend on a terminator.
        const std::u16string text(com::text_of(name), SysStringLen(name));
        // The flags go into the line as a decimal number, so a test can tell whether the lookup
        // asked for case to be ignored. Copying char16_t to char keeps only ASCII names intact,
        // which is all the tests look up.
        calls.push_back("GetDispID " + std::string(text.begin(), text.end()) + " flags " + std::to_string(flags));
        // The name matches in any case whatever the flags say; only the recorded line shows which
        // flags were passed.
        if (case_folded(text) == u"forecolor") {
            *id = fore_colour_id;
            return S_OK;
        }
        if (case_folded(text) == u"cls") {
            *id = cls_id;
            return S_OK;
        }
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    STDMETHOD(InvokeEx)(DISPID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, IServiceProvider*) noexcept override
    {
        return E_NOTIMPL;
    }
    STDMETHOD(DeleteMemberByName)(BSTR, DWORD) noexcept override { return E_NOTIMPL; }
    STDMETHOD(DeleteMemberByDispID)(DISPID) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetMemberProperties)(DISPID, DWORD, DWORD*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetMemberName)(DISPID, BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetNextDispID)(DWORD, DISPID, DISPID*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetNameSpaceParent)(IUnknown**) noexcept override { return E_NOTIMPL; }

private:
    static std::u16string case_folded(std::u16string text)
    {
        for (char16_t& c : text) {
            // Only A to Z are folded: u'F' (70) becomes 70 - 65 + 97 = 102, u'f'. Other characters
            // stay as they are, which is enough for the two names compared.
            if (c >= u'A' && c <= u'Z') {
                c = static_cast<char16_t>(c - u'A' + u'a');
            }
        }
        return text;
    }
};

// An IDispatch without IDispatchEx whose GetIDsOfNames is not implemented.
class NamelessObject final : public com::Implements<NamelessObject, IDispatch> {
public:
    STDMETHOD(GetTypeInfoCount)(UINT* count) noexcept override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override { return E_NOTIMPL; }
    // With both lookups unavailable no identifier can be known, so reaching this method is itself
    // a test failure. ADD_FAILURE records it without leaving the method, and the caller then gets
    // E_FAIL.
    STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) noexcept override
    {
        ADD_FAILURE() << "Invoke without a looked-up identifier";
        return E_FAIL;
    }
};

TEST(NamedDispatchTest, ScriptObjectIsReachedThroughGetDispIDIgnoringCase)
{
    // The typed reference stays here so that the test can read calls, while NamedDispatch is given
    // only the IDispatch.
    const auto object = com::make<ScriptObject>();
    server::NamedDispatch named(object.query<IDispatch>());

    named.put(u"ForeColor", com::Variant(int32_t{255}));
    const com::Variant colour = named.get(u"ForeColor");
    named.call(u"Cls", {});

    EXPECT_EQ(colour.type(), VT_I4);
    EXPECT_EQ(colour.value().lVal, 255);
    const std::string insensitive = std::to_string(fdexNameCaseInsensitive);
    // ForeColor is put and then got, yet it has one GetDispID line: the identifier found for the
    // put must be reused for the get. Cls is a new name and so brings a second lookup. Comparing
    // the whole vector also fixes the order and rules out extra calls.
    EXPECT_EQ(object->calls, (std::vector<std::string>{
                                 "GetDispID ForeColor flags " + insensitive,
                                 "Invoke 7 flags " + std::to_string(DISPATCH_PROPERTYPUT),
                                 "Invoke 7 flags " + std::to_string(DISPATCH_PROPERTYGET),
                                 "GetDispID Cls flags " + insensitive,
                                 "Invoke 9 flags " + std::to_string(DISPATCH_METHOD),
                             }));
}

TEST(NamedDispatchTest, NameTheScriptObjectLacksIsNotSupported)
{
    const auto object = com::make<ScriptObject>();
    server::NamedDispatch named(object.query<IDispatch>());
    try {
        // Line folds to neither known name, so GetDispID gives DISP_E_UNKNOWNNAME, which has to
        // come out as the library's own member_not_supported.
        named.call(u"Line", {});
        // FAIL returns from the test, so the check on calls after the handler is reached only when
        // the call threw.
        FAIL() << "the call went through";
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), errors::member_not_supported);
    }
    // The one line is the GetDispID lookup itself.
    EXPECT_EQ(object->calls.size(), 1u) << "nothing is invoked after the failed lookup";
}

TEST(NamedDispatchTest, ObjectWithoutNamesOrIDispatchExFailsWithItsResult)
{
    const auto object = com::make<NamelessObject>();
    server::NamedDispatch named(object.query<IDispatch>());
    try {
        named.put(u"ForeColor", com::Variant(int32_t{1}));
        FAIL() << "the put went through";
    } catch (const Error& error) {
        // Unlike a name that is merely unknown, a lookup that is not implemented keeps its own
        // HRESULT as the error number.
        EXPECT_EQ(error.number(), E_NOTIMPL);
        EXPECT_EQ(error.description(), u"Not implemented") << "a failure without error information is still described";
    }
}

TEST(NamedDispatchTest, FailuresWithoutErrorInformationAreDescribedByTheirResult)
{
    const struct {
        HRESULT failure;
        std::u16string description;
    } cases[] = {
        {DISP_E_OVERFLOW, u"Overflow"},
        {DISP_E_TYPEMISMATCH, u"Type mismatch"},
        {E_OUTOFMEMORY, u"Out of memory"},
        {static_cast<HRESULT>(0x80040154), u"Automation error 0x80040154"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        // The error object belongs to the thread and could be left from an earlier call. Clearing
        // it on each pass ensures that the description can come only from the HRESULT.
        SetErrorInfo(0, nullptr);
        try {
            server::throw_failure(c.failure);
        } catch (const Error& error) {
            EXPECT_EQ(error.number(), c.failure);
            EXPECT_EQ(error.description(), c.description);
        }
    }
}

} // namespace
} // namespace vellum::testing
