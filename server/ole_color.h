#pragma once

#include <cstdint>

#ifndef _WIN32 // Windows' own headers declare it.
// The automation colour: red in the low byte, then green, then blue.
using OLE_COLOR = uint32_t;
#endif
