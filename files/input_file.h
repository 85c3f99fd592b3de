#pragma once

#include <string>

#include "vellum/files/file_calls.h"
#include "vellum/files/file_result.h"

namespace vellum::files {

// A regular file open for reading, under a shared lock (file_lock.h);
// closed when the object goes, whatever happens.
class InputFile {
public:
    explicit InputFile(const FileCalls& calls = system_file_calls()) : calls_(calls) {}
    ~InputFile();

    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens path; a folder, device, pipe or socket is refused. Fails at the
    // opening step.
    FileResult open(const std::string& path);
    // The bytes that the file held when it was opened, as many as its size
    // then; fails at the reading step when a read fails, when the file has
    // become shorter since (Refusal::cut_short), or for want of memory
    // (ENOMEM).
    FileResult read_all(std::string& bytes);

private:
    const FileCalls& calls_;
    int descriptor_ = -1;
    long long size_ = 0;
};

} // namespace vellum::files
