#pragma once

// Events: the handles that CoWaitForMultipleHandles waits on. Only unnamed
// events exist; a handle is valid from CreateEventW to CloseHandle.

#include "vellum/platform_api/base_types.h"

using HANDLE = void*;
using LPHANDLE = HANDLE*;

struct SECURITY_ATTRIBUTES;

inline constexpr DWORD INFINITE = 0xFFFFFFFF;

// A new event, signalled or not; a manual-reset one stays signalled until
// ResetEvent, an auto-reset one until one wait has seen it. Null for a
// name (named events are not supported) or without memory.
STDAPI_(HANDLE) CreateEventW(SECURITY_ATTRIBUTES* attributes, BOOL manual_reset, BOOL initial_state, LPCWSTR name);
// Signals the event and wakes the apartments waiting on it. FALSE for null.
STDAPI_(BOOL) SetEvent(HANDLE event);
// FALSE for null.
STDAPI_(BOOL) ResetEvent(HANDLE event);
// Destroys the event; nobody may wait on it any more. FALSE for null.
STDAPI_(BOOL) CloseHandle(HANDLE object);
