/*
 * Turns the registry tree into text and back, and replaces the file on disk in one step. Writing
 * walks the tree depth first through append_key, then puts the text in a temporary file, syncs it,
 * renames it over the old one and syncs the folder; that order is what keeps a crash from leaving
 * half a registry. Reading loads the whole file and hands it to parse_registry, which goes line by
 * line and adds each value to the key named last. append_quoted and take_quoted must stay exact
 * opposites.
 */
#include "platform/registry_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "conversions/text.h"
#include "platform/result_codes.h"

namespace vellum::platform {

namespace {

constexpr std::string_view header = "VELLUM-REGISTRY 1";

// Quotes and backslashes get a backslash, and bytes below 0x20 become \xHH, so a newline is
// written as \x0A. The parser splits the text at newlines before it looks at quotes, so a raw one
// inside a value would break the line in two.
void append_quoted(std::string& out, std::u16string_view text)
{
    constexpr char digits[] = "0123456789ABCDEF";
    out += '"';
    for (const char c : utf8_from_utf16(text)) {
        // char may be signed; without the cast the bytes of non-ASCII UTF-8 text would be negative
        // and taken for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// path is one buffer shared by the whole recursion: each child appends its name and the resize
// after it restores the parent's path. It must therefore come back from every call unchanged.
void append_key(std::string& out, std::string& path, const RegistryKey& key)
{
    out += '[';
    out += path;
    out += "]\n";
    for (const auto& [name, data] : key.values()) {
        // The default value has an empty name, which parse_value restores from the @.
        if (name.empty()) {
            out += '@';
        } else {
            append_quoted(out, name);
        }
        out += '=';
        append_quoted(out, data);
        out += '\n';
    }
    for (const auto& [name, child] : key.children()) {
        const size_t length = path.size();
        path += '\\' + utf8_from_utf16(name);
        append_key(out, path, *child);
        path.resize(length);
    }
}

// Accepts only the uppercase digits that append_quoted writes; -1 marks anything else.
int hex_value(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Takes a quoted text off the front of line; false when it is not one.
bool take_quoted(std::string_view& line, std::u16string& text)
{
    if (line.empty() || line.front() != '"') {
        return false;
    }
    // Bytes are gathered first and converted together at the end, because one character may span
    // several UTF-8 bytes.
    std::string bytes;
    size_t i = 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\') {
            bytes += line[i];
        } else if (i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '"')) {
            bytes += line[++i];
        } else if (i + 3 < line.size() && line[i + 1] == 'x' && hex_value(line[i + 2]) >= 0 && hex_value(line[i + 3]) >= 0) {
            bytes += static_cast<char>(hex_value(line[i + 2]) * 16 + hex_value(line[i + 3]));
            i += 3;
        } else {
            // A backslash that starts no known escape makes the text invalid instead of being kept
            // as it is.
            return false;
        }
    }
    // The loop ran out of line without meeting the closing quote.
    if (i == line.size()) {
        return false;
    }
    line.remove_prefix(i + 1);
    text = utf16_from_utf8(bytes);
    return true;
}

RegistryPath path_of(std::string_view text)
{
    RegistryPath path;
    size_t start = 0;
    // The test allows start to equal the size, so that a name after the last backslash counts even
    // when empty. For "A\B" the names start at 0 and 2; start then becomes 4, past the size of 3,
    // and the loop ends.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\\', start), text.size());
        path.push_back(utf16_from_utf8(text.substr(start, end - start)));
        start = end + 1;
    }
    return path;
}

bool parse_value(std::string_view line, RegistryKey& key)
{
    std::u16string name;
    if (!line.empty() && line.front() == '@') {
        line.remove_prefix(1);
    } else if (!take_quoted(line, name)) {
        return false;
    }
    std::u16string data;
    if (line.empty() || line.front() != '=') {
        return false;
    }
    line.remove_prefix(1);
    // Anything left after the closing quote makes the line invalid.
    if (!take_quoted(line, data) || !line.empty()) {
        return false;
    }
    key.set_value(name, std::move(data));
    return true;
}

bool parse_registry(std::string_view text, RegistryKey& top)
{
    RegistryKey* key = nullptr;
    bool first = true;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Each line must end in a newline, the last one included, so a file cut off inside a line
        // is refused.
        if (end == std::string_view::npos) {
            return false;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != header) {
                return false;
            }
            first = false;
        } else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            bool created = false;
            // A key that already exists is returned rather than replaced, so a second line for it
            // adds to its values. Whether it was created does not matter here.
            key = &top.create(path_of(line.substr(1, line.size() - 2)), created);
        } else if (key == nullptr || !parse_value(line, *key)) {
            // A value line before the first key line has no key to go to and is refused.
            return false;
        }
    }
    return true;
}

bool write_all(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take fewer bytes than offered; those taken are dropped from the front and the
        // rest offered again.
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself durable.
bool sync_folder(const std::filesystem::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

} // namespace

std::optional<std::string> registry_file_path()
{
    // An empty variable counts as unset. This one is used as given, so a relative path depends on
    // the current folder.
    if (const char* file = std::getenv("VELLUM_REGISTRY_FILE"); file != nullptr && *file != '\0') {
        return file;
    }
    // Only an absolute XDG_DATA_HOME is used; a relative one falls through to HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::string(data) + "/vellum/registry.txt";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/vellum/registry.txt";
    }
    return std::nullopt;
}

LSTATUS read_registry(const std::string& path, RegistryKey& top)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno == ENOENT ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
    }
    std::string text;
    char buffer[8192];
    ssize_t got = 0;
    while ((got = ::read(descriptor, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ::close(descriptor);
            return ERROR_REGISTRY_IO_FAILED;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(descriptor);
    // Parsing fills top as it goes, so after ERROR_REGISTRY_CORRUPT it may hold the keys that came
    // before the bad line.
    return parse_registry(text, top) ? ERROR_SUCCESS : ERROR_REGISTRY_CORRUPT;
}

LSTATUS write_registry(const std::string& path, const RegistryKey& top)
{
    std::string text(header);
    text += '\n';
    // top itself has no name and no line; its children are the roots, whose names begin every
    // path.
    for (const auto& [name, root] : top.children()) {
        std::string root_path = utf8_from_utf16(name);
        append_key(text, root_path, *root);
    }

    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!folder.empty()) {
        // An error here needs no report of its own: without the folder mkstemp fails below.
        std::filesystem::create_directories(folder, ignored);
    }
    // The temporary file lies beside the target because rename replaces a file atomically only
    // within one file system. mkstemp fills in the X's in place and makes the file readable and
    // writable by its owner alone.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        return ERROR_REGISTRY_IO_FAILED;
    }
    // The content must reach the disk before the rename, or a crash could leave the registry's
    // name on an incomplete file.
    const bool written = write_all(descriptor, text) && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return ERROR_REGISTRY_IO_FAILED;
    }
    return sync_folder(folder.empty() ? "." : folder) ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

} // namespace vellum::platform
