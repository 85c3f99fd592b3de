/*
 * Turns a failed file result into a thrown Error and lets a successful one pass. The error's
 * category decides the way: a refusal gets its number from refusal_number and keeps its own
 * message, any other value goes to errors::file_error as a system code.
 */
#include "vellum/document/file_failure.h"

#include "vellum/conversions/text.h"
#include "vellum/tokens/error_codes.h"
#include "vellum/tokens/error_log.h"

namespace vellum {

namespace {

int32_t refusal_number(files::Refusal refusal)
{
    switch (refusal) {
    case files::Refusal::name_with_nul:
        return errors::bad_file_name;
    case files::Refusal::cut_short:
        return errors::device_io;
    default:
        return errors::path_file_access;
    }
}

} // namespace

void throw_if_failed(const files::FileResult& result)
{
    if (!result.failed()) {
        return;
    }
    // Logged before either throw below, since nothing after them would run.
    if (!result.old_text_copy.empty()) {
        AddError(u"The old text is kept in '" + utf16_from_utf8(result.old_text_copy) + u"'");
    }
    if (result.error.category() == files::refusal_category()) {
        throw Error(refusal_number(static_cast<files::Refusal>(result.error.value())),
            utf16_from_utf8(result.error.message()));
    }
    throw errors::file_error(result.error.value());
}

} // namespace vellum
