#pragma once

#include <string>
#include <vector>

namespace vellum::cli {

// A class registered with an in-process server, as HKEY_CLASSES_ROOT\CLSID
// holds it; the program identifier is empty when it has none.
struct RegisteredClass {
    std::u16string clsid;
    std::u16string progid;
    std::u16string module;
};

// Every registered class that names an in-process server, in the
// registry's order. Throws UsageError with the failure's number and
// description when the registry's file cannot be read.
std::vector<RegisteredClass> registered_classes();

} // namespace vellum::cli
