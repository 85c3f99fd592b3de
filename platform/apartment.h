#pragma once

// Apartments: each thread that uses COM enters one, counted, and leaves it
// as often as it entered. Objects are not marshalled between apartments:
// a thread that calls an object of another apartment calls it directly.

#include "platform/base_types.h"

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// Enters an apartment of the given model on the calling thread: S_OK the
// first time, S_FALSE when already in one of that model (counted again),
// RPC_E_CHANGED_MODE (not counted) when in one of the other model.
STDAPI CoInitializeEx(LPVOID reserved, DWORD model);
// CoInitializeEx with COINIT_APARTMENTTHREADED.
STDAPI CoInitialize(LPVOID reserved);
// Leaves the apartment once; the last leave also clears the thread's error
// information. Loaded servers stay loaded until the process ends.
STDAPI_(void) CoUninitialize();
