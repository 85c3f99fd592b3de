// The interfaces added beside the classes' own: the picture's shape list
// (a collection counted from 1, bottom first, with an enumerator over a
// snapshot) and the corners of rectangles and ellipses, early-bound and
// through their own IDispatch; the picture's own IDispatch is unchanged.

#include <gtest/gtest.h>

#include <vector>

#include "tests/server/server_client.h"
#include "vellum/com/bstr.h"
#include "vellum/server/interfaces.h"

namespace vellum::testing {

namespace {

using com::ComPtr;
using com::Variant;

// Puts one picture with three shapes through its added interfaces, from the vtable and from
// IDispatch, and checks that both ways agree. SetUp draws a circle, a rectangle and a line and
// keeps them in shapes_ in stacking order, so shapes_[index - 1] is what the list must give for
// index. The tests then restack or remove shapes through picture_early_ and watch what list_, or
// an enumerator taken earlier, makes of it. Identity is judged by same_object, since one object
// answers through several interface pointers. The corner tests add boxes of their own on top of
// the three.
class ShapeListTest : public PictureTest {
protected:
    // The base runs first because picture_ is queried straight after it. The order of the three
    // New calls fixes the stacking that shapes_ mirrors, so the two have to be changed together.
    void SetUp() override
    {
        PictureTest::SetUp();
        picture_early_ = picture_.query<_vl_Picture>();
        ASSERT_TRUE(picture_early_);
        ASSERT_EQ(picture_->QueryInterface(server::IID__vl_ShapeList, list_.put_void()), S_OK);
        ComPtr<_vl_Circle> circle;
        ComPtr<_vl_Rectangle> rectangle;
        ComPtr<_vl_Line> line;
        ASSERT_EQ(picture_early_->NewCircle(10, 10, 5, circle.put()), S_OK);
        ASSERT_EQ(picture_early_->NewRectangle(0, 0, 40, 40, rectangle.put()), S_OK);
        ASSERT_EQ(picture_early_->NewLine(0, 0, 9, 9, line.put()), S_OK);
        shapes_ = {circle.query<IDispatch>(), rectangle.query<IDispatch>(), line.query<IDispatch>()};
    }
    // The extra references go before the base's teardown, in the reverse of SetUp. Left to the
    // members' destructors they would be held until after TearDown had finished.
    void TearDown() override
    {
        shapes_.clear();
        list_.reset();
        picture_early_.reset();
        PictureTest::TearDown();
    }

    // The enumerator that _NewEnum gives through the list's IDispatch.
    ComPtr<IEnumVARIANT> enumerator()
    {
        CallResult made = invoked(*list_, DISPID_NEWENUM, DISPATCH_PROPERTYGET);
        EXPECT_EQ(made.result, S_OK);
        EXPECT_EQ(made.value.type(), VT_UNKNOWN);
        ComPtr<IEnumVARIANT> items;
        // QueryInterface gives items a reference of its own, so the enumerator outlives made,
        // which is destroyed on return. When the call failed or gave another type the result is
        // empty, so a caller has to test it before use.
        if (made.value.type() == VT_UNKNOWN && made.value.value().punkVal != nullptr) {
            made.value.value().punkVal->QueryInterface(IID_IEnumVARIANT, items.put_void());
        }
        return items;
    }

