/*
 * Forwards the enumerator's calls to its own thread through the owner's call and brings the
 * results back as MarshalledValue objects. Items are copied into these on the enumerator's thread
 * and moved out on the calling thread, so neither side touches the other's VARIANTs. Next is all
 * or nothing: when one item fails to travel, those already delivered are cleared again. Identity
 * and lifetime are the owner's, so a reference to this face keeps the whole DispatchProxy alive.
 */
#include "vellum/platform/apartments/enum_variant_proxy.h"

#include <algorithm>
#include <vector>

#include "vellum/platform/apartments/dispatch_proxy.h"
#include "vellum/platform/apartments/marshalled_value.h"
#include "vellum/platform/out_of_memory.h"

namespace vellum::platform {

namespace {

IEnumVARIANT& enumerator_of(void* face) { return *static_cast<IEnumVARIANT*>(face); }

// Clears the first count items.
void clear(VARIANT* items, ULONG count)
{
    for (ULONG i = 0; i < count; ++i) {
        VariantClear(&items[i]);
    }
}

} // namespace

HRESULT EnumVariantProxy::QueryInterface(REFIID riid, void** object) noexcept
{
    return owner_.QueryInterface(riid, object);
}

ULONG EnumVariantProxy::AddRef() noexcept { return owner_.AddRef(); }

ULONG EnumVariantProxy::Release() noexcept { return owner_.Release(); }

HRESULT EnumVariantProxy::Next(ULONG count, VARIANT* items, ULONG* fetched) noexcept
{
    // Set before the checks, so that every failure below reports 0 items.
    if (fetched != nullptr) {
        *fetched = 0;
    }
    if ((items == nullptr && count != 0) || (fetched == nullptr && count != 1)) {
        return E_INVALIDARG;
    }
    return unless_out_of_memory(E_OUTOFMEMORY, [&] {
        std::vector<MarshalledValue> carried(count);
        ULONG given = 0;
        const HRESULT answer = owner_.call(IID_IEnumVARIANT, [&](void* face) {
            std::vector<VARIANT> values(count);
            for (VARIANT& value : values) {
                VariantInit(&value);
            }
            HRESULT step = enumerator_of(face).Next(count, values.data(), &given);
            // Held to the array's length: if 4 were asked for and the enumerator reports 9, 4 are
            // used. A failure counts as no items.
            given = SUCCEEDED(step) ? std::min(given, count) : 0;
            for (ULONG i = 0; i < given && SUCCEEDED(step); ++i) {
                const HRESULT copied = carried[i].copy_from(values[i]);
                // Only a failure replaces step, because S_FALSE must reach the caller: with 5
                // asked for and 3 left, the answer is S_FALSE and given is 3.
                step = FAILED(copied) ? copied : step;
            }
            // The enumerator gave these items away, so they are released here on its thread,
            // whether or not all were copied.
            clear(values.data(), given);
            return step;
        });
        if (FAILED(answer)) {
            return answer;
        }
        for (ULONG i = 0; i < given; ++i) {
            const HRESULT moved = carried[i].move_to(items[i]);
            if (FAILED(moved)) {
                // If item 2 fails, items 0 and 1 are released; fetched still says 0.
                clear(items, i);
                return moved;
            }
        }
        // Null is possible only with a count of 1, where S_OK or S_FALSE already tells whether an
        // item came.
        if (fetched != nullptr) {
            *fetched = given;
        }
        return answer;
    });
}

HRESULT EnumVariantProxy::Skip(ULONG count) noexcept
{
    return unless_out_of_memory(E_OUTOFMEMORY,
        [&] { return owner_.call(IID_IEnumVARIANT, [&](void* face) { return enumerator_of(face).Skip(count); }); });
}

HRESULT EnumVariantProxy::Reset() noexcept
{
    return unless_out_of_memory(E_OUTOFMEMORY,
        [&] { return owner_.call(IID_IEnumVARIANT, [&](void* face) { return enumerator_of(face).Reset(); }); });
}

HRESULT EnumVariantProxy::Clone(IEnumVARIANT** copy) noexcept
{
    if (copy == nullptr) {
        return E_INVALIDARG;
    }
    *copy = nullptr;
    return unless_out_of_memory(E_OUTOFMEMORY, [&] {
        // The clone belongs to the enumerator's thread, so it travels as a VT_UNKNOWN value and
        // not as a bare pointer.
        MarshalledValue carried;
        const HRESULT answer = owner_.call(IID_IEnumVARIANT, [&](void* face) {
            VARIANT made;
            VariantInit(&made);
            HRESULT step = enumerator_of(face).Clone(reinterpret_cast<IEnumVARIANT**>(&made.punkVal));
            if (SUCCEEDED(step)) {
                // Set only after success, so that VariantClear has a reference to release exactly
                // when Clone gave one.
                made.vt = VT_UNKNOWN;
                const HRESULT copied = carried.copy_from(made);
                step = FAILED(copied) ? copied : step;
                VariantClear(&made);
            }
            return step;
        });
        if (FAILED(answer)) {
            return answer;
        }
        VARIANT received;
        const HRESULT moved = carried.move_to(received);
        if (FAILED(moved)) {
            return moved;
        }
        // What arrives is an IUnknown, so the enumerator interface is asked of it. That gives copy
        // its own reference, and the one in received is then released.
        const HRESULT found = received.punkVal == nullptr
                                  ? E_UNEXPECTED
                                  : received.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(copy));
        VariantClear(&received);
        return found;
    });
}

} // namespace vellum::platform
