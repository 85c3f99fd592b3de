// DataLoad of any bytes: it either loads or raises the error log from
// "vl_Picture.DataLoad"; what it loads saves and loads again to the same
// records.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "conversions/text.h"
#include "document/picture.h"
#include "fuzz/fuzz_check.h"
#include "tokens/error_codes.h"

namespace {

using vellum::fuzz::check;

// Files of this process in /dev/shm (the temp folder without it), made
// once and removed at exit.
struct Files {
    Files()
        : input(path_of("input"))
        , saved(path_of("saved"))
    {
    }
    static std::string path_of(const std::string& name)
    {
        namespace fs = std::filesystem;
        const fs::path folder = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return (folder / ("vellum-fuzz-" + std::to_string(::getpid()) + "-" + name + ".vlp")).string();
    }
    ~Files()
    {
        std::remove(input.c_str());
        std::remove(saved.c_str());
    }
    std::string input;
    std::string saved;
};

std::vector<std::u16string> records_of(const vellum::vl_Picture& picture)
{
    std::vector<std::u16string> records;
    for (const auto& shape : picture.shapes()) {
        records.push_back(shape->Serialization());
    }
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Files files;
    std::FILE* file = std::fopen(files.input.c_str(), "wb");
    check(file != nullptr && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0, "input written");

    vellum::vl_Picture picture;
    try {
        picture.DataLoad(vellum::utf16_from_utf8(files.input), u"fuzz");
    } catch (const vellum::Error& error) {
        check(error.number() == vellum::errors::raised_log, "a failed load raises the log");
        check(error.source() == u"vl_Picture.DataLoad", "a failed load names itself");
        check(picture.shapes().empty() && picture.FileName().empty(), "a failed load changes nothing");
        return 0;
    }
    vellum::fuzz::drain_error_log();
    check(picture.FileTitle() == u"fuzz", "a load stores the title");

    const std::u16string saved = vellum::utf16_from_utf8(files.saved);
    picture.DataSave(saved, u"");
    vellum::vl_Picture again;
    again.DataLoad(saved, u"");
    check(vellum::ErrorLog().empty(), "a saved picture loads without messages");
    check(records_of(again) == records_of(picture), "a saved picture loads the same records");
    return 0;
}
