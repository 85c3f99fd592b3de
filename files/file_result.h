#pragma once

// What a file operation of this folder gives back: nothing when it worked,
// else the system's error code (errno's, in std::generic_category()) or
// one of the refusals below, and the step at which it failed. The layers
// above turn it into their own errors.

#include <string>
#include <system_error>

namespace vellum::files {

// The refusals of this folder, in refusal_category().
enum class Refusal {
    // A device, pipe, socket or folder's own file: only plain files are read and written.
    not_regular = 1,
    // A name that holds a NUL character, which no file's name can.
    name_with_nul,
    // The file came to an end before the size it had when it was opened.
    cut_short,
    // A link in a shared folder (one that everyone may write, in which only
    // owners may remove names) made by someone who is neither the folder's
    // owner nor the saving user, which might lead a save anywhere.
    untrusted_link,
    // A file in a shared folder that belongs to someone who is neither the
    // folder's owner nor the saving user.
    others_file_in_shared_folder,
    // Another program held the file's lock for longer than a save waits.
    locked,
};

const std::error_category& refusal_category();
std::error_code make_error_code(Refusal refusal);

enum class Step {
    // Until the file is open, and for a save, checked; nothing is written yet.
    opening,
    // Reading the text of a file that is open.
    reading,
    // Writing the text and putting it in place.
    writing,
};

struct FileResult {
    std::error_code error;
    Step step = Step::opening;
    // Where a failed write in place could not put the old text back: the
    // copy beside the file that holds it. Empty otherwise.
    std::string old_text_copy;

    bool failed() const { return static_cast<bool>(error); }
};

// The result of a call that set errno, at step.
FileResult system_failure(Step step);
FileResult refused(Refusal refusal, Step step = Step::opening);

} // namespace vellum::files

template <>
struct std::is_error_code_enum<vellum::files::Refusal> : std::true_type {
};
