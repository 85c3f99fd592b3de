#pragma once

// The marshal data that streams carry waits in a table of the platform
// until it is read or released; what an apartment does when it ends.

namespace vellum::platform {

class ApartmentChannel;

// Drops the unread marshal data of the objects the ended apartment handed
// out: nobody can make anything of it any more, and a stream let go of
// unread would otherwise keep it, and the apartment's channel, for the
// rest of the process.
void forget_marshal_data_of(const ApartmentChannel& ended) noexcept;

} // namespace vellum::platform
