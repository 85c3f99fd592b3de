// The interfaces' own entries, called early-bound, reach the same members
// as late binding: what one path writes, the other reads.

#include <gtest/gtest.h>

#include "tests/server/server_client.h"
#include "vellum/com/bstr.h"
#include "vellum/server/interfaces.h"

namespace vellum::testing {

namespace {

using EarlyBoundTest = PictureTest;

TEST_F(EarlyBoundTest, EarlyAndLateBoundCallsShareTheObjects)
{
    const auto picture = picture_.query<_vl_Picture>();
    ASSERT_TRUE(picture);
    com::ComPtr<_vl_Line> line;
    // The end points are (50, 40) and (10, 20), so X1 starts at 50. The float values compared
    // here, 50 and 7.5, are exact in binary, which lets plain equality stand.
    ASSERT_EQ(picture->NewLine(50, 40, 10, 20, line.put()), S_OK);

    float x1 = 0;
    ASSERT_EQ(line->get_X1(&x1), S_OK);
    EXPECT_EQ(x1, 50.0f);
    put(*line, u"X1", com::Variant(7.5f));
    ASSERT_EQ(line->get_X1(&x1), S_OK);
    EXPECT_EQ(x1, 7.5f);
    ASSERT_EQ(line->put_ForeColor(0x0000FF), S_OK);
    EXPECT_EQ(get(*line, u"ForeColor").value().ulVal, 0x0000FFu);

    // The hit test uses the line's second end point, (10, 20). The raw pointer comes back with a
    // reference for the caller, and attach takes that one over without adding another, so held
    // releases it once.
    IDispatch* found = nullptr;
    ASSERT_EQ(picture->ObjectAt(10, 20, &found), S_OK);
    com::ComPtr<IDispatch> held;
    held.attach(found);
    EXPECT_TRUE(same_object(held.get(), line.get()));
    // The selection is set on the picture and read back from the line, so both must work on one
    // shared shape.
    ASSERT_EQ(picture->putref_SelectedObject(held.get()), S_OK);
    VARIANT_BOOL selected = 0;
    ASSERT_EQ(line->get_Selected(&selected), S_OK);
    EXPECT_EQ(selected, VARIANT_TRUE);

    com::BStr text;
    ASSERT_EQ(line->get_Serialization(text.put()), S_OK);
    EXPECT_EQ(std::u16string(text.view()), std::u16string(get(*line, u"Serialization").value().bstrVal));
    VARIANT_BOOL dirty = 0;
    ASSERT_EQ(picture->IsDirty(&dirty), S_OK);
    EXPECT_EQ(dirty, VARIANT_TRUE);
}

TEST_F(EarlyBoundTest, NullOutParametersAreRefused)
{
    const auto picture = picture_.query<_vl_Picture>();
    EXPECT_EQ(picture->IsDirty(nullptr), E_POINTER);
    EXPECT_EQ(picture->NewCircle(1, 2, 3, nullptr), E_POINTER);
    // The dirty flag is the witness: NewCircle has to refuse the null pointer before it changes
    // the picture.
    EXPECT_EQ(call(*picture_, u"IsDirty").value().boolVal, VARIANT_FALSE) << "the refused factory made nothing";
}

} // namespace

} // namespace vellum::testing
