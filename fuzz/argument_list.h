#pragma once

// The arguments of one Invoke, made from fuzz input: values of every type
// the platform supports (and a few it does not), and references to values
// the list keeps itself. Everything is released with the list.

#include <deque>
#include <span>
#include <vector>

#include "fuzz/byte_reader.h"
#include "tests/support/scratch_folder.h"
#include "vellum/com/variant.h"

namespace vellum::fuzz {

// What an argument may hold.
struct ArgumentRules {
    // The objects an object argument may be, besides null.
    std::span<IDispatch* const> objects;
    // When set, every text names a file in this folder and no argument is
    // a number or boolean, which would turn into a file name of its own.
    const testing::ScratchFolder* files = nullptr;
};

class ArgumentList {
public:
    ArgumentList() = default;
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;

    // Makes count arguments; they stay where they are until the list goes.
    void make(ByteReader& input, size_t count, const ArgumentRules& rules);

    // rgvarg, in the platform's order (the last argument first).
    VARIANTARG* data() noexcept { return reinterpret_cast<VARIANTARG*>(arguments_.data()); }
    UINT size() const noexcept { return static_cast<UINT>(arguments_.size()); }

private:
    com::Variant value(ByteReader& input, const ArgumentRules& rules, bool may_refer);
    com::Variant referring(ByteReader& input, const ArgumentRules& rules);

    std::vector<com::Variant> arguments_;
    // What by-reference arguments point at; a deque keeps them in place.
    std::deque<com::Variant> referenced_;
};

} // namespace vellum::fuzz
