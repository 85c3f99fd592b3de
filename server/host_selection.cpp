/*
 * Passes a selection change on to the host object's Selected property.
 */
#include "vellum/server/host_selection.h"

namespace vellum::server {

void HostSelection::set_selected(bool selected) { object_.put(u"Selected", com::Variant(selected)); }

} // namespace vellum::server
