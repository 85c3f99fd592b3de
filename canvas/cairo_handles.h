#pragma once

#include <memory>

#include <cairo.h>

namespace vellum {

// Releases one Cairo reference through the given destroy function; never throws.
template <auto Destroy>
struct CairoRelease {
    template <typename T>
    void operator()(T* object) const noexcept
    {
        Destroy(object);
    }
};

// Move-only owners of one Cairo reference each: moving hands the reference
// over, destruction releases it, copying is not possible.
using SurfaceHandle = std::unique_ptr<cairo_surface_t, CairoRelease<&cairo_surface_destroy>>;
using ContextHandle = std::unique_ptr<cairo_t, CairoRelease<&cairo_destroy>>;

} // namespace vellum
