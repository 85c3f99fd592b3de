/*
 * Carries out the saves' reads, writes, closes and attribute copies through the FileCalls table,
 * so a failure comes back as a result instead of an exception of its own. Reads and writes loop,
 * because one call may move fewer bytes than asked and a signal may interrupt it.
 */
#include "vellum/files/file_writes.h"

#include <cerrno>
#include <random>
#include <utility>

namespace vellum::files {

std::string temporary_name(const std::string& folder)
{
    // One generator for each thread, so that concurrent saves need no lock.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = folder + ".vellum-";
    for (int i = 0; i < 12; ++i) {
        name += digits[generator() % 36];
    }
    return name + ".tmp";
}

FileResult write_all(const FileCalls& calls, int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto count = calls.write_bytes(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // A write that takes nothing and reports nothing can only mean no room.
            if (count == 0) {
                // system_failure reads errno, which a count of zero leaves unset.
                errno = ENOSPC;
            }
            return system_failure(Step::writing);
        }
        bytes.remove_prefix(static_cast<size_t>(count));
    }
    return {};
}

FileResult read_from_start(const FileCalls& calls, int descriptor, std::string& bytes)
{
    if (calls.rewind_file(descriptor) != 0) {
        return system_failure(Step::writing);
    }
    bytes.clear();
    constexpr size_t chunk = 1 << 16;
    for (;;) {
        const size_t size = bytes.size();
        bytes.resize(size + chunk);
        const auto count = calls.read_bytes(descriptor, bytes.data() + size, chunk);
        if (count < 0 && errno == EINTR) {
            // Drops the unfilled chunk; otherwise the next read would land after 65536 zero bytes.
            bytes.resize(size);
            continue;
        }
        if (count < 0) {
            return system_failure(Step::writing);
        }
        // Keeps only what came: 100 bytes read after 65536 leave 65636. A short count does not end
        // the loop, only zero does.
        bytes.resize(size + static_cast<size_t>(count));
        if (count == 0) {
            return {};
        }
    }
}

FileResult close_file(const FileCalls& calls, int& descriptor)
{
    // Forgotten before the result is known, since closing the same number again could hit a file
    // opened meanwhile.
    if (calls.close_file(std::exchange(descriptor, -1)) != 0) {
        return system_failure(Step::writing);
    }
    return {};
}

FileResult copy_attributes(const FileCalls& calls, int from, int to)
{
    std::string names;
    if (calls.list_attributes(from, names) != 0) {
        return system_failure(Step::writing);
    }
    std::string value;
    for (size_t start = 0; start < names.size();) {
        const size_t end = names.find('\0', start);
        const std::string name = names.substr(start, end - start);
        if (calls.get_attribute(from, name, value) != 0 || calls.set_attribute(to, name, value) != 0) {
            return system_failure(Step::writing);
        }
        // For "user.a" and "user.b", each with its NUL, start goes 0, 7, 14 and stops at the size.
        // A last name without a NUL is still taken whole.
        start = end == std::string::npos ? names.size() : end + 1;
    }
    return {};
}

} // namespace vellum::files
