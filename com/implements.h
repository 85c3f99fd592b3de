#pragma once

// Implements<Derived, Interfaces...>: QueryInterface, AddRef and Release
// for a class of ours that implements the listed interfaces; make<T>()
// makes one. Objects count as live (live_objects.h) while they exist,
// except a ClassObject<Derived>.

#include <atomic>
#include <type_traits>
#include <utility>

#include "vellum/com/com_ptr.h"
#include "vellum/com/live_objects.h"

namespace vellum::com {

// The interface a listed base stands for: the base itself, or the FaceOf
// of a base class that implements one interface's own methods (so that an
// object can implement two interfaces that derive from the same one, each
// with its own methods).
template <class I>
struct InterfaceOf {
    using Type = I;
};
template <class I>
requires requires { typename I::FaceOf; }
struct InterfaceOf<I> {
    using Type = typename I::FaceOf;
};

// Whether an object counts as live (live_objects.h).
enum class Counted : bool { no, yes };

template <Counted counted, class Derived, class First, class... Rest>
class BasicImplements : public First, public Rest... {
public:
    BasicImplements(const BasicImplements&) = delete;
    BasicImplements& operator=(const BasicImplements&) = delete;

    // The first listed interface that is riid, or derives from it for
    // IDispatch, or any for IUnknown (always the first, the object's identity).
    STDMETHOD(QueryInterface)(REFIID riid, void** object) noexcept override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (!(find_interface<First>(riid, object) || (... || find_interface<Rest>(riid, object)))) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() noexcept override { return ++references_; }
    // Deletes the object when the count reaches 0.
    STDMETHOD_(ULONG, Release)() noexcept override
    {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    BasicImplements() noexcept
    {
        if constexpr (counted == Counted::yes) {
            live_object_added();
        }
    }
    virtual ~BasicImplements()
    {
        if constexpr (counted == Counted::yes) {
            live_object_removed();
        }
    }

private:
    template <class I>
    bool find_interface(REFIID riid, void** object) noexcept
    {
        const bool matches = riid == iid_of<typename InterfaceOf<I>::Type>() || riid == IID_IUnknown ||
                             (std::is_base_of_v<IDispatch, I> && riid == IID_IDispatch);
        if (matches) {
            *object = static_cast<I*>(static_cast<Derived*>(this));
        }
        return matches;
    }

    // make<T>() hands the first reference to a ComPtr.
    std::atomic<ULONG> references_{1};
};

template <class Derived, class... Interfaces>
using Implements = BasicImplements<Counted::yes, Derived, Interfaces...>;

// A module's class object does not count as live: clients that keep one
// keep its module loaded with LockServer instead, so that DllCanUnloadNow
// can answer S_OK while they hold it.
template <class Derived>
using ClassObject = BasicImplements<Counted::no, Derived, IClassFactory>;

// A new T(arguments...) owned by the ComPtr returned (count 1). Throws what
// the constructor throws, std::bad_alloc included.
template <class T, class... Arguments>
ComPtr<T> make(Arguments&&... arguments)
{
    ComPtr<T> object;
    object.attach(new T(std::forward<Arguments>(arguments)...));
    return object;
}

} // namespace vellum::com
