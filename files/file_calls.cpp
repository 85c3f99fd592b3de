/*
 * Fills the call table with the platform's native functions.
 */
#include "vellum/files/file_calls.h"

#include "vellum/files/native_calls.h"

namespace vellum::files {

const FileCalls& system_file_calls()
{
    using namespace native;
    // Entries match the members of FileCalls by position alone: swapping two of one type, such as
    // sync_file and close_file, would still compile.
    static constexpr FileCalls calls{file_status, link_status, descriptor_status, read_link, open_for_reading,
        open_for_writing, create_file, create_unnamed, link_unnamed, lock_file, read_bytes, write_bytes, rewind_file,
        set_file_owner, set_file_mode, set_file_size, list_attributes, get_attribute, set_attribute, sync_file,
        sync_folder, replace_file, remove_file, close_file, effective_user};
    return calls;
}

} // namespace vellum::files
