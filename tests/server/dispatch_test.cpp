// Late binding's conventions: names in any case, named arguments,
// coercion of each argument to its parameter's type, and the standard
// failures, which change nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/server/recording_dispatch.h"
#include "tests/server/server_client.h"

namespace vellum::testing {

namespace {

// Drives the picture and one circle through IDispatch and checks how names, arguments and failures
// are handled. SetUp gives the picture a canvas and makes circle_ at (10, 20) with radius 5, so
// tests of failing calls have known values to compare against afterwards. Most calls go through
// the helpers get, put, call and invoked; where the exact layout of DISPPARAMS matters, a test
// builds it by hand and calls Invoke itself.
class DispatchTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        initialize_with_canvas();
        circle_ = object_of(call(*picture_, u"NewCircle", singles({10, 20, 5})));
        ASSERT_TRUE(circle_);
    }
    void TearDown() override
    {
        circle_.reset();
        PictureTest::TearDown();
    }

    // Asks the server anew on each call, so it shows what a put, or a refused put, has left
    // behind.
    float radius() { return get(*circle_, u"Radius").value().fltVal; }

    com::ComPtr<IDispatch> circle_;
};

// text as a value of type, as a script would send it (CCur("2.5")).
com::Variant typed(const char16_t* text, VARTYPE type)
{
    com::Variant value(text);
    // A conversion that fails is reported here, and the value is still returned for the caller to
    // send.
    EXPECT_EQ(value.change_type(type), S_OK);
    return value;
}

TEST_F(DispatchTest, NamesAndParameterNamesAreFoundInAnyCase)
{
    // GetIDsOfNames takes pointers to writable characters, so the names live in strings of their
    // own that outlast the call.
    std::u16string texts[] = {u"nEWcIRCLE", u"radius", u"CX", u"cy"};
    LPOLESTR names[] = {texts[0].data(), texts[1].data(), texts[2].data(), texts[3].data()};
    DISPID dispids[4] = {};
    // The first name is the member and the rest are its parameters, whose identifiers are their
    // positions from zero: Cx 0, Cy 1, Radius 2.
    ASSERT_EQ(picture_->GetIDsOfNames(IID_NULL, names, 4, LOCALE_USER_DEFAULT, dispids), S_OK);
    EXPECT_EQ(dispids[0], 0x60030007);
    EXPECT_EQ(dispids[1], 2);
    EXPECT_EQ(dispids[2], 0);
    EXPECT_EQ(dispids[3], 1);
}

