#pragma once

// What the activation functions ask of the calling thread's apartment.

namespace vellum::platform {

bool in_apartment();

} // namespace vellum::platform
