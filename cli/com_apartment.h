#pragma once

namespace vellum::cli {

// Keeps the calling thread in a single-threaded apartment for as long as
// this lives: CoInitializeEx on construction, CoUninitialize on destruction.
// A thread already in an apartment of the other model stays in that one,
// where calls work the same, and is not left by this.
class ComApartment {
public:
    ComApartment() noexcept;
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment();

private:
    bool entered_;
};

} // namespace vellum::cli
