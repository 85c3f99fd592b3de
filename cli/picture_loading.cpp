/*
 * Tests that a file can be opened, and loads one while gathering the messages from the calling
 * thread's error log.
 */
#include "cli/picture_loading.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "cli/usage_error.h"
#include "conversions/text.h"
#include "tokens/error_log.h"

namespace vellum::cli {

void require_readable(const std::filesystem::path& file)
{
    const auto refuse = [&](int reason) {
        throw UsageError("cannot read '" + file.string() + "': " + std::generic_category().message(reason));
    };
    std::error_code ignored;
    // Opening a folder for reading can succeed on Linux, so folders are refused first. An error
    // here is ignored because the open below meets the same problem and supplies the reason.
    if (std::filesystem::is_directory(file, ignored)) {
        refuse(EISDIR);
    }
    // Cleared so that a value left by an earlier call is not reported as this failure's reason.
    errno = 0;
    const std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        // The stream keeps no reason of its own; the failed open left it in errno.
        refuse(errno != 0 ? errno : EIO);
    }
}

std::u16string load_picture(vl_Picture& picture, const std::filesystem::path& file)
{
    picture.DataLoad(utf16_from_utf8(file.string()), utf16_from_utf8(file.filename().string()));
    return taken_error_log();
}

} // namespace vellum::cli
