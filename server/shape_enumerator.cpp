/*
 * Walks a shared snapshot of shapes, finding or making each shape's object only when Next reaches
 * it; Next and Skip cap their step at left(), so next_ stops at the end.
 */
#include "vellum/server/shape_enumerator.h"

#include <algorithm>

#include "vellum/server/error_result.h"
#include "vellum/server/shape_objects.h"

namespace vellum::server {

HRESULT ShapeEnumerator::Next(ULONG count, VARIANT* items, ULONG* fetched) noexcept
{
    if (fetched != nullptr) {
        *fetched = 0;
    }
    if ((items == nullptr && count != 0) || (fetched == nullptr && count != 1)) {
        return E_INVALIDARG;
    }
    const auto given = static_cast<ULONG>(std::min<size_t>(count, left()));
    ULONG filled = 0;
    const HRESULT made = to_hresult([&] {
        for (; filled < given; ++filled) {
            VARIANT& item = items[filled];
            VariantInit(&item);
            // Done before vt is set: if this throws, the item is still empty and only those before
            // it need clearing.
            item.pdispVal = shape_dispatch(objects_, (*shapes_)[next_ + filled]).detach();
            item.vt = VT_DISPATCH;
        }
    });
    if (FAILED(made)) {
        std::for_each(items, items + filled, [](VARIANT& item) { VariantClear(&item); });
        return made;
    }
    // Moves on only when every item was filled, so a failed call can be repeated. With 2 left and
    // 5 asked for, 2 are given with S_FALSE.
    next_ += given;
    if (fetched != nullptr) {
        *fetched = given;
    }
    return given == count ? S_OK : S_FALSE;
}

HRESULT ShapeEnumerator::Skip(ULONG count) noexcept
{
    const size_t skipped = std::min<size_t>(count, left());
    next_ += skipped;
    return skipped == count ? S_OK : S_FALSE;
}

HRESULT ShapeEnumerator::Reset() noexcept
{
    next_ = 0;
    return S_OK;
}

HRESULT ShapeEnumerator::Clone(IEnumVARIANT** copy) noexcept
{
    if (copy == nullptr) {
        return E_INVALIDARG;
    }
    *copy = nullptr;
    return to_hresult([&] { return com::make<ShapeEnumerator>(shapes_, next_).copy_to(copy); });
}

} // namespace vellum::server
