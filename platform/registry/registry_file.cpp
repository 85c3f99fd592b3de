/*
 * Turns a tree of registry keys into text and back, and reads and replaces the file that holds it.
 * Reading runs from read_registry to parse_registry, which goes line by line and hands bracketed
 * lines to path_of and the others to parse_value. Writing runs from write_registry through
 * format_registry to append_tree, which walks the tree. The file holds UTF-8 and the tree UTF-16,
 * so names and data are converted on the way in and out.
 */
#include "vellum/platform/registry/registry_file.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "vellum/conversions/text.h"
#include "vellum/files/input_file.h"
#include "vellum/files/replacing_file.h"
#include "vellum/platform_api/result_codes.h"

namespace vellum::platform {

namespace {

constexpr std::string_view header = "VELLUM-REGISTRY 1";

// Works on the UTF-8 bytes: those of characters beyond ASCII are all 0x80 or more, so none is
// mistaken for a quote, a backslash or a control character.
void append_quoted(std::string& out, std::u16string_view text)
{
    constexpr char digits[] = "0123456789ABCDEF";
    out += '"';
    for (const char c : utf8_from_utf16(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            // A newline, byte 10, becomes \x0A (10 >> 4 is 0, 10 & 0xF is 10, digit A). Data thus
            // never breaks a line, which parse_registry relies on when it splits at newlines.
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// The path goes out unescaped, which works because is_valid_key_path refuses names with control
// characters.
void append_key(std::string& out, std::string_view path, const RegistryKey& key)
{
    out += '[';
    out += path;
    out += "]\n";
    for (const auto& [name, data] : key.values()) {
        if (name.empty()) {
            out += '@';
        } else {
            append_quoted(out, name);
        }
        out += '=';
        append_quoted(out, data);
        out += '\n';
    }
}

// Depth first, without recursion. A key with subkeys and no values is left
// out, as the lines of its subkeys make it again: so every line written
// stands for a line read (or a key made through the registry functions),
// and the file never grows by more than it holds, however deep its keys.
void append_tree(std::string& out, const RegistryKey& top)
{
    // The children still to visit of one key, and the length of that key's own path.
    struct Level {
        RegistryKey::Children::const_iterator next;
        RegistryKey::Children::const_iterator end;
        size_t path_length;
    };
    std::string path;
    std::vector<Level> levels{{top.children().begin(), top.children().end(), 0}};
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.end) {
            levels.pop_back();
            continue;
        }
        // Steps on before the push_back below, which may move the levels and leave this reference
        // dangling.
        const auto& [name, key] = *level.next++;
        // Cuts off what the previous sibling's subtree added: after A\B\C, the level of A has
        // length 1, so its next child D gives A\D.
        path.resize(level.path_length);
        if (!path.empty()) {
            path += '\\';
        }
        path += utf8_from_utf16(name);
        if (!key->values().empty() || key->children().empty()) {
            append_key(out, path, *key);
        }
        levels.push_back({key->children().begin(), key->children().end(), path.size()});
    }
}

// Takes upper case only, as append_quoted writes it; -1 marks any other character.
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
    std::string bytes;
    size_t i = 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\') {
            bytes += line[i];
        } else if (i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '"')) {
            bytes += line[++i];
        } else if (i + 3 < line.size() && line[i + 1] == 'x' && hex_value(line[i + 2]) >= 0 &&
                   hex_value(line[i + 3]) >= 0) {
            // For \x41 this adds 4 * 16 + 1 = 65; i moves to the last digit and the loop steps
            // past it.
            bytes += static_cast<char>(hex_value(line[i + 2]) * 16 + hex_value(line[i + 3]));
            i += 3;
        } else {
            return false;
        }
    }
    // The closing quote never came. As on every refusal here, line is left as it was.
    if (i == line.size()) {
        return false;
    }
    line.remove_prefix(i + 1);
    // Converted only once complete, as an escape stands for a byte and not for a whole character.
    text = utf16_from_utf8(bytes);
    return true;
}

