/*
 * Carries interface pointers between apartments by way of a stream. Marshalling puts the object's
 * ExportReference into one process-wide table and writes a 16-byte packet of magic number and key;
 * unmarshalling or releasing reads the packet and takes the reference out again, so a packet can
 * be redeemed once. The inter-thread pair wraps the same two steps around a MemoryStream. The
 * table has its own mutex, since the two ends may run on different threads, and an ending
 * apartment clears its unread entries.
 */
#include "vellum/platform_api/marshal.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "vellum/platform/apartments/apartment_state.h"
#include "vellum/platform/apartments/marshal_data.h"
#include "vellum/platform/apartments/memory_stream.h"
#include "vellum/platform/apartments/object_handoff.h"
#include "vellum/platform/out_of_memory.h"

using vellum::platform::ExportReference;

namespace {

// Marshal data is a key to the reference it carries, kept here until the
// data is read, so that bytes in a stream never stand for a pointer.
struct Packet {
    uint64_t magic;
    uint64_t key;
};
constexpr uint64_t packet_magic = 0x31485352414D4C56; // "VLMARSH1"

class Packets {
public:
    // Keys count up from 1 and are not handed out again, so a packet read a second time finds
    // nothing instead of some later object's reference.
    uint64_t stored(std::unique_ptr<ExportReference> reference)
    {
        std::lock_guard lock(mutex_);
        const uint64_t key = next_key_++;
        waiting_.emplace(key, std::move(reference));
        return key;
    }
    std::unique_ptr<ExportReference> taken(uint64_t key)
    {
        std::unique_ptr<ExportReference> reference;
        std::lock_guard lock(mutex_);
        if (const auto found = waiting_.find(key); found != waiting_.end()) {
            reference = std::move(found->second);
            waiting_.erase(found);
        }
        return reference;
    }
    // Taken out under the lock, given back after it: giving a reference
    // back takes the apartment's own lock.
    std::vector<std::unique_ptr<ExportReference>> taken_for(const vellum::platform::ApartmentChannel& ended)
    {
        // Declared before the lock, so that it is destroyed after the unlock even when push_back
        // throws.
        std::vector<std::unique_ptr<ExportReference>> references;
        std::lock_guard lock(mutex_);
        for (auto entry = waiting_.begin(); entry != waiting_.end();) {
            if (entry->second->apartment().get() == &ended) {
                references.push_back(std::move(entry->second));
                entry = waiting_.erase(entry);
            } else {
                ++entry;
            }
        }
        return references;
    }

private:
    std::mutex mutex_;
    uint64_t next_key_ = 1;
    std::unordered_map<uint64_t, std::unique_ptr<ExportReference>> waiting_;
};

Packets& packets()
{
    static Packets all;
    return all;
}

// The reference that the marshal data at the stream's position carries.
HRESULT read_packet(IStream& stream, std::unique_ptr<ExportReference>& reference)
{
    Packet packet{};
    ULONG read = 0;
    const HRESULT status = stream.Read(&packet, sizeof packet, &read);
    if (FAILED(status)) {
        return status;
    }
    // A short read, say 8 of the 16 bytes, is refused before the key is used.
    if (read != sizeof packet || packet.magic != packet_magic) {
        return RPC_E_INVALID_OBJREF;
    }
    reference = packets().taken(packet.key);
    // A well-formed packet can lack an entry because it was already read or released, or because
    // its apartment has ended.
    return reference ? S_OK : CO_E_OBJNOTCONNECTED;
}

} // namespace

void vellum::platform::forget_marshal_data_of(const ApartmentChannel& ended) noexcept
{
    // Without memory for the list the data stays, as it did before.
    unless_out_of_memory(0, [&] {
        // The returned list is dropped at the end of this statement, which gives the references
        // back with the table's mutex free.
        packets().taken_for(ended);
        return 0;
    });
}

STDAPI CoMarshalInterface(IStream* stream, REFIID riid, IUnknown* object, DWORD context, void*, DWORD flags)
{
    if (stream == nullptr || object == nullptr || context != MSHCTX_INPROC || flags != MSHLFLAGS_NORMAL) {
        return E_INVALIDARG;
    }
    // Asked for only as a check: any failure counts as E_NOINTERFACE, and marshal_object is given
    // object itself with riid.
    vellum::com::ComPtr<IUnknown> asked;
    if (FAILED(object->QueryInterface(riid, asked.put_void()))) {
        return E_NOINTERFACE;
    }
    return vellum::platform::unless_out_of_memory(E_OUTOFMEMORY, [&] {
        std::unique_ptr<ExportReference> reference;
        const HRESULT marshalled = vellum::platform::marshal_object(*object, reference, riid);
        if (FAILED(marshalled)) {
            return marshalled;
        }
        const Packet packet{packet_magic, packets().stored(std::move(reference))};
        ULONG written = 0;
        const HRESULT status = stream->Write(&packet, sizeof packet, &written);
        if (FAILED(status) || written != sizeof packet) {
            // No reader will get a whole packet, so the entry is taken out again and the reference
            // given back at once.
            packets().taken(packet.key);
            return FAILED(status) ? status : STG_E_MEDIUMFULL;
        }
        return S_OK;
    });
}

STDAPI CoUnmarshalInterface(IStream* stream, REFIID riid, void** object)
{
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    *object = nullptr;
    if (stream == nullptr) {
        return E_INVALIDARG;
    }
    // Checked before the read, so the packet stays unread and the caller can enter an apartment
    // and try again.
    if (!vellum::platform::in_apartment()) {
        return CO_E_NOTINITIALIZED;
    }
    std::unique_ptr<ExportReference> reference;
    const HRESULT read = read_packet(*stream, reference);
    return FAILED(read) ? read : vellum::platform::unmarshal_object(std::move(reference), riid, object);
}

STDAPI CoReleaseMarshalData(IStream* stream)
{
    if (stream == nullptr) {
        return E_INVALIDARG;
    }
    std::unique_ptr<ExportReference> reference;
    // Taking the reference out is enough: it is given back when the local goes out of scope.
    return read_packet(*stream, reference);
}

STDAPI CoMarshalInterThreadInterfaceInStream(REFIID riid, IUnknown* object, LPSTREAM* stream)
{
    if (stream == nullptr) {
        return E_INVALIDARG;
    }
    *stream = nullptr;
    return vellum::platform::unless_out_of_memory(E_OUTOFMEMORY, [&] {
        const auto created = vellum::com::make<vellum::platform::MemoryStream>();
        const HRESULT marshalled =
            CoMarshalInterface(created.get(), riid, object, MSHCTX_INPROC, nullptr, MSHLFLAGS_NORMAL);
        if (FAILED(marshalled)) {
            return marshalled;
        }
        // The write left the position at 16; the reader must find the packet at 0.
        created->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
        return created.copy_to(stream);
    });
}

STDAPI CoGetInterfaceAndReleaseStream(LPSTREAM stream, REFIID riid, LPVOID* object)
{
    const HRESULT unmarshalled = CoUnmarshalInterface(stream, riid, object);
    // The stream is let go of after a failed unmarshal too, so the caller must not use it again.
    if (stream != nullptr) {
        stream->Release();
    }
    return unmarshalled;
}
