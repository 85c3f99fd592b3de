#pragma once

// Handing an object to another thread. Only objects with IDispatch or
// IEnumVARIANT travel, and only within the process. The object's thread writes marshal
// data into a stream; the receiving thread, in its own apartment, reads it
// back once and gets the object itself when it is the object's own
// apartment, otherwise a proxy whose calls run on the object's thread: it
// answers for IUnknown and IDispatch, for IEnumVARIANT where the object
// is an enumerator, and, early-bound, for each dual or automation-compatible
// interface of the object that registered type information describes (the
// standard automation marshaller's way). Objects passed through a proxy's calls travel
// the same way, so a callback to an object of the calling thread runs on
// that thread. An apartment holds one proxy for each object of another,
// so an object keeps one identity there however often it arrives. The
// object lives until every proxy and every unread marshal data has let go
// of it, or its apartment ends.
//
// The usual pair: CoMarshalInterThreadInterfaceInStream on the object's
// thread, CoGetInterfaceAndReleaseStream on the other.

#include "vellum/platform_api/stream.h"

// Where marshal data is for, and how often it may be read.
inline constexpr DWORD MSHCTX_LOCAL = 0;
inline constexpr DWORD MSHCTX_NOSHAREDMEM = 1;
inline constexpr DWORD MSHCTX_DIFFERENTMACHINE = 2;
inline constexpr DWORD MSHCTX_INPROC = 3;
inline constexpr DWORD MSHLFLAGS_NORMAL = 0;
inline constexpr DWORD MSHLFLAGS_TABLESTRONG = 1;
inline constexpr DWORD MSHLFLAGS_TABLEWEAK = 2;

// On the object's thread: writes marshal data for interface riid of object
// at the stream's position. E_INVALIDARG for a null stream or object, a
// context other than MSHCTX_INPROC or flags other than MSHLFLAGS_NORMAL;
// E_NOINTERFACE when object lacks riid or both IDispatch and IEnumVARIANT; CO_E_NOTINITIALIZED
// outside an apartment; CO_E_OBJNOTCONNECTED for a proxy whose object's
// apartment has ended; the stream's failure to write.
STDAPI CoMarshalInterface(IStream* stream, REFIID riid, IUnknown* object, DWORD context, void* reserved, DWORD flags);
// On the receiving thread: reads the marshal data at the stream's position
// and gives interface riid of the object (the object itself in its own
// apartment, otherwise a proxy). The data can be read once. E_INVALIDARG
// for null arguments; CO_E_NOTINITIALIZED outside an apartment (the data
// is left unread); RPC_E_INVALID_OBJREF for bytes that are not marshal
// data; CO_E_OBJNOTCONNECTED for data already read or released, or whose
// object's apartment has ended (the data goes with it);
// E_NOINTERFACE when the object lacks riid, or when no registered type
// information describes riid for a proxy's interface other than IUnknown,
// IDispatch and IEnumVARIANT.
STDAPI CoUnmarshalInterface(IStream* stream, REFIID riid, void** object);
// Reads the marshal data at the stream's position without making anything
// of it, letting go of the object; the failures of CoUnmarshalInterface.
STDAPI CoReleaseMarshalData(IStream* stream);

// CoMarshalInterface into a new memory stream, rewound for reading, that
// the caller owns.
STDAPI CoMarshalInterThreadInterfaceInStream(REFIID riid, IUnknown* object, LPSTREAM* stream);
// CoUnmarshalInterface, then releases the stream whatever the outcome.
STDAPI CoGetInterfaceAndReleaseStream(LPSTREAM stream, REFIID riid, LPVOID* object);