// Keeps empty names, so that a doubled, leading or trailing backslash yields one and
// is_valid_key_path refuses the path. For A\B the start goes 0, 2, 4, and 4 is past the size of 3,
// which ends the loop.
RegistryPath path_of(std::string_view text)
{
    RegistryPath path;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\\', start), text.size());
        path.push_back(utf16_from_utf8(text.substr(start, end - start)));
        start = end + 1;
    }
    return path;
}

// Sets the value only once the whole line has proved well formed. When a name comes twice under a
// key, the later line wins.
bool parse_value(std::string_view line, RegistryKey& key)
{
    std::u16string name;
    if (!line.empty() && line.front() == '@') {
        line.remove_prefix(1);
    } else if (!take_quoted(line, name) || name.size() > max_value_name_length) {
        return false;
    }
    std::u16string data;
    if (line.empty() || line.front() != '=') {
        return false;
    }
    line.remove_prefix(1);
    if (!take_quoted(line, data) || !line.empty()) {
        return false;
    }
    key.set_value(name, std::move(data));
    return true;
}

} // namespace

// The first variable that serves decides. A relative XDG_DATA_HOME is passed over for HOME.
// Without a path, with_registry reads an empty user registry and refuses changes.
std::optional<std::string> registry_file_path()
{
    // secure_getenv: a program running with more rights than its user's
    // (set-user-ID, capabilities) takes no registry its user named.
    if (const char* file = ::secure_getenv("VELLUM_REGISTRY_FILE"); file != nullptr && *file != '\0') {
        return file;
    }
    if (const char* data = ::secure_getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::string(data) + "/vellum/registry.txt";
    }
    if (const char* home = ::secure_getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/vellum/registry.txt";
    }
    return std::nullopt;
}

// An empty text is an empty registry, without even a header. On failure top may already hold the
// keys read so far, so the caller must not use it.
LSTATUS parse_registry(std::string_view text, RegistryKey& top)
{
    RegistryKey* key = nullptr;
    bool first = true;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Each line, the last included, ends in a newline; a text cut off in the middle of a line
        // is refused here.
        if (end == std::string_view::npos) {
            return ERROR_REGISTRY_CORRUPT;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != header) {
                return ERROR_REGISTRY_CORRUPT;
            }
            first = false;
        } else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // Bounded before the key is made, so that no tree deeper than the registry allows is ever built.
            if (line.size() - 2 > 3 * max_key_path_length) {
                // A UTF-16 unit takes at most three bytes in UTF-8 (a surrogate pair takes four
                // for its two), so a longer text cannot be a path within the limit.
                return ERROR_REGISTRY_CORRUPT;
            }
            const RegistryPath path = path_of(line.substr(1, line.size() - 2));
            if (!is_valid_key_path(path)) {
                return ERROR_REGISTRY_CORRUPT;
            }
            bool created = false;
            // Stays valid while later lines add keys, since each key is a heap object of its own.
            // A key named by two lines gathers the values of both.
            key = &top.create(path, created);
        } else if (key == nullptr || !parse_value(line, *key)) {
            return ERROR_REGISTRY_CORRUPT;
        }
    }
    return ERROR_SUCCESS;
}

std::string format_registry(const RegistryKey& top)
{
    std::string text(header);
    text += '\n';
    append_tree(text, top);
    return text;
}

LSTATUS read_registry(const std::string& path, RegistryKey& top)
{
    files::InputFile file;
    files::FileResult result = file.open(path);
    // Asked before the general failure test, which would otherwise report a registry not yet
    // written as an I/O error.
    if (result.error == std::errc::no_such_file_or_directory) {
        return ERROR_SUCCESS;
    }
    std::string text;
    if (!result.failed()) {
        result = file.read_all(text);
    }
    return result.failed() ? ERROR_REGISTRY_IO_FAILED : parse_registry(text, top);
}

LSTATUS write_registry(const std::string& path, const RegistryKey& top, mode_t mode)
{
    files::ReplacingFile file;
    if (file.open(path, mode).failed()) {
        return ERROR_REGISTRY_IO_FAILED;
    }
    file.write_bytes(format_registry(top));
    return file.commit().failed() ? ERROR_REGISTRY_IO_FAILED : ERROR_SUCCESS;
}

} // namespace vellum::platform
