#pragma once

// The command line of the programs that write a committed file from the
// member tables (vellum_idl, vellum_dts):
//
//   PROGRAM FILE             writes text to FILE
//   PROGRAM --compare FILE   exits 0 when FILE holds text byte for byte;
//                            otherwise names the first line that differs,
//                            says which target writes it again, and exits 1

#include <functional>
#include <string>
#include <string_view>

namespace vellum::server {

// Runs that command line with the text that make gives; exit status 2 for
// a wrong command line, a file that cannot be read or written, or a text
// that cannot be made.
int generated_file_main(int argc, char** argv, std::string_view program, std::string_view update_target,
    const std::function<std::string()>& make);

} // namespace vellum::server
