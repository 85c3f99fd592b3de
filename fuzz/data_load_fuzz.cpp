// DataLoad of any bytes: it either loads or raises the error log from
// "vl_Picture.DataLoad", as the same text taken apart through the UTF-16
// tokenizer and Serialization would; what it loads saves and loads again
// to the same records.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tests/support/picture_records.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/two_loads.h"
#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"
#include "vellum/tokens/error.h"
#include "vellum/tokens/error_codes.h"
#include "vellum/tokens/error_log.h"

namespace {

using vellum::fuzz::check;
using vellum::testing::records_of;

// The files of the target's runs, in a scratch folder removed at exit.
struct Files {
    vellum::testing::ScratchFolder folder{"fuzz"};
    std::string input = folder.path_of("input.vlp").string();
    std::string saved = folder.path_of("saved.vlp").string();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Files files;
    std::FILE* file = std::fopen(files.input.c_str(), "wb");
    check(file != nullptr && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0, "input written");

    check(vellum::testing::loaded_through_bytes(files.input) ==
              vellum::testing::loaded_through_text({reinterpret_cast<const char*>(data), size}),
        "the bytes load as their text does");

    vellum::vl_Picture picture;
    try {
        picture.DataLoad(vellum::utf16_from_utf8(files.input), u"fuzz");
    } catch (const vellum::Error& error) {
        check(error.number() == vellum::errors::raised_log, "a failed load raises the log");
        check(error.source() == u"vl_Picture.DataLoad", "a failed load names itself");
        check(picture.shapes().empty() && picture.FileName().empty(), "a failed load changes nothing");
        return 0;
    }
    vellum::taken_error_log();
    check(picture.FileTitle() == u"fuzz", "a load stores the title");

    const std::u16string saved = vellum::utf16_from_utf8(files.saved);
    picture.DataSave(saved, u"");
    vellum::vl_Picture again;
    again.DataLoad(saved, u"");
    check(vellum::ErrorLog().empty(), "a saved picture loads without messages");
    check(records_of(again) == records_of(picture), "a saved picture loads the same records");
    return 0;
}
