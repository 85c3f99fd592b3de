// vellum_idl: VellumServer.idl as the member tables describe the library.
//
//   vellum_idl FILE             writes it to FILE
//   vellum_idl --compare FILE   exits 0 when FILE holds it byte for byte;
//                               otherwise names the first line that differs
//                               and exits 1

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "server/idl_text.h"

namespace {

int write(const char* path, const std::string& idl)
{
    std::ofstream file(path, std::ios::binary);
    file << idl;
    file.close();
    if (!file) {
        std::cerr << "vellum_idl: cannot write " << path << "\n";
        return 2;
    }
    return 0;
}

int compare(const char* path, const std::string& idl)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "vellum_idl: cannot read " << path << "\n";
        return 2;
    }
    const std::string committed{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (committed == idl) {
        return 0;
    }
    // Both texts are the same up to the first difference, so its line starts
    // at the same place in each.
    const size_t offset = static_cast<size_t>(
        std::mismatch(committed.begin(), committed.end(), idl.begin(), idl.end()).first - committed.begin());
    const size_t newline = offset == 0 ? std::string::npos : committed.rfind('\n', offset - 1);
    const size_t start = newline == std::string::npos ? 0 : newline + 1;
    const auto line_at = [start](const std::string& text) {
        return start >= text.size() ? std::string("(end of file)") : text.substr(start, text.find('\n', start) - start);
    };
    const auto line = std::count(committed.begin(), committed.begin() + static_cast<std::ptrdiff_t>(offset), '\n') + 1;
    std::cerr << path << ":" << line << ": differs from what the member tables describe\n"
              << "  committed: " << line_at(committed) << "\n"
              << "  tables:    " << line_at(idl) << "\n"
              << "Build the target update_idl to write it again from the tables.\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view usage = "usage: vellum_idl FILE | vellum_idl --compare FILE\n";
    try {
        if (argc == 2) {
            return write(argv[1], vellum::server::idl_text());
        }
        if (argc == 3 && std::string_view(argv[1]) == "--compare") {
            return compare(argv[2], vellum::server::idl_text());
        }
        std::cerr << usage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "vellum_idl: " << error.what() << "\n";
        return 2;
    }
}
