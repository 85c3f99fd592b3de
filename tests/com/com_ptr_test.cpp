/*
 * Pins down when ComPtr changes a reference count and when it only passes a reference on. Each
 * CountingObject is a local that starts with one reference of its own, so a count of 2 means one
 * other holder, and a return to 1 shows that nothing leaked.
 */
#include <gtest/gtest.h>

#include <utility>

#include "tests/platform/counting_object.h"
#include "vellum/com/com_ptr.h"

namespace vellum::testing {
namespace {

using vellum::com::ComPtr;

TEST(ComPtrTest, CopiesAddRefMovesDoNotAndDestructionReleases)
{
    CountingObject object;
    {
        ComPtr<IDispatch> first(&object);
        EXPECT_EQ(object.references(), 2u);
        ComPtr<IDispatch> copy = first;
        EXPECT_EQ(object.references(), 3u);
        ComPtr<IDispatch> moved = std::move(copy);
        EXPECT_EQ(object.references(), 3u);
        EXPECT_EQ(copy.get(), nullptr);
        moved = first;
        EXPECT_EQ(object.references(), 3u) << "assigning the same object adds and drops one reference";
        moved.reset();
        EXPECT_EQ(object.references(), 2u);
    }
    EXPECT_EQ(object.references(), 1u);
}

TEST(ComPtrTest, AttachAndDetachHandOverAReferenceWithoutCounting)
{
    CountingObject object;
    // Makes the reference that attach takes over; without it, the pointer and the object's own
    // count would share one.
    object.AddRef();
    ComPtr<IDispatch> owner;
    owner.attach(&object);
    EXPECT_EQ(object.references(), 2u);
    IDispatch* raw = owner.detach();
    EXPECT_EQ(raw, &object);
    EXPECT_EQ(owner.get(), nullptr);
    EXPECT_EQ(object.references(), 2u);
    // After detach the reference is the caller's to give back.
    raw->Release();
}

TEST(ComPtrTest, PutReleasesTheOldObjectAndOwnsWhatTheCalleeStores)
{
    CountingObject old_object;
    CountingObject new_object;
    ComPtr<IDispatch> owner(&old_object);
    IDispatch** out = owner.put();
    EXPECT_EQ(old_object.references(), 1u);
    EXPECT_EQ(*out, nullptr);
    // Plays the callee of a COM out parameter, which adds a reference for the caller before
    // storing the pointer. The reset then drops it, from 2 to 1.
    new_object.AddRef();
    *out = &new_object;
    owner.reset();
    EXPECT_EQ(new_object.references(), 1u);
}

TEST(ComPtrTest, CopyToGivesTheCallerAReferenceOfItsOwn)
{
    CountingObject object;
    ComPtr<IDispatch> owner(&object);
    IUnknown* out = nullptr;
    ASSERT_EQ(owner.copy_to(&out), S_OK);
    EXPECT_EQ(out, static_cast<IUnknown*>(&object));
    // One reference each for the object itself, owner and out.
    EXPECT_EQ(object.references(), 3u);
    out->Release();
    // The cast gives the null argument a type, which a bare nullptr lacks.
    EXPECT_EQ(owner.copy_to(static_cast<IDispatch**>(nullptr)), E_POINTER);
}

TEST(ComPtrTest, QueryGivesAnotherInterfaceOrNothing)
{
    CountingObject object;
    ComPtr<IDispatch> owner(&object);
    {
        ComPtr<IUnknown> unknown = owner.query<IUnknown>();
        EXPECT_EQ(unknown.get(), static_cast<IUnknown*>(&object));
        EXPECT_EQ(object.references(), 3u);
        // An interface that the object doesn't answer gives an empty pointer, as does a query on
        // an empty pointer below.
        EXPECT_FALSE(owner.query<IErrorInfo>());
    }
    EXPECT_EQ(object.references(), 2u);
    EXPECT_FALSE(ComPtr<IDispatch>().query<IUnknown>());
}

} // namespace
} // namespace vellum::testing
