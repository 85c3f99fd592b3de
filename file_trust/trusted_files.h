#pragma once

// Whose files a process trusts: those of root and of the user it runs as
// (its effective user) that nobody else may write. What any other user
// can change could make the process run that user's code or read that
// user's data, so registries and server modules are refused then, as ssh
// refuses such configuration files.

#include <sys/stat.h>

#include <optional>
#include <string>

namespace vellum {

// Why another user may change the file or folder of this status, as in
// "owned by another user (uid 1000)" or "writable by group or others";
// none when nobody else may.
std::optional<std::string> why_others_may_change(const struct stat& status);

// Why another user may replace the file at path, or change it: the file
// itself, a folder it lies in or under, or a link on the way to it (each
// resolved as the system resolves it) may be changed by them, as in
// "'/srv/build' is writable by group or others". A folder that others may
// write but whose sticky bit keeps them from replacing what they do not
// own is no reason. None when nobody else may.
std::optional<std::string> why_others_may_replace(const std::string& path);

} // namespace vellum
