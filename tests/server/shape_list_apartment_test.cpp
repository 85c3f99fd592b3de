// The shape list and the box corners of a picture on another thread,
// through the platform's proxies: early-bound through their faces,
// late-bound through each interface's own IDispatch, and the enumerator
// _NewEnum gives travelling both ways, its items as proxies with one
// identity in the calling apartment.

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/apartment_thread.h"
#include "tests/server/server_client.h"
#include "vellum/com/com_ptr.h"
#include "vellum/server/interfaces.h"

namespace vellum::testing {

namespace {

using com::ComPtr;
using com::Variant;

class ShapeListApartmentTest : public ServerTest {
protected:
    // A picture of a circle, a rectangle and a line, bottom first.
    ComPtr<IDispatch> drawn_picture()
    {
        auto picture = new_picture();
        call(*picture, u"NewCircle", singles({10, 10, 5}));
        call(*picture, u"NewRectangle", singles({50, 40, 10, 20}));
        call(*picture, u"NewLine", singles({0, 0, 9, 9}));
        return picture;
    }
};

ComPtr<IEnumVARIANT> enumerator_of(IUnknown* made)
{
    ComPtr<IEnumVARIANT> items;
    EXPECT_NE(made, nullptr);
    if (made != nullptr) {
        EXPECT_EQ(made->QueryInterface(IID_IEnumVARIANT, items.put_void()), S_OK);
    }
    return items;
}

// The shapes items gives from where it stands, one Next for all.
std::vector<ComPtr<IDispatch>> rest_of(IEnumVARIANT& items, ULONG asked)
{
    std::vector<VARIANT> got(asked);
    ULONG fetched = 0;
    const HRESULT answer = items.Next(asked, got.data(), &fetched);
    EXPECT_TRUE(answer == S_OK || answer == S_FALSE);
    std::vector<ComPtr<IDispatch>> shapes;
    for (ULONG i = 0; i < fetched; ++i) {
        EXPECT_EQ(got[i].vt, VT_DISPATCH);
        shapes.emplace_back().attach(got[i].vt == VT_DISPATCH ? got[i].pdispVal : nullptr);
    }
    return shapes;
}

TEST_F(ShapeListApartmentTest, EarlyBoundListAndEnumeratorReachTheShapesOfThePicturesThread)
{
    ApartmentThread server([this] { return drawn_picture(); });
    const auto proxy = server.take_proxy();
    ComPtr<_vl_ShapeList> list;
    ASSERT_EQ(proxy->QueryInterface(server::IID__vl_ShapeList, list.put_void()), S_OK);
    LONG count = 0;
    ASSERT_EQ(list->get_Count(&count), S_OK);
    ASSERT_EQ(count, 3);
    std::vector<ComPtr<IDispatch>> items;
    for (LONG index = 1; index <= count; ++index) {
        ASSERT_EQ(list->Item(index, items.emplace_back().put()), S_OK);
        LONG found = 0;
        ASSERT_EQ(list->IndexOf(items.back().get(), &found), S_OK);
        EXPECT_EQ(found, index) << "a shape handed back across is found as itself";
    }
    IDispatch* none = nullptr;
    EXPECT_EQ(list->Item(4, &none), DISP_E_BADINDEX);
    ComPtr<IErrorInfo> error;
    EXPECT_EQ(GetErrorInfo(0, error.put()), S_OK) << "the description travels with the failure";

    IUnknown* made = nullptr;
    ASSERT_EQ(list->get__NewEnum(&made), S_OK);
    ComPtr<IUnknown> held;
    held.attach(made);
    const auto enumerator = enumerator_of(made);
    ASSERT_TRUE(enumerator);
    const auto shapes = rest_of(*enumerator, 5);
    ASSERT_EQ(shapes.size(), 3u);
    for (size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_TRUE(same_object(shapes[i].get(), items[i].get())) << "shape " << i << " has one proxy here";
    }

    // The rectangle's corners through its face, and the face's IDispatch
    // reaches the corners' members, not the rectangle's.
    ComPtr<_vl_BoxCorners> corners;
    ASSERT_EQ(items[1]->QueryInterface(server::IID__vl_BoxCorners, corners.put_void()), S_OK);
    float x2 = 0;
    ASSERT_EQ(corners->get_X2(&x2), S_OK);
    EXPECT_EQ(x2, 50);
    ASSERT_EQ(corners->put_X2(5), S_OK);
    EXPECT_EQ(get(*corners, u"X1").value().fltVal, 5);
    EXPECT_EQ(get(*corners, u"X2").value().fltVal, 10);
    EXPECT_EQ(dispid_of(*items[1], u"X1"), DISPID_UNKNOWN);
}

TEST_F(ShapeListApartmentTest, LateBoundNewEnumGivesAnEnumeratorThatWorksAcrossApartments)
{
    ApartmentThread server([this] { return drawn_picture(); });
    const auto proxy = server.take_proxy();
    ComPtr<_vl_ShapeList> list;
    ASSERT_EQ(proxy->QueryInterface(server::IID__vl_ShapeList, list.put_void()), S_OK);
    // The list's own IDispatch knows its members; the picture's does not.
    EXPECT_EQ(get(*list, u"Count").value().lVal, 3);
    EXPECT_EQ(dispid_of(*proxy, u"Count"), DISPID_UNKNOWN);
    const CallResult first = invoked(*list, DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, one(Variant(1.0)));
    ASSERT_EQ(first.result, S_OK);
    const CallResult made = invoked(*list, DISPID_NEWENUM, DISPATCH_PROPERTYGET);
    ASSERT_EQ(made.result, S_OK);
    ASSERT_EQ(made.value.type(), VT_UNKNOWN);
    const auto enumerator = enumerator_of(made.value.value().punkVal);
    ASSERT_TRUE(enumerator);

    VARIANT item;
    ASSERT_EQ(enumerator->Next(1, &item, nullptr), S_OK);
    ASSERT_EQ(item.vt, VT_DISPATCH);
    EXPECT_TRUE(same_object(item.pdispVal, object_of(first.value).get()));
    VariantClear(&item);
    ComPtr<IEnumVARIANT> copy;
    ASSERT_EQ(enumerator->Clone(copy.put()), S_OK);
    ASSERT_EQ(enumerator->Skip(2), S_OK);
    EXPECT_EQ(enumerator->Next(1, &item, nullptr), S_FALSE) << "at the end";
    EXPECT_EQ(rest_of(*copy, 2).size(), 2u) << "the clone goes on from where it was made";
    ASSERT_EQ(copy->Reset(), S_OK);
    EXPECT_EQ(rest_of(*copy, 9).size(), 3u);
    EXPECT_EQ(copy->Next(2, &item, nullptr), E_INVALIDARG);
}

} // namespace

} // namespace vellum::testing
