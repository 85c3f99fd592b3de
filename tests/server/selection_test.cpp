// One shape is always one object, and the selection is whatever object the
// host puts: our own shapes are found by the picture as its shapes, any
// other object is reached through its Selected property.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/server/recording_dispatch.h"
#include "tests/server/server_client.h"

namespace vellum::testing {

namespace {

class SelectionTest : public PictureTest {
protected:
    // Asks the picture anew each time, so it shows the current selection; the result is null when
    // nothing is selected.
    com::ComPtr<IDispatch> selected() { return object_of(get(*picture_, u"SelectedObject")); }
};

// The point (5, 5) lies inside the rectangle from (0, 0) to (10, 10), so the lookup must find it.
// Raw pointers are compared, which is stricter than COM identity.
TEST_F(SelectionTest, FactoryObjectAtAndSelectionHandOutTheSameObject)
{
    const auto made = object_of(call(*picture_, u"NewRectangle", singles({0, 0, 10, 10})));
    const auto found = object_of(call(*picture_, u"ObjectAt", singles({5, 5})));
    EXPECT_EQ(found.get(), made.get()) << "the same IDispatch of the same object";
    putref(*picture_, u"SelectedObject", found.get());
    EXPECT_EQ(selected().get(), made.get());
}

// Leaving the inner block releases the test's only reference to the circle's object. The picture
// keeps the shape, so a later lookup must still find it with the DrawWidth of 9.
TEST_F(SelectionTest, ShapeOutlivesItsObjectAndGetsANewOneWithItsState)
{
    {
        const auto made = object_of(call(*picture_, u"NewCircle", singles({5, 5, 3})));
        put(*made, u"DrawWidth", com::Variant(int16_t{9}));
    }
    const auto found = object_of(call(*picture_, u"ObjectAt", singles({5, 5})));
    ASSERT_TRUE(found);
    EXPECT_EQ(get(*found, u"DrawWidth").value().iVal, 9);
}

// Two equal circles lie on each other and the later one is on top. Once it is selected and
// removed, the same point must give the earlier one.
TEST_F(SelectionTest, OwnShapePutAsSelectionIsFoundInTheList)
{
    const auto bottom = object_of(call(*picture_, u"NewCircle", singles({5, 5, 3})));
    const auto top = object_of(call(*picture_, u"NewCircle", singles({5, 5, 3})));
    putref(*picture_, u"SelectedObject", top.get());
    EXPECT_EQ(get(*top, u"Selected").value().boolVal, VARIANT_TRUE);
    call(*picture_, u"RemoveSelectedObject");
    // The removed shape's object stays usable through the reference held here and no longer counts
    // as selected.
    EXPECT_EQ(get(*top, u"Selected").value().boolVal, VARIANT_FALSE);
    EXPECT_EQ(selected(), nullptr);
    EXPECT_EQ(object_of(call(*picture_, u"ObjectAt", singles({5, 5}))).get(), bottom.get());
}

// A foreign object is told of each change by a put of Selected: BOOL -1 is VARIANT_TRUE when it is
// chosen, BOOL 0 follows when the circle takes its place. Putting null then clears the circle too.
TEST_F(SelectionTest, ForeignSelectionIsSetAndClearedByName)
{
    const auto foreign = com::make<RecordingDispatch>();
    putref(*picture_, u"SelectedObject", foreign.get());
    EXPECT_EQ(foreign->calls, std::vector<std::string>{"put Selected = BOOL -1"});
    EXPECT_TRUE(same_object(selected().get(), foreign.get()));

    const auto circle = object_of(call(*picture_, u"NewCircle", singles({5, 5, 3})));
    putref(*picture_, u"SelectedObject", circle.get());
    EXPECT_EQ(foreign->calls, (std::vector<std::string>{"put Selected = BOOL -1", "put Selected = BOOL 0"}));
    EXPECT_EQ(get(*circle, u"Selected").value().boolVal, VARIANT_TRUE);

    putref(*picture_, u"SelectedObject", nullptr);
    EXPECT_EQ(get(*circle, u"Selected").value().boolVal, VARIANT_FALSE);
    EXPECT_EQ(selected(), nullptr);
}

TEST_F(SelectionTest, ForeignSelectionIsNotInTheList)
{
    // Keeps the picture's list from being empty, so the failure below comes from the foreign
    // object not being in it.
    call(*picture_, u"NewCircle", singles({5, 5, 3}));
    const auto foreign = com::make<RecordingDispatch>();
    putref(*picture_, u"SelectedObject", foreign.get());
    EXPECT_EQ(invoked(*picture_, u"SelectedObjectToTop", DISPATCH_METHOD).scode, static_cast<HRESULT>(0x800A0009));
    // The failed move must leave the selection as it was.
    EXPECT_TRUE(same_object(selected().get(), foreign.get()));
    putref(*picture_, u"SelectedObject", nullptr);
}

} // namespace

} // namespace vellum::testing
