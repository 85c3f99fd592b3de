#pragma once

// Implements<Derived, Interfaces...>: QueryInterface, AddRef and Release
// for a class of ours that implements the listed interfaces; make<T>()
// makes one. Objects count as live (live_objects.h) while they exist.

#include <atomic>
#include <type_traits>
#include <utility>

#include "com/com_ptr.h"
#include "com/live_objects.h"

namespace vellum::com {

template <class Derived, class First, class... Rest>
class Implements : public First, public Rest... {
public:
    Implements(const Implements&) = delete;
    Implements& operator=(const Implements&) = delete;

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
    Implements() noexcept { live_object_added(); }
    virtual ~Implements() { live_object_removed(); }

private:
    template <class I>
    bool find_interface(REFIID riid, void** object) noexcept
    {
        const bool matches = riid == iid_of<I>() || riid == IID_IUnknown ||
                             (std::is_base_of_v<IDispatch, I> && riid == IID_IDispatch);
        if (matches) {
            *object = static_cast<I*>(static_cast<Derived*>(this));
        }
        return matches;
    }

    // make<T>() hands the first reference to a ComPtr.
    std::atomic<ULONG> references_{1};
};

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
