#pragma once

#include <exception>

#include <emscripten/val.h>

namespace vellum::web {

// A JavaScript exception on its way through C++: thrown where a host's
// member threw it, so that the frames it leaves run their destructors, and
// handed back to JavaScript unchanged at the boundary.
class HostError : public std::exception {
public:
    explicit HostError(emscripten::val value) : value_(std::move(value)) {}

    const emscripten::val& value() const noexcept { return value_; }
    const char* what() const noexcept override { return "JavaScript exception"; }

private:
    emscripten::val value_;
};

} // namespace vellum::web
