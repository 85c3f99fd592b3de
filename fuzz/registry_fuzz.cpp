// The registry's file reader and writer on any bytes. Laws: a text that
// reads is written as a text that reads back as the same registry and is
// written again unchanged; the written text is at most three times the size
// of what was read (an invalid UTF-8 byte becomes a three-byte U+FFFD); the
// file read and written through the folder gives the same text.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "platform/registry_file.h"
#include "platform/result_codes.h"
#include "tokens/text.h"

namespace {

using vellum::fuzz::check;
using vellum::platform::RegistryKey;

const vellum::fuzz::ScratchFolder& scratch()
{
    static const vellum::fuzz::ScratchFolder folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RegistryKey first;
    const LSTATUS status = vellum::platform::parse_registry(text, first);
    check(status == ERROR_SUCCESS || status == ERROR_REGISTRY_CORRUPT, "a text reads or is corrupt");
    if (status != ERROR_SUCCESS) {
        return 0;
    }
    const std::string written = vellum::platform::format_registry(first);
    check(written.size() <= 3 * size + 32, "the written text is linear in the size of the text read");
    RegistryKey second;
    check(vellum::platform::parse_registry(written, second) == ERROR_SUCCESS, "the written text reads");
    check(vellum::platform::format_registry(second) == written, "it reads back as the same registry");

    scratch().clear();
    const std::string path = vellum::utf8_from_utf16(scratch().path(0));
    {
        std::ofstream file(path, std::ios::binary);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    RegistryKey from_file;
    check(vellum::platform::read_registry(path, from_file) == ERROR_SUCCESS, "the file reads as its text");
    check(vellum::platform::write_registry(path, from_file) == ERROR_SUCCESS, "the file is replaced");
    RegistryKey rewritten;
    check(vellum::platform::read_registry(path, rewritten) == ERROR_SUCCESS &&
              vellum::platform::format_registry(rewritten) == written,
          "the replaced file holds the written text");
    return 0;
}