TEST_F(DispatchTest, UnknownParameterNameIsReportedWithTheOthersFound)
{
    std::u16string texts[] = {u"NewCircle", u"Radius", u"Diameter"};
    LPOLESTR names[] = {texts[0].data(), texts[1].data(), texts[2].data()};
    DISPID dispids[3] = {};
    // One unknown name fails the call, yet the identifiers that were found are still filled in, so
    // a caller can tell which name was wrong.
    EXPECT_EQ(picture_->GetIDsOfNames(IID_NULL, names, 3, LOCALE_USER_DEFAULT, dispids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(dispids[0], 0x60030007);
    EXPECT_EQ(dispids[1], 2);
    EXPECT_EQ(dispids[2], DISPID_UNKNOWN);
}

TEST_F(DispatchTest, NamedArgumentsReachTheirParameters)
{
    // NewCircle(Radius:=5, Cy:=20) with Cx 10 given by position.
    VARIANTARG arguments[3];
    com::Variant radius(5.0f);
    com::Variant cy(20.0f);
    com::Variant cx(10.0f);
    // The array holds plain copies of the structures, while the three Variants stay the owners and
    // outlive the call.
    arguments[0] = radius.value();
    arguments[1] = cy.value();
    arguments[2] = cx.value();
    // Named arguments stand first in the array and pair up with this list: arguments[0], the 5,
    // goes to parameter 2 and arguments[1], the 20, to parameter 1. The positional 10 comes last
    // and fills parameter 0.
    DISPID named[] = {2, 1};
    DISPPARAMS parameters{arguments, named, 3, 2};
    com::Variant result;
    ASSERT_EQ(picture_->Invoke(0x60030007, IID_NULL, 0, DISPATCH_METHOD, &parameters, result.put(), nullptr, nullptr),
        S_OK);
    const auto made = object_of(result);
    EXPECT_EQ(get(*made, u"X0").value().fltVal, 10.0f);
    EXPECT_EQ(get(*made, u"Y0").value().fltVal, 20.0f);
    EXPECT_EQ(get(*made, u"Radius").value().fltVal, 5.0f);
}

TEST_F(DispatchTest, ArgumentsAreCoercedToTheParameterType)
{
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A colour of 4294967295
    // has all 32 bits set and reads back as the signed -1. A date counts days from 30 December
    // 1899, so 6:00 on 1 January 1900 is 2.25. A boolean becomes -1 from whatever is not zero, be
    // it 7 or 0.0001.
    const struct {
        const char* what;
        const char16_t* member;
        // A function rather than a value, since the put takes its argument over and the table is
        // constant.
        std::function<com::Variant()> argument;
        const char16_t* read_back;
    } cases[] = {
        {"text for a single", u"Radius", [] { return com::Variant(u"12.5"); }, u"12.5"},
        {"double for a 16-bit integer, tie to even down", u"DrawWidth", [] { return com::Variant(2.5); }, u"2"},
        {"double for a 16-bit integer, tie to even up", u"DrawWidth", [] { return com::Variant(3.5); }, u"4"},
        {"text for a colour", u"ForeColor", [] { return com::Variant(u"255"); }, u"255"},
        // Read back as the signed Long that a colour travels as.
        {"negative 32-bit integer for a colour", u"ForeColor", [] { return com::Variant(int32_t{-2147483643}); },
            u"-2147483643"},
        {"double above the signed range for a colour", u"FillColor", [] { return com::Variant(4294967295.0); }, u"-1"},
        {"16-bit integer for a boolean", u"Selected", [] { return com::Variant(int16_t{7}); }, u"-1"},
        {"currency for a single", u"Radius", [] { return typed(u"2.5", VT_CY); }, u"2.5"},
        {"date for a single", u"Radius", [] { return typed(u"1/1/1900 6:00", VT_DATE); }, u"2.25"},
        {"decimal for a 16-bit integer, tie to even", u"DrawWidth", [] { return typed(u"-2.5", VT_DECIMAL); }, u"-2"},
        {"currency for a colour", u"ForeColor", [] { return typed(u"255", VT_CY); }, u"255"},
        {"currency for a boolean", u"Selected", [] { return typed(u"0.0001", VT_CY); }, u"-1"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        put(*circle_, entry.member, entry.argument());
        com::Variant text;
        const com::Variant value = get(*circle_, entry.member);
        // Turning the answer into text lets one column of expectations serve singles, integers,
        // colours and booleans.
        ASSERT_EQ(VariantChangeType(text.put(), &value.value(), 0, VT_BSTR), S_OK);
        EXPECT_EQ(std::u16string(text.value().bstrVal), entry.read_back);
    }
}

TEST_F(DispatchTest, ABooleanPutIsStoredUnchanged)
{
    com::Variant odd(true);
    // The type tag is already VT_BOOL, so no conversion runs and the 5 survives; the 16-bit 7 in
    // the test above is converted and becomes -1.
    odd.get()->boolVal = 5;
    put(*circle_, u"Selected", std::move(odd));
    EXPECT_EQ(get(*circle_, u"Selected").value().boolVal, 5);
}

TEST_F(DispatchTest, ByReferenceArgumentsAreDereferenced)
{
    float radius_value = 42.0f;
    com::Variant reference;
    VARIANT* raw = reference.put();
    raw->vt = VT_BYREF | VT_R4;
    // The variant only points at the local variable, which therefore has to live until the put
    // returns.
    raw->pfltVal = &radius_value;
    put(*circle_, u"Radius", std::move(reference));
    EXPECT_EQ(radius(), 42.0f);
}

TEST_F(DispatchTest, ArgumentFaultsFailWithTheStandardResultsAndChangeNothing)
{
    // The limits are tried just past their edge: 4294967296 is one more than 32 bits hold,
    // -2147483649 is one below the signed minimum, and the currency 32767.5 rounds to 32768, one
    // above the largest 16-bit integer.
    const struct {
        const char* what;
        const char16_t* member;
        WORD flags;
        std::function<std::vector<com::Variant>()> arguments;
        HRESULT expected;
        // Where a value does not convert, the index of the offending argument is expected, here 0.
        // The rows with a wrong count or a wrong kind of call expect 999, which cannot be an index
        // into so short a list.
        UINT argument_error;
    } cases[] = {
        {"text that is no number", u"Radius", DISPATCH_PROPERTYPUT, [] { return one(com::Variant(u"big")); },
            DISP_E_TYPEMISMATCH, 0},
        {"too large for a single", u"Radius", DISPATCH_PROPERTYPUT, [] { return one(com::Variant(1e300)); },
            DISP_E_OVERFLOW, 0},
        {"too large for a 16-bit integer", u"DrawWidth", DISPATCH_PROPERTYPUT,
            [] { return one(com::Variant(40000.0)); }, DISP_E_OVERFLOW, 0},
        {"currency too large for a 16-bit integer", u"DrawWidth", DISPATCH_PROPERTYPUT,
            [] { return one(typed(u"32767.5", VT_CY)); }, DISP_E_OVERFLOW, 0},
        {"an array", u"Radius", DISPATCH_PROPERTYPUT,
            [] {
                com::Variant array;
                // The type tag alone makes this an array; no elements are created behind it.
                array.get()->vt = VT_ARRAY | VT_R4;
                return one(std::move(array));
            },
            DISP_E_TYPEMISMATCH, 0},
        {"too large for 32 bits as a colour", u"ForeColor", DISPATCH_PROPERTYPUT,
            [] { return one(com::Variant(4294967296.0)); }, DISP_E_OVERFLOW, 0},
        {"too small for 32 bits as a colour", u"ForeColor", DISPATCH_PROPERTYPUT,
            [] { return one(com::Variant(-2147483649.0)); }, DISP_E_OVERFLOW, 0},
        {"a second argument that does not coerce", u"IsAt", DISPATCH_METHOD,
            [] {
                // Arguments are listed in calling order but reach Invoke reversed, so the text
                // given second is the one at index 0.
                std::vector<com::Variant> arguments;
                arguments.emplace_back(1.0f);
                arguments.emplace_back(u"y");
                return arguments;
            },
            DISP_E_TYPEMISMATCH, 0},
        {"one argument too few", u"IsAt", DISPATCH_METHOD, [] { return singles({1}); }, DISP_E_BADPARAMCOUNT, 999},
        {"one argument too many", u"IsAt", DISPATCH_METHOD,
            [] {
                return singles({1, 2, 3});
            },
            DISP_E_BADPARAMCOUNT, 999},
        {"a plain put of a member put only by reference", u"Canvas", DISPATCH_PROPERTYPUT,
            [] { return one(com::Variant(static_cast<IDispatch*>(nullptr))); }, DISP_E_MEMBERNOTFOUND, 999},
        {"a value for a get, which would index its result", u"Radius", DISPATCH_PROPERTYGET,
            [] { return singles({1}); }, DISP_E_NOTACOLLECTION, 999},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        const CallResult outcome = invoked(*circle_, entry.member, entry.flags, entry.arguments());
        EXPECT_EQ(outcome.result, entry.expected);
        EXPECT_EQ(outcome.argument_error, entry.argument_error);
        // A failed call must leave the result empty as well as return the right code.
        EXPECT_EQ(outcome.value.type(), VT_EMPTY);
    }
    // Checked once after the whole table, so one refused call that had changed the circle would
    // show here: 5 and the canvas come from SetUp, and the width of 1 was never set by the test.
    EXPECT_EQ(radius(), 5.0f);
    EXPECT_EQ(get(*circle_, u"DrawWidth").value().iVal, 1);
    EXPECT_TRUE(same_object(object_of(get(*circle_, u"Canvas")).get(), canvas_.get()));
}

TEST_F(DispatchTest, MissingArgumentIsNotOptional)
{
    com::Variant missing;
    VARIANT* raw = missing.put();
    // This error value is automation's mark for an argument the caller left out, so the count is
    // still two and the call gets past the check on their number.
    raw->vt = VT_ERROR;
    raw->scode = DISP_E_PARAMNOTFOUND;
    std::vector<com::Variant> arguments;
    arguments.emplace_back(1.0f);
    arguments.push_back(std::move(missing));
    const CallResult outcome = invoked(*circle_, u"IsAt", DISPATCH_METHOD, std::move(arguments));
    EXPECT_EQ(outcome.result, DISP_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(outcome.argument_error, 0u) << "the last argument stands first";
}

TEST_F(DispatchTest, NamedArgumentThatIsNoParameterIsNotFound)
{
    VARIANTARG arguments[2];
    com::Variant x(1.0f);
    com::Variant y(2.0f);
    arguments[0] = y.value();
    arguments[1] = x.value();
    // Both arguments are named: arguments[0] claims parameter 7, which does not exist, and
    // arguments[1] claims parameter 0. The reported index is therefore that of the first.
    DISPID named[] = {7, 0};
    DISPPARAMS parameters{arguments, named, 2, 2};
    // Starts at a value that is no valid index, so the check below proves that Invoke wrote it.
    UINT argument_error = 999;
    EXPECT_EQ(circle_->Invoke(0x60030002, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, &argument_error),
        DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(argument_error, 0u);
}

TEST_F(DispatchTest, UnknownNamesAndIdentifiersAndReadOnlyPutsAreRefused)
{
    EXPECT_EQ(dispid_of(*picture_, u"Delete"), DISPID_UNKNOWN);
    EXPECT_EQ(invoked(*picture_, 0x60030099, DISPATCH_METHOD).result, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoked(*picture_, u"FileName", DISPATCH_PROPERTYPUT, one(com::Variant(u"x"))).result,
        DISP_E_MEMBERNOTFOUND);
    // The selection can be set, but only by reference; a plain put gets the same answer as one to
    // a read-only member.
    EXPECT_EQ(invoked(*picture_, u"SelectedObject", DISPATCH_PROPERTYPUT, one(com::Variant(circle_.get()))).result,
        DISP_E_MEMBERNOTFOUND);
    // The refused put has left the picture without a selection.
    EXPECT_EQ(get(*picture_, u"SelectedObject").value().pdispVal, nullptr);
}

} // namespace

} // namespace vellum::testing
