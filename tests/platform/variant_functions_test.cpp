/*
 * Checks the layout of the automation structures and the ownership rules of VariantCopy and
 * VariantClear. The copy tests set up a source by hand, copy it into an initialised empty VARIANT,
 * then clear and look at what was duplicated, counted or left alone.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "tests/platform/counting_object.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

TEST(VariantFunctionsTest, LayoutIsThePlatformsSixtyFourBitOne)
{
    // Eight bytes of vt and reserved words, then a union of 16, as wide as its largest member of
    // two pointers.
    EXPECT_EQ(sizeof(VARIANT), 24u);
    EXPECT_EQ(offsetof(VARIANT, vt), 0u);
    EXPECT_EQ(offsetof(VARIANT, wReserved1), 2u);
    EXPECT_EQ(offsetof(VARIANT, wReserved3), 6u);
    EXPECT_EQ(offsetof(VARIANT, dblVal), 8u);
    EXPECT_EQ(offsetof(VARIANT, bstrVal), 8u);
    EXPECT_EQ(offsetof(VARIANT, pvarVal), 8u);
    EXPECT_EQ(sizeof(DISPPARAMS), 24u);
    EXPECT_EQ(sizeof(EXCEPINFO), 64u);
    // The four-byte scode ends at 60; pointer alignment pads the structure to 64.
    EXPECT_EQ(offsetof(EXCEPINFO, scode), 56u);
}

TEST(VariantFunctionsTest, CopyOfTextIsANewStringWithTheSameCharacters)
{
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_BSTR;
    // The length is passed because the text holds a null: SysAllocString would stop there and keep
    // one character of three.
    source.bstrVal = SysAllocStringLen(u"a\0b", 3);
    VARIANT copy;
    VariantInit(&copy);

    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_EQ(copy.vt, VT_BSTR);
    // Both variants are cleared below, so a shared string would be freed twice.
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_EQ(std::u16string_view(copy.bstrVal, SysStringLen(copy.bstrVal)), std::u16string_view(u"a\0b", 3));

    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(copy.vt, VT_EMPTY);
    EXPECT_EQ(VariantClear(&source), S_OK);
}

TEST(VariantFunctionsTest, CopyAndClearOfAnObjectCountTheirReferences)
{
    CountingObject object;
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_DISPATCH;
    // Stored without AddRef, so source borrows the object's initial reference and is not cleared
    // at the end.
    source.pdispVal = &object;
    VARIANT copy;
    VariantInit(&copy);

    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_EQ(object.references(), 2u);
    EXPECT_EQ(VariantCopy(&copy, &copy), S_OK);
    EXPECT_EQ(object.references(), 2u) << "copying a variant onto itself does nothing";
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(object.references(), 1u);
}

TEST(VariantFunctionsTest, ByReferenceValuesAreCopiedAndClearedAsPointers)
{
    BSTR text = SysAllocString(u"kept");
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_BYREF | VT_BSTR;
    reference.pbstrVal = &text;
    VARIANT copy;
    VariantInit(&copy);

    ASSERT_EQ(VariantCopy(&copy, &reference), S_OK);
    EXPECT_EQ(copy.vt, VT_BYREF | VT_BSTR);
    EXPECT_EQ(copy.pbstrVal, &text);
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(VariantClear(&reference), S_OK);
    EXPECT_EQ(std::u16string_view(text), u"kept") << "clearing a reference leaves what it points to";
    // Neither clear freed the string, so it is still the test's to free, once.
    SysFreeString(text);
}

TEST(VariantFunctionsTest, UnsupportedTypesAreRefusedAndLeftAlone)
{
    VARIANT record;
    VariantInit(&record);
    record.vt = VT_RECORD;
    record.dblVal = 1.0;
    VARIANT copy;
    VariantInit(&copy);

    EXPECT_EQ(VariantCopy(&copy, &record), DISP_E_BADVARTYPE);
    EXPECT_EQ(copy.vt, VT_EMPTY);
    // A refused clear must keep vt too, or the caller would take the record for released.
    EXPECT_EQ(VariantClear(&record), DISP_E_BADVARTYPE);
    EXPECT_EQ(record.vt, VT_RECORD);
}

} // namespace
} // namespace vellum::testing
