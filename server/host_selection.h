#pragma once

// A host's own object put as a picture's selection: the picture writes its
// Selected by name, as a VT_BOOL.

#include "vellum/server/named_dispatch.h"
#include "vellum/shapes/selectable.h"

namespace vellum::server {

class HostSelection final : public Selectable {
public:
    // Holds its own reference to object, which must not be null.
    explicit HostSelection(com::ComPtr<IDispatch> object) noexcept : object_(std::move(object)) {}

    // The very object the host put; no reference is added.
    IDispatch* object() const noexcept { return object_.object(); }

    // Throws the object's failure (NamedDispatch).
    void set_selected(bool selected) override;

private:
    NamedDispatch object_;
};

} // namespace vellum::server
