/*
 * Exercises the IUnknown methods that Implements supplies, through a small class with two COM
 * interfaces. One test checks which pointer QueryInterface returns for each interface, the other
 * when the last Release destroys the object and lowers the live count.
 */
#include <gtest/gtest.h>

#include "vellum/com/implements.h"
#include "vellum/com/live_objects.h"

namespace vellum::testing {
namespace {

using vellum::com::ComPtr;
using vellum::com::make;

// Answers IDispatch (and so IUnknown) and ISupportErrorInfo; records its destruction.
class Sample final : public vellum::com::Implements<Sample, ISupportErrorInfo, IDispatch> {
public:
    explicit Sample(bool& destroyed) : destroyed_(destroyed) {}
    ~Sample() override { destroyed_ = true; }

    // This and the IDispatch methods below exist only to make the class concrete; the tests never
    // call them.
    STDMETHOD(InterfaceSupportsErrorInfo)(REFIID) noexcept override { return S_OK; }
    STDMETHOD(GetTypeInfoCount)(UINT*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) noexcept override
    {
        return E_NOTIMPL;
    }

private:
    // Refers to a local of the test, declared before the pointers to the object so that it
    // outlives them.
    bool& destroyed_;
};

TEST(ImplementsTest, QueryInterfaceAnswersTheListedInterfacesAndTheirBases)
{
    bool destroyed = false;
    ComPtr<Sample> sample = make<Sample>(destroyed);
    void* object = nullptr;

    ASSERT_EQ(sample->QueryInterface(IID_IDispatch, &object), S_OK);
    EXPECT_EQ(object, static_cast<IDispatch*>(sample.get()));
    // A successful QueryInterface adds a reference, which must be released before object is
    // overwritten.
    static_cast<IUnknown*>(object)->Release();
    ASSERT_EQ(sample->QueryInterface(IID_ISupportErrorInfo, &object), S_OK);
    EXPECT_EQ(object, static_cast<ISupportErrorInfo*>(sample.get()));
    static_cast<IUnknown*>(object)->Release();
    ASSERT_EQ(sample->QueryInterface(IID_IUnknown, &object), S_OK);
    // Sample inherits IUnknown twice, once through each interface, so a direct cast would be
    // ambiguous; the inner cast picks the base.
    EXPECT_EQ(object, static_cast<IUnknown*>(static_cast<ISupportErrorInfo*>(sample.get())))
        << "IUnknown is the first listed interface, whichever interface is asked";
    ComPtr<IUnknown> identity;
    identity.attach(static_cast<IUnknown*>(object));
    // COM identity: asking for IUnknown through any interface must give the same pointer, as
    // callers compare these to tell objects apart.
    EXPECT_EQ(sample.query<IDispatch>().query<IUnknown>(), identity);

    // Starts from a non-null pointer, so that the null below proves that the failed call cleared
    // it.
    object = &destroyed;
    EXPECT_EQ(sample->QueryInterface(IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(sample->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(ImplementsTest, LastReleaseDestroysTheObjectAndItCountsAsLiveUntilThen)
{
    // Counts are compared with this starting value, so objects alive elsewhere in the process
    // don't matter.
    const int64_t before = vellum::com::live_object_count();
    bool destroyed = false;
    ComPtr<Sample> sample = make<Sample>(destroyed);
    EXPECT_EQ(vellum::com::live_object_count(), before + 1);
    EXPECT_EQ(sample->AddRef(), 2u);
    EXPECT_EQ(sample->Release(), 1u);
    ComPtr<IDispatch> other = sample.query<IDispatch>();
    // The reference from the query now keeps the object alive alone.
    sample.reset();
    EXPECT_FALSE(destroyed);
    other.reset();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(vellum::com::live_object_count(), before);
}

} // namespace
} // namespace vellum::testing
