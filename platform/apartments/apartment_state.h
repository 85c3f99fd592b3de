#pragma once

// What the rest of the platform asks of the calling thread's apartment.

#include <memory>

namespace vellum::platform {

class ApartmentChannel;

bool in_apartment();
// The calling thread's apartment, or null outside one. A thread that
// leaves its apartment and enters again has a new one.
std::shared_ptr<ApartmentChannel> current_apartment();

} // namespace vellum::platform