    ComPtr<_vl_Picture> picture_early_;
    ComPtr<_vl_ShapeList> list_;
    // Bottom first.
    std::vector<ComPtr<IDispatch>> shapes_;
};

// Walks the list by index, by default member and back through IndexOf, then changes the stacking
// and asks again through the same list_ pointer.
TEST_F(ShapeListTest, ItemCountsFromOneAtTheBottomEarlyAndLateBound)
{
    LONG count = 0;
    ASSERT_EQ(list_->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(get(*list_, u"Count").value().lVal, 3);
    for (LONG index = 1; index <= count; ++index) {
        SCOPED_TRACE(index);
        ComPtr<IDispatch> item;
        ASSERT_EQ(list_->Item(index, item.put()), S_OK);
        EXPECT_TRUE(same_object(item.get(), shapes_[index - 1].get()));
        // The default member, as scripts write list(index).
        CallResult by_default = invoked(*list_, DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
            one(Variant(static_cast<double>(index))));
        ASSERT_EQ(by_default.result, S_OK);
        EXPECT_TRUE(same_object(object_of(by_default.value).get(), shapes_[index - 1].get()));
        LONG found = 0;
        ASSERT_EQ(list_->IndexOf(item.get(), &found), S_OK);
        EXPECT_EQ(found, index);
    }
    // Selecting the circle and raising it turns circle, rectangle, line into rectangle, line,
    // circle, so its index goes from 1 to 3. It stays selected, and so it is also the shape that
    // RemoveSelectedObject takes out.
    ASSERT_EQ(picture_early_->putref_SelectedObject(shapes_[0].get()), S_OK);
    ASSERT_EQ(picture_early_->SelectedObjectToTop(), S_OK);
    EXPECT_EQ(call(*list_, u"IndexOf", one_object(shapes_[0].get())).value().lVal, 3) << "the list follows restacking";
    ASSERT_EQ(picture_early_->RemoveSelectedObject(), S_OK);
    // Starting from -1 shows that IndexOf writes the 0 itself. The call succeeds for a shape that
    // is not in the list; 0 can mean that because indexes count from 1. The reference in shapes_
    // keeps the removed circle valid to ask about.
    LONG found = -1;
    ASSERT_EQ(list_->IndexOf(shapes_[0].get(), &found), S_OK);
    EXPECT_EQ(found, 0) << "a removed shape";
    ASSERT_EQ(list_->IndexOf(nullptr, &found), S_OK);
    EXPECT_EQ(found, 0);
    ASSERT_EQ(list_->IndexOf(canvas_.get(), &found), S_OK);
    EXPECT_EQ(found, 0) << "an object that is no shape of ours";
}

TEST_F(ShapeListTest, AnIndexOutOfRangeIsABadIndexWithADescription)
{
    // With three shapes the valid indexes are 1 to 3, so 0 and 4 are the nearest misses on either
    // side, and 0x7FFFFFFF is the largest LONG.
    for (const LONG index : {0, -1, 4, 0x7FFFFFFF}) {
        SCOPED_TRACE(index);
        // The marker is no real object, so it sits in a raw pointer: a ComPtr would try to release
        // it.
        IDispatch* item = reinterpret_cast<IDispatch*>(0x1);
        EXPECT_EQ(list_->Item(index, &item), DISP_E_BADINDEX);
        EXPECT_EQ(item, reinterpret_cast<IDispatch*>(0x1)) << "the out-value is left alone";
        ComPtr<IErrorInfo> info;
        // GetErrorInfo hands over the thread's error object and clears it, so each round has to
        // fetch the one its own failure left.
        ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
        com::BStr description;
        info->GetDescription(description.put());
        EXPECT_NE(description.view().find(u"out of range"), std::u16string_view::npos);

        // Late-bound, the same failure arrives wrapped: Invoke answers DISP_E_EXCEPTION, and the
        // bad index and its text are in the exception details.
        const CallResult late = invoked(*list_, u"Item", DISPATCH_METHOD, one(Variant(static_cast<int32_t>(index))));
        EXPECT_EQ(late.result, DISP_E_EXCEPTION);
        EXPECT_EQ(late.scode, DISP_E_BADINDEX);
        EXPECT_EQ(late.description, std::u16string(description.view()));
    }
}

TEST_F(ShapeListTest, NewEnumGivesTheShapesBottomFirstFromASnapshot)
{
    const auto items = enumerator();
    ASSERT_TRUE(items);
    IUnknown* made = nullptr;
    ASSERT_EQ(list_->get__NewEnum(&made), S_OK);
    ComPtr<IUnknown> early;
    // get__NewEnum returns a reference that the caller owns. attach takes it over without adding
    // another, so it is released just once.
    early.attach(made);
    EXPECT_TRUE(early.query<IEnumVARIANT>()) << "early-bound, the same enumerator";
    // Taken now, the list is changed after: the enumerator goes on over the old one.
    ASSERT_EQ(picture_early_->putref_SelectedObject(shapes_[1].get()), S_OK);
    ASSERT_EQ(picture_early_->RemoveSelectedObject(), S_OK);

    VARIANT got[4];
    // Neither 99 nor any other leftover can pass for the count, so the check proves that Next
    // writes it.
    ULONG fetched = 99;
    ASSERT_EQ(items->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    ASSERT_EQ(got[0].vt, VT_DISPATCH);
    EXPECT_TRUE(same_object(got[0].pdispVal, shapes_[0].get()));
    // Next gives the caller a reference in each VARIANT it fills. Clearing it releases the shape
    // and leaves the slot ready for the next call.
    VariantClear(&got[0]);

    ComPtr<IEnumVARIANT> copy;
    // The clone is made after one item was read, so it stands before the rectangle. The original
    // then runs to its end without moving it.
    ASSERT_EQ(items->Clone(copy.put()), S_OK);
    // Four are asked for and two are left, the rectangle and the line, so the answer is S_FALSE
    // with fetched at 2. Only those two slots may be read and cleared.
    ASSERT_EQ(items->Next(4, got, &fetched), S_FALSE) << "fewer left than asked for";
    ASSERT_EQ(fetched, 2u);
    EXPECT_TRUE(same_object(got[0].pdispVal, shapes_[1].get())) << "the removed shape, as the snapshot holds it";
    EXPECT_TRUE(same_object(got[1].pdispVal, shapes_[2].get()));
    VariantClear(&got[0]);
    VariantClear(&got[1]);
    EXPECT_EQ(items->Next(1, got, nullptr), S_FALSE);

    ASSERT_EQ(copy->Skip(1), S_OK) << "the clone goes on from where it was made";
    ASSERT_EQ(copy->Next(1, got, nullptr), S_OK);
    EXPECT_TRUE(same_object(got[0].pdispVal, shapes_[2].get()));
    VariantClear(&got[0]);
    EXPECT_EQ(copy->Skip(1), S_FALSE);
    ASSERT_EQ(copy->Reset(), S_OK);
    ASSERT_EQ(copy->Next(1, got, nullptr), S_OK);
    EXPECT_TRUE(same_object(got[0].pdispVal, shapes_[0].get()));
    VariantClear(&got[0]);
    // After Reset and one Next there are still two items left, so the refusal comes from the
    // missing fetched pointer and not from running short.
    EXPECT_EQ(copy->Next(2, got, nullptr), E_INVALIDARG) << "a count but 1 needs fetched";
}

// The picture and its list are one COM object with two sets of names. Each IDispatch must know its
// own members and not the other's, while a query for IDispatch from either leads to the picture's.
TEST_F(ShapeListTest, ThePicturesOwnIDispatchIsAsItWas)
{
    EXPECT_EQ(dispid_of(*picture_, u"Count"), DISPID_UNKNOWN);
    EXPECT_EQ(invoked(*picture_, DISPID_NEWENUM, DISPATCH_PROPERTYGET).result, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(dispid_of(*list_, u"NewCircle"), DISPID_UNKNOWN);
    EXPECT_EQ(dispid_of(*list_, u"_NewEnum"), DISPID_NEWENUM);
    EXPECT_TRUE(same_object(list_.get(), picture_.get()));
    EXPECT_EQ(list_.query<IDispatch>(), picture_) << "IDispatch is the picture's own";
    ComPtr<ISupportErrorInfo> errors = picture_.query<ISupportErrorInfo>();
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(server::IID__vl_ShapeList), S_OK);
}

// A box kind's corners through _vl_BoxCorners, as SetCoordinates sets them.
template <class Box>
ComPtr<_vl_BoxCorners> corners_of(_vl_Picture& picture,
    HRESULT (STDMETHODCALLTYPE _vl_Picture::*factory)(float, float, float, float, Box**))
{
    ComPtr<Box> box;
    // The corners are given the wrong way round on purpose: (50, 40) and (10, 20) must read back
    // as X1 10, Y1 20, X2 50 and Y2 40.
    EXPECT_EQ((picture.*factory)(50, 40, 10, 20, box.put()), S_OK);
    return box.template query<_vl_BoxCorners>();
}

TEST_F(ShapeListTest, BoxCornersReadAndPutAsSetCoordinatesStoresThem)
{
    const ComPtr<_vl_BoxCorners> boxes[] = {corners_of(*picture_early_, &_vl_Picture::NewRectangle),
        corners_of(*picture_early_, &_vl_Picture::NewEllipse)};
    for (const auto& corners : boxes) {
        ASSERT_TRUE(corners);
        float value = 0;
        ASSERT_EQ(corners->get_X1(&value), S_OK);
        EXPECT_EQ(value, 10);
        ASSERT_EQ(corners->get_Y2(&value), S_OK);
        EXPECT_EQ(value, 40);
        EXPECT_EQ(get(*corners, u"Y1").value().fltVal, 20);
        EXPECT_EQ(get(*corners, u"X2").value().fltVal, 50);

        // A corner put beyond the other swaps them, as SetCoordinates orders them.
        ASSERT_EQ(corners->put_X1(60), S_OK);
        ASSERT_EQ(corners->get_X1(&value), S_OK);
        EXPECT_EQ(value, 50);
        ASSERT_EQ(corners->get_X2(&value), S_OK);
        EXPECT_EQ(value, 60);
        // The same coercion as every single: text and doubles convert.
        put(*corners, u"Y2", Variant(u"7.5"));
        // Y ran from 20 to 40. Putting 7.5 in place of the 40 leaves 20 and 7.5, which are then
        // ordered, so the new value reads back as Y1 and the old Y1 as Y2.
        EXPECT_EQ(get(*corners, u"Y1").value().fltVal, 7.5f);
        EXPECT_EQ(get(*corners, u"Y2").value().fltVal, 20);
        const struct {
            const char* what;
            Variant (*value)();
            HRESULT expected;
        } refused[] = {
            {"text that is no number", [] { return Variant(u"wide"); }, DISP_E_TYPEMISMATCH},
            {"beyond a single's range", [] { return Variant(1e39); }, DISP_E_OVERFLOW},
        };
        // Each value is built by a function because it is used up twice, once by the property and
        // once by the method. 1e39 is an ordinary double but lies above the largest single, about
        // 3.4e38.
        for (const auto& item : refused) {
            SCOPED_TRACE(item.what);
            EXPECT_EQ(invoked(*corners, u"X2", DISPATCH_PROPERTYPUT, one(item.value())).result, item.expected);
            std::vector<Variant> four = singles({1, 1, 1});
            four.insert(four.begin(), item.value());
            // SetCoordinates belongs to the shape's own IDispatch, so that is queried for first.
            // The other three arguments are valid, which leaves the bad one as the only cause of
            // the refusal.
            EXPECT_EQ(invoked(*corners.query<IDispatch>(), u"SetCoordinates", DISPATCH_METHOD, std::move(four)).result,
                item.expected)
                << "SetCoordinates refuses it alike";
            ASSERT_EQ(corners->get_X2(&value), S_OK);
            EXPECT_EQ(value, 60) << "nothing changed";
        }
    }
    ComPtr<_vl_BoxCorners> none;
    EXPECT_EQ(shapes_[0]->QueryInterface(server::IID__vl_BoxCorners, none.put_void()), E_NOINTERFACE)
        << "a circle has no box";
    EXPECT_EQ(shapes_[2]->QueryInterface(server::IID__vl_BoxCorners, none.put_void()), E_NOINTERFACE)
        << "a line's ends are its own properties";
    EXPECT_EQ(dispid_of(*shapes_[1], u"X1"), DISPID_UNKNOWN) << "the rectangle's own IDispatch has no corners";
}

} // namespace

} // namespace vellum::testing
