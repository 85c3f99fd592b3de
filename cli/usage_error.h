#pragma once

#include <stdexcept>

namespace vellum::cli {

// A bad command line or a file the command cannot read or write. The
// command line reports it as "vellum: " + what() on one line and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vellum::cli
