#pragma once

// ShapeEnumerator: what the shape list's _NewEnum gives, an IEnumVARIANT
// over a snapshot of a picture's shapes taken when it was made, bottom
// first; each item is the shape's one object (VT_DISPATCH). Later changes
// to the picture do not reach it. Clones share the snapshot.

#include <cstddef>
#include <memory>
#include <vector>

#include "vellum/com/implements.h"
#include "vellum/shapes/shape.h"
#include "vellum/shapes/shape_blocks.h"

namespace vellum::server {

class ShapeEnumerator final : public com::Implements<ShapeEnumerator, IEnumVARIANT> {
public:
    using Snapshot = std::shared_ptr<const std::vector<std::shared_ptr<vl_Shape>>>;

    // At position next (0: before the first shape) of shapes.
    explicit ShapeEnumerator(Snapshot shapes, size_t next = 0) noexcept : shapes_(std::move(shapes)), next_(next) {}

    // E_INVALIDARG for null items, or a null fetched with a count other
    // than 1; on a failure no item is left filled.
    STDMETHOD(Next)(ULONG count, VARIANT* items, ULONG* fetched) noexcept override;
    STDMETHOD(Skip)(ULONG count) noexcept override;
    STDMETHOD(Reset)() noexcept override;
    STDMETHOD(Clone)(IEnumVARIANT** copy) noexcept override;

private:
    size_t left() const noexcept { return shapes_->size() - next_; }

    const Snapshot shapes_;
    size_t next_;
    // Where the objects of shapes that have none are made.
    ShapeBlocks objects_;
};

} // namespace vellum::server
