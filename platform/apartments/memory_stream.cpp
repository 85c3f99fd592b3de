/*
 * Keeps the bytes in one growable vector with a single position that Read, Write and Seek share. A
 * transfer starts at that position and moves it on by the bytes transferred, so whoever writes
 * data must seek back before reading it. Calls that return a failure leave the position where it
 * was.
 */
#include "vellum/platform/apartments/memory_stream.h"
#include "vellum/platform/out_of_memory.h"

#include <algorithm>
#include <cstring>

namespace vellum::platform {

HRESULT MemoryStream::Read(void* buffer, ULONG size, ULONG* read) noexcept
{
    if (buffer == nullptr && size != 0) {
        return STG_E_INVALIDPOINTER;
    }
    // A position beyond the end gives nothing; the test keeps the unsigned subtraction from
    // wrapping. With 10 bytes and position 7, a request for 8 gets 3 and still S_OK.
    const ULONGLONG available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    const auto count = static_cast<ULONG>(std::min<ULONGLONG>(size, available));
    if (count != 0) {
        std::memcpy(buffer, bytes_.data() + position_, count);
    }
    position_ += count;
    if (read != nullptr) {
        *read = count;
    }
    return S_OK;
}

HRESULT MemoryStream::Write(const void* buffer, ULONG size, ULONG* written) noexcept
{
    if (buffer == nullptr && size != 0) {
        return STG_E_INVALIDPOINTER;
    }
    // Growing comes first, so running out of memory leaves bytes and position unchanged. With 10
    // bytes and position 12, writing 4 resizes to 16, and bytes 10 and 11 become zeros.
    const HRESULT grown = unless_out_of_memory(E_OUTOFMEMORY, [&] {
        if (position_ + size > bytes_.size()) {
            bytes_.resize(position_ + size);
        }
        return S_OK;
    });
    if (FAILED(grown)) {
        return grown;
    }
    if (size != 0) {
        std::memcpy(bytes_.data() + position_, buffer, size);
    }
    position_ += size;
    if (written != nullptr) {
        *written = size;
    }
    return S_OK;
}

HRESULT MemoryStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position) noexcept
{
    LONGLONG base = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<LONGLONG>(position_);
        break;
    case STREAM_SEEK_END:
        base = static_cast<LONGLONG>(bytes_.size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    // Tested before the cast to the unsigned position, where a negative sum would turn huge. From
    // the end of 10 bytes, -3 gives 7 and -11 is refused.
    if (move.QuadPart < -base) {
        return STG_E_INVALIDFUNCTION;
    }
    position_ = static_cast<ULONGLONG>(base + move.QuadPart);
    if (new_position != nullptr) {
        new_position->QuadPart = position_;
    }
    return S_OK;
}

HRESULT MemoryStream::SetSize(ULARGE_INTEGER size) noexcept
{
    try {
        // position_ stays put, even when it now lies beyond the end.
        bytes_.resize(size.QuadPart);
    } catch (const std::exception&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT MemoryStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) noexcept { return E_NOTIMPL; }

HRESULT MemoryStream::Commit(DWORD) noexcept { return S_OK; }

HRESULT MemoryStream::Revert() noexcept { return S_OK; }

HRESULT MemoryStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) noexcept { return STG_E_INVALIDFUNCTION; }

HRESULT MemoryStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) noexcept { return STG_E_INVALIDFUNCTION; }

HRESULT MemoryStream::Stat(STATSTG*, DWORD) noexcept { return E_NOTIMPL; }

HRESULT MemoryStream::Clone(IStream**) noexcept { return E_NOTIMPL; }

} // namespace vellum::platform
