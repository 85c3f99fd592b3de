#pragma once

// Apartments: each thread that uses COM enters one, counted, and leaves it
// as often as it entered. Every such thread is an apartment of its own,
// whatever the model: its objects are called only on it. Another thread
// reaches them through a proxy (marshal.h) whose calls are queued for the
// object's thread and run there while that thread waits: in
// CoWaitForMultipleHandles, or for a call of its own through a proxy.

#include "vellum/platform_api/base_types.h"
#include "vellum/platform_api/synchronization.h"

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// Enters an apartment of the given model on the calling thread: S_OK the
// first time, S_FALSE when already in one of that model (counted again),
// RPC_E_CHANGED_MODE (not counted) when in one of the other model.
STDAPI CoInitializeEx(LPVOID reserved, DWORD model);
// CoInitializeEx with COINIT_APARTMENTTHREADED.
STDAPI CoInitialize(LPVOID reserved);
// Leaves the apartment once. The last leave ends it: calls still queued for
// it fail with RPC_E_DISCONNECTED, as do all later calls through proxies to
// its objects; the objects it handed out are released here, the proxies it
// holds are disconnected (their objects elsewhere let go of), and the
// thread's error information is cleared. A thread that ends inside an
// apartment ends it the same way. Loaded servers stay loaded until the
// process ends.
STDAPI_(void) CoUninitialize();

// Waits until one of handles (events, synchronization.h) is signalled or
// timeout milliseconds pass (INFINITE: no limit), running the calls that
// reach this apartment meanwhile; this is how an apartment serves other
// threads, and waiting on an event that another thread sets serves calls
// until told to stop. S_OK with *index the first signalled handle (an
// auto-reset event is reset by the wait); RPC_S_CALLPENDING on timeout.
// With no handles it serves calls for timeout milliseconds (0: only those
// already queued) and answers RPC_S_CALLPENDING. E_INVALIDARG for flags
// other than 0 (waiting for all handles is not supported), a null index or
// handle, or no handles with INFINITE; CO_E_NOTINITIALIZED outside an
// apartment.
STDAPI CoWaitForMultipleHandles(DWORD flags, DWORD timeout, ULONG count, LPHANDLE handles, LPDWORD index);
