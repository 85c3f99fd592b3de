#pragma once

// The private interface by which a shape object of ours hands back its
// core shape, so that an object the host puts as a selection is found by
// the core as its own shape.

#include <memory>

#include "vellum/com/interface_id.h"
#include "vellum/server/guids.h"
#include "vellum/shapes/shape.h"

struct IShapeCore : IUnknown {
    // The shape this object wraps, shared.
    virtual std::shared_ptr<vellum::vl_Shape> core_shape() noexcept = 0;
};

template <>
constexpr const IID& vellum::com::iid_of<IShapeCore>()
{
    return vellum::server::IID_IShapeCore;
}
