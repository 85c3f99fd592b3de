#include "vellum/cli/picture_loading.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "vellum/cli/usage_error.h"
#include "vellum/conversions/text.h"
#include "vellum/tokens/error_log.h"

namespace vellum::cli {

void require_readable(const std::filesystem::path& file)
{
    const auto refuse = [&](int reason) {
        throw UsageError("cannot read '" + file.string() + "': " + std::generic_category().message(reason));
    };
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        refuse(EISDIR);
    }
    // Not blocking, so that a FIFO is left to the picture's own checks
    // instead of waited on here for a writer that may never come.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        refuse(errno);
    }
    ::close(descriptor);
}

std::u16string load_picture(vl_Picture& picture, const std::filesystem::path& file)
{
    picture.DataLoad(utf16_from_utf8(file.string()), utf16_from_utf8(file.filename().string()));
    return taken_error_log();
}

} // namespace vellum::cli
