#pragma once

#include <string>
#include <string_view>

namespace vellum {

// Writes a file in place of another, all or nothing: the text goes to a new
// temporary file in the same folder, which replaces the target only when
// commit() has flushed it to the disk. Until then, and whenever anything
// fails, the target stays as it was and the temporary is removed. A link
// is followed to the file it names; a device or pipe, which cannot be
// replaced, is written directly.
class ReplacingFile {
public:
    // Creates the temporary; throws the file error when it cannot, or
    // when the target exists and may not be written.
    explicit ReplacingFile(const std::string& path);
    ~ReplacingFile();

    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Writes the bytes as they are.
    void write(std::string_view bytes);
    // Flushes, closes and renames over the target, which keeps its
    // permission bits. Throws the file error of the step that fails.
    void commit();

private:
    void flush();
    void discard() noexcept;

    std::string target_;
    std::string temporary_;
    int descriptor_ = -1;
    std::string buffer_;
};

} // namespace vellum
