#pragma once

// BStr: the owner of one BSTR, freed when the BStr lets go of it. Move-only.

#include <new>
#include <string_view>
#include <utility>

#include "vellum/com/ole_text.h"
#include "vellum/com/system.h"

namespace vellum::com {

class BStr {
public:
    BStr() noexcept = default;
    // A new BSTR holding text, NULs included. Throws std::bad_alloc.
    explicit BStr(std::u16string_view text)
        : text_(SysAllocStringLen(ole_text(text.data()), static_cast<UINT>(text.size())))
    {
        if (text_ == nullptr) {
            throw std::bad_alloc();
        }
    }
    BStr(BStr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    BStr& operator=(BStr&& other) noexcept
    {
        attach(std::exchange(other.text_, nullptr));
        return *this;
    }
    BStr(const BStr&) = delete;
    BStr& operator=(const BStr&) = delete;
    ~BStr() { SysFreeString(text_); }

    // Null is a valid empty text.
    BSTR get() const noexcept { return text_; }
    std::u16string_view view() const noexcept { return {text_ == nullptr ? u"" : text_of(text_), length()}; }
    UINT length() const noexcept { return SysStringLen(text_); }

    // Takes ownership of text; frees the old one.
    void attach(BSTR text) noexcept { SysFreeString(std::exchange(text_, text)); }
    // Gives ownership to the caller, who frees it; leaves this null.
    [[nodiscard]] BSTR detach() noexcept { return std::exchange(text_, nullptr); }
    // Frees the text and gives the address of the null pointer to an
    // out-parameter, whose callee stores a BSTR this then owns.
    BSTR* put() noexcept
    {
        attach(nullptr);
        return &text_;
    }
    // A new copy for the caller to free (null stays null): E_POINTER, E_OUTOFMEMORY.
    HRESULT copy_to(BSTR* out) const noexcept
    {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = text_ == nullptr ? nullptr : SysAllocStringLen(text_, length());
        return text_ != nullptr && *out == nullptr ? E_OUTOFMEMORY : S_OK;
    }

private:
    BSTR text_ = nullptr;
};

} // namespace vellum::com
