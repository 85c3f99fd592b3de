#pragma once

// MemoryStream: a stream over bytes in memory, the one that marshal data
// travels in. It reads, writes, seeks and sizes; there is nothing to commit
// or revert, regions cannot be locked, and it has no statistics, copying or
// cloning (E_NOTIMPL). One thread at a time uses it.

#include <vector>

#include "vellum/com/implements.h"
#include "vellum/platform_api/stream.h"

namespace vellum::platform {

class MemoryStream final : public com::Implements<MemoryStream, IStream> {
public:
    MemoryStream() = default;

    // Fewer bytes than asked at the end of the data, none beyond it.
    STDMETHOD(Read)(void* buffer, ULONG size, ULONG* read) noexcept override;
    // Grows the data as needed; a gap after a seek beyond the end reads as zeros.
    STDMETHOD(Write)(const void* buffer, ULONG size, ULONG* written) noexcept override;
    // STG_E_INVALIDFUNCTION for an unknown origin or a position before the start.
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position) noexcept override;
    STDMETHOD(SetSize)(ULARGE_INTEGER size) noexcept override;
    STDMETHOD(CopyTo)
    (IStream* destination, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) noexcept override;
    STDMETHOD(Commit)(DWORD flags) noexcept override;
    STDMETHOD(Revert)() noexcept override;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lock_type) noexcept override;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lock_type) noexcept override;
    STDMETHOD(Stat)(STATSTG* statistics, DWORD flags) noexcept override;
    STDMETHOD(Clone)(IStream** copy) noexcept override;

private:
    std::vector<BYTE> bytes_;
    ULONGLONG position_ = 0;
};

} // namespace vellum::platform
