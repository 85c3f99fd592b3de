/*
 * Follows ownership through the BSTR and VARIANT wrappers as values are copied, moved, detached
 * and attached. Strings are checked by pointer and length, objects by the reference count of a
 * CountingObject on the stack.
 */
#include <gtest/gtest.h>

#include <utility>

#include "tests/platform/counting_object.h"
#include "vellum/com/bstr.h"
#include "vellum/com/variant.h"

namespace vellum::testing {
namespace {

using vellum::com::BStr;
using vellum::com::Variant;

TEST(BStrTest, OwnsOneStringAndHandsItOverOnDetachOrCopy)
{
    // The explicit length keeps the NUL and the b after it; a view made from the bare literal
    // would end at the NUL.
    BStr text(std::u16string_view(u"a\0b", 3));
    EXPECT_EQ(text.length(), 3u);
    EXPECT_EQ(text.view(), std::u16string_view(u"a\0b", 3));

    BSTR copy = nullptr;
    ASSERT_EQ(text.copy_to(&copy), S_OK);
    EXPECT_NE(copy, text.get());
    EXPECT_EQ(SysStringLen(copy), 3u);
    SysFreeString(copy);

    BStr moved = std::move(text);
    EXPECT_EQ(text.get(), nullptr);
    // From here until attach nothing owns the string; owner then frees it.
    BSTR raw = moved.detach();
    EXPECT_EQ(moved.get(), nullptr);
    BStr owner;
    owner.attach(raw);
    EXPECT_EQ(owner.view(), std::u16string_view(u"a\0b", 3));
    EXPECT_EQ(BStr().view(), u"") << "a null BSTR reads as empty";
}

TEST(VariantTest, HoldsTypedValuesAndReleasesWhatItOwns)
{
    EXPECT_EQ(Variant().type(), VT_EMPTY);
    EXPECT_EQ(Variant(int16_t{3}).type(), VT_I2);
    EXPECT_EQ(Variant(3).type(), VT_I4);
    EXPECT_EQ(Variant(1.5f).type(), VT_R4);
    EXPECT_EQ(Variant(1.5).type(), VT_R8);
    // VARIANT_TRUE is -1, so storing a plain 1 would fail here.
    EXPECT_EQ(Variant(true).value().boolVal, VARIANT_TRUE);
    EXPECT_EQ(Variant(u"text").type(), VT_BSTR);

    CountingObject object;
    {
        Variant holder(static_cast<IDispatch*>(&object));
        EXPECT_EQ(object.references(), 2u);
        Variant moved = std::move(holder);
        EXPECT_EQ(holder.type(), VT_EMPTY);
        VARIANT copy;
        VariantInit(&copy);
        ASSERT_EQ(moved.copy_to(&copy), S_OK);
        EXPECT_EQ(object.references(), 3u);
        VariantClear(&copy);
        // Detaching moves the reference without counting: clearing copy took 3 to 2, and clearing
        // taken leaves 1.
        VARIANT taken = moved.detach();
        EXPECT_EQ(object.references(), 2u);
        VariantClear(&taken);
    }
    EXPECT_EQ(object.references(), 1u);
}

} // namespace
} // namespace vellum::testing
