/*
 * Ties one count in the exporting apartment to the life of a C++ object, giving it back once
 * however often or from whichever thread release is called.
 */
#include "vellum/platform/apartments/export_reference.h"

namespace vellum::platform {

ExportReference::ExportReference(std::shared_ptr<ApartmentChannel> apartment, uint64_t id, bool has_dispatch) noexcept
    : apartment_(std::move(apartment))
    , id_(id)
    , has_dispatch_(has_dispatch)
{
}

ExportReference::~ExportReference() { release(); }

void ExportReference::release() noexcept
{
    // Only the first caller gets false from the exchange.
    if (!released_.exchange(true)) {
        apartment_->release_export(id_);
    }
}

std::unique_ptr<ExportReference> ExportReference::duplicate() const
{
    if (released() || !apartment_->add_export_reference(id_)) {
        return nullptr;
    }
    // Takes over the count just added above.
    return std::make_unique<ExportReference>(apartment_, id_, has_dispatch_);
}

} // namespace vellum::platform
