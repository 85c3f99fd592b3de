/*
 * Turns errno values and refusals into one std::error_code type, told apart by their category. A
 * refusal travels as its number, and RefusalCategory finds its text only when a message is asked
 * for.
 */
#include "vellum/files/file_result.h"

#include <cerrno>

namespace vellum::files {

namespace {

class RefusalCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "vellum-files"; }
    std::string message(int value) const override
    {
        switch (static_cast<Refusal>(value)) {
        case Refusal::not_regular:
            return "Not a regular file: only plain files are read and written";
        case Refusal::name_with_nul:
            return "Bad file name: it holds a NUL character";
        case Refusal::cut_short:
            return "The file became shorter while it was read";
        case Refusal::untrusted_link:
            return "Not followed: a link in a folder that everyone may write, made by someone other than you or the "
                   "folder's owner";
        case Refusal::others_file_in_shared_folder:
            return "Not written: a file in a folder that everyone may write, owned by someone other than you or the "
                   "folder's owner";
        case Refusal::locked:
            return "Another program keeps the file locked";
        }
        // Reached for a number that names no Refusal, since an error_code can be built from any
        // int.
        return "Unknown file refusal";
    }
};

} // namespace

const std::error_category& refusal_category()
{
    // Categories compare by address, so one object must serve every refusal; with a second one,
    // equal refusals would compare unequal.
    static const RefusalCategory category;
    return category;
}

// The language finds this by argument-dependent lookup when a Refusal is converted to
// std::error_code.
std::error_code make_error_code(Refusal refusal) { return {static_cast<int>(refusal), refusal_category()}; }

// Reads errno, so call it before anything else that may change errno, such as a close.
FileResult system_failure(Step step) { return {std::error_code(errno, std::generic_category()), step, {}}; }

FileResult refused(Refusal refusal, Step step) { return {make_error_code(refusal), step, {}}; }

} // namespace vellum::files
