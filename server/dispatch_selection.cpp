/*
 * Sets the Selected property of the held object by name, passing the boolean as a VARIANT.
 */
#include "server/dispatch_selection.h"

namespace vellum::server {

void DispatchSelection::set_selected(bool selected) { object_.put(u"Selected", com::Variant(selected)); }

} // namespace vellum::server
