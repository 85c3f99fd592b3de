// The extended-attribute calls where files have none to copy: on Windows
// and in the browser's file systems.

#include <cerrno>

#include "vellum/files/native_calls.h"

namespace vellum::files::native {

int list_attributes(int, std::string& names)
{
    names.clear();
    return 0;
}

int get_attribute(int, const std::string&, std::string&)
{
    errno = EOPNOTSUPP;
    return -1;
}

int set_attribute(int, const std::string&, const std::string&)
{
    errno = EOPNOTSUPP;
    return -1;
}

} // namespace vellum::files::native
