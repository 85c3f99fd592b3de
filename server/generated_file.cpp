/*
 * Backs the small programs that keep a committed file in step with the member tables.
 * generated_file_main picks the mode, has the text made in full and hands it to write or compare,
 * whose return value becomes the exit status.
 */
#include "vellum/server/generated_file.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>

namespace vellum::server {

namespace {

int write(std::string_view program, const char* path, const std::string& text)
{
    // Binary mode keeps line ends as they are on Windows, which the comparison byte for byte
    // depends on.
    std::ofstream file(path, std::ios::binary);
    file << text;
    // Closing before the check lets a failure to flush the last bytes show up in the stream's
    // state.
    file.close();
    if (!file) {
        std::cerr << program << ": cannot write " << path << "\n";
        return 2;
    }
    return 0;
}

int compare(std::string_view program, std::string_view update_target, const char* path, const std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << program << ": cannot read " << path << "\n";
        return 2;
    }
    const std::string committed{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (committed == text) {
        return 0;
    }
    // Both texts are the same up to the first difference, so its line starts
    // at the same place in each.
    const size_t offset = static_cast<size_t>(
        std::mismatch(committed.begin(), committed.end(), text.begin(), text.end()).first - committed.begin());
    // Searching from offset - 1 skips a newline that is itself the difference, and the test for 0
    // keeps the subtraction from wrapping. With "ab\ncd" and "ab\ncx" the offset is 4, the newline
    // is at 2, start is 3 and the line reported is 2.
    const size_t newline = offset == 0 ? std::string::npos : committed.rfind('\n', offset - 1);
    const size_t start = newline == std::string::npos ? 0 : newline + 1;
    // A text that ends before this line has none to show. Without a further newline, substr stops
    // at the end of the text.
    const auto line_at = [start](const std::string& whole) {
        return start >= whole.size() ? std::string("(end of file)")
                                     : whole.substr(start, whole.find('\n', start) - start);
    };
    const auto line = std::count(committed.begin(), committed.begin() + static_cast<std::ptrdiff_t>(offset), '\n') + 1;
    std::cerr << path << ":" << line << ": differs from what the member tables describe\n"
              << "  committed: " << line_at(committed) << "\n"
              << "  tables:    " << line_at(text) << "\n"
              << "Build the target " << update_target << " to write it again from the tables.\n";
    return 1;
}

} // namespace

int generated_file_main(int argc, char** argv, std::string_view program, std::string_view update_target,
    const std::function<std::string()>& make)
{
    try {
        // The text is made before write opens the file, so when make throws, the old file is still
        // whole.
        if (argc == 2) {
            return write(program, argv[1], make());
        }
        if (argc == 3 && std::string_view(argv[1]) == "--compare") {
            return compare(program, update_target, argv[2], make());
        }
        std::cerr << "usage: " << program << " FILE | " << program << " --compare FILE\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << "\n";
        return 2;
    }
}

} // namespace vellum::server
