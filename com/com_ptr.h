#pragma once

// ComPtr<T>: one counted reference to a COM object, released when the
// ComPtr lets go of it. Each member says what it does to the count.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "vellum/com/interface_id.h"
#include "vellum/com/system.h"

namespace vellum::com {

template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}
    // Shares pointer: AddRef.
    explicit ComPtr(T* pointer) noexcept : pointer_(pointer) { add_ref(); }
    // Shares other's object: AddRef.
    ComPtr(const ComPtr& other) noexcept : pointer_(other.pointer_) { add_ref(); }
    // Takes other's reference: no count change, other becomes empty.
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    // Release.
    ~ComPtr() { release(); }

    // Release of the old object, AddRef of the new one.
    ComPtr& operator=(const ComPtr& other) noexcept
    {
        ComPtr(other).swap(*this);
        return *this;
    }
    // Release of the old object; other's reference moves over.
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        ComPtr(std::move(other)).swap(*this);
        return *this;
    }

    T* get() const noexcept { return pointer_; }
    T* operator->() const noexcept { return pointer_; }
    T& operator*() const noexcept { return *pointer_; }
    explicit operator bool() const noexcept { return pointer_ != nullptr; }

    // Takes over a reference the caller owns, without AddRef; releases the old object.
    void attach(T* pointer) noexcept
    {
        release();
        pointer_ = pointer;
    }
    // Gives the reference to the caller, without Release; leaves this empty.
    [[nodiscard]] T* detach() noexcept { return std::exchange(pointer_, nullptr); }
    // Releases the object and leaves this empty.
    void reset() noexcept { release(); }
    // Releases the object and gives the address of the empty pointer to an
    // out-parameter, whose callee stores a reference this then owns.
    T** put() noexcept
    {
        release();
        return &pointer_;
    }
    // put(), typed for QueryInterface-style out-parameters.
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
    // Gives the caller a reference of its own, as T or an interface T
    // derives from: AddRef, then *out = the pointer (which may be null).
    // E_POINTER for a null out.
    template <class U>
    requires std::is_convertible_v<T*, U*> HRESULT copy_to(U** out)
    const noexcept
    {
        if (out == nullptr) {
            return E_POINTER;
        }
        add_ref();
        *out = pointer_;
        return S_OK;
    }
    // A reference to interface I of the same object (QueryInterface, whose
    // AddRef the result owns), or empty when the object lacks it.
    template <class I>
    ComPtr<I> query() const noexcept
    {
        ComPtr<I> result;
        if (pointer_ != nullptr) {
            pointer_->QueryInterface(iid_of<I>(), result.put_void());
        }
        return result;
    }

    void swap(ComPtr& other) noexcept { std::swap(pointer_, other.pointer_); }

    friend bool operator==(const ComPtr& a, const ComPtr& b) noexcept { return a.pointer_ == b.pointer_; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) noexcept { return a.pointer_ == nullptr; }

private:
    void add_ref() const noexcept
    {
        if (pointer_ != nullptr) {
            pointer_->AddRef();
        }
    }
    void release() noexcept
    {
        if (T* old = std::exchange(pointer_, nullptr)) {
            old->Release();
        }
    }

    T* pointer_ = nullptr;
};

} // namespace vellum::com
