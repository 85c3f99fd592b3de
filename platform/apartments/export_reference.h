#pragma once

// ExportReference: one counted reference, held in another apartment, to an
// object that an apartment has handed out. Marshal data and proxies hold
// one each. Giving it back (release, or destruction) may happen on any
// thread; the object itself is released only on its own thread.

#include <atomic>
#include <cstdint>
#include <memory>

#include "vellum/platform/apartments/apartment_channel.h"

namespace vellum::platform {

class ExportReference {
public:
    // Takes over one reference to the object that apartment handed out as
    // id; has_dispatch tells whether the object has IDispatch (else it is
    // an enumerator).
    ExportReference(std::shared_ptr<ApartmentChannel> apartment, uint64_t id, bool has_dispatch) noexcept;
    ExportReference(const ExportReference&) = delete;
    ExportReference& operator=(const ExportReference&) = delete;
    // release().
    ~ExportReference();

    // The apartment that handed the object out.
    const std::shared_ptr<ApartmentChannel>& apartment() const noexcept { return apartment_; }
    uint64_t id() const noexcept { return id_; }
    bool has_dispatch() const noexcept { return has_dispatch_; }
    // An interface the object is known to have (it travels as that
    // interface), which the receiving side gives without asking the object
    // again; IID_NULL when none is known.
    const IID& known_interface() const noexcept { return known_interface_; }
    void set_known_interface(REFIID iid) noexcept { known_interface_ = iid; }

    // Gives the reference back, once; later calls do nothing.
    void release() noexcept;
    bool released() const noexcept { return released_.load(); }
    // A new reference to the same object (the apartment counts one more),
    // or null when this one is given back or the apartment has ended.
    std::unique_ptr<ExportReference> duplicate() const;

private:
    const std::shared_ptr<ApartmentChannel> apartment_;
    const uint64_t id_;
    const bool has_dispatch_;
    IID known_interface_ = IID_NULL;
    std::atomic<bool> released_{false};
};

} // namespace vellum::platform
