#pragma once

// The system's own file calls, as FileCalls lists them, defined for POSIX
// systems (file_calls_posix.cpp) and for Windows (file_calls_windows.cpp),
// the extended attributes' where there are none in no_attributes.cpp;
// system_file_calls() puts them in its table.

#include <cstddef>
#include <string>

#include "vellum/files/file_calls.h"

namespace vellum::files::native {

int file_status(const std::string& path, FileStatus& status);
int link_status(const std::string& path, FileStatus& status);
int descriptor_status(int descriptor, FileStatus& status);
int read_link(const std::string& path, std::string& text);
int open_for_reading(const std::string& path);
int open_for_writing(const std::string& path);
int create_file(const std::string& path, unsigned mode);
int create_unnamed(const std::string& folder, unsigned mode);
int link_unnamed(int descriptor, const std::string& path);
int lock_file(int descriptor, bool exclusive);
long long read_bytes(int descriptor, char* bytes, std::size_t size);
long long write_bytes(int descriptor, const char* bytes, std::size_t size);
int rewind_file(int descriptor);
int set_file_owner(int descriptor, unsigned owner, unsigned group);
int set_file_mode(int descriptor, unsigned mode);
int set_file_size(int descriptor, long long size);
int list_attributes(int descriptor, std::string& names);
int get_attribute(int descriptor, const std::string& name, std::string& value);
int set_attribute(int descriptor, const std::string& name, const std::string& value);
int sync_file(int descriptor);
int sync_folder(const std::string& folder);
int replace_file(const std::string& from, const std::string& to);
int remove_file(const std::string& path);
int close_file(int descriptor);
unsigned effective_user();

} // namespace vellum::files::native
