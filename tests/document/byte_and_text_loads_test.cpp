// DataLoad takes records off a file's own bytes; the shapes' Serialization
// takes UTF-16 text. Both go through the same tokenizer and property-list
// reader, so every file of the fuzz corpora and the examples must load
// the same way through either: the same records and the same log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "conversions/text.h"
#include "document/picture.h"
#include "tokens/error.h"
#include "tokens/error_log.h"
#include "tokens/tokenizer.h"

namespace vellum::testing {
namespace {

namespace fs = std::filesystem;

// What a load gave: the records of its shapes and what it logged (for a
// failed load, the description of the log it raised).
struct Outcome {
    bool failed = false;
    std::vector<std::u16string> records;
    std::u16string log;

    bool operator==(const Outcome&) const = default;
};

std::string bytes_of(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Outcome loaded_through_bytes(const fs::path& path)
{
    taken_error_log();
    Outcome outcome;
    vl_Picture picture;
    try {
        picture.DataLoad(utf16_from_utf8(path.string()), u"");
    } catch (const Error& error) {
        outcome.failed = true;
        outcome.log = error.description();
        return outcome;
    }
    for (const auto& shape : picture.shapes()) {
        outcome.records.push_back(shape->Serialization());
    }
    outcome.log = taken_error_log();
    return outcome;
}

std::shared_ptr<vl_Shape> new_shape(std::u16string_view kind)
{
    if (kind == u"Circle") {
        return std::make_shared<vl_Circle>();
    }
    if (kind == u"Line") {
        return std::make_shared<vl_Line>();
    }
    if (kind == u"Rectangle") {
        return std::make_shared<vl_Rectangle>();
    }
    if (kind == u"Ellipse") {
        return std::make_shared<vl_Ellipse>();
    }
    return nullptr;
}

// The same file as UTF-16 text, one code unit a byte, taken apart by hand
// as the load's steps say, each property list written into the shape's
// UTF-16 Serialization.
Outcome loaded_through_text(const fs::path& path)
{
    taken_error_log();
    std::u16string text;
    for (const char16_t c : text_from_latin1(bytes_of(path))) {
        if (c != u'\r' && c != u'\n') {
            text += c;
        }
    }
    Outcome outcome;
    std::u16string_view rest = text;
    try {
        while (!rest.empty()) {
            std::u16string_view kind;
            std::u16string_view properties;
            NextToken(rest, kind, properties);
            const std::shared_ptr<vl_Shape> shape = new_shape(kind);
            if (!shape) {
                AddError(u"Unknown object type '" + std::u16string(kind) + u"'");
                continue;
            }
            shape->Serialization(properties);
            outcome.records.push_back(shape->Serialization());
        }
    } catch (const Error& error) {
        AddError(u"Error processing text\r\n" + error.description());
        outcome.failed = true;
        outcome.records.clear();
    }
    outcome.log = taken_error_log();
    return outcome;
}

std::vector<fs::path> corpus_files()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(FUZZ_SEEDS_FOLDER)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    for (const auto& entry : fs::directory_iterator(EXAMPLES_FOLDER)) {
        if (entry.path().extension() == ".vlp") {
            files.push_back(entry.path());
        }
    }
    return files;
}

TEST(ByteAndTextLoadsTest, EveryCorpusFileLoadsTheSameThroughBytesAndThroughText)
{
    const std::vector<fs::path> files = corpus_files();
    ASSERT_GT(files.size(), 100u) << "the corpora were not found";
    int loaded_shapes = 0;
    int failed_loads = 0;
    int logging_loads = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const Outcome bytes = loaded_through_bytes(file);
        const Outcome text = loaded_through_text(file);
        EXPECT_EQ(bytes.failed, text.failed);
        EXPECT_EQ(bytes.records, text.records);
        EXPECT_EQ(utf8_from_utf16(bytes.log), utf8_from_utf16(text.log));
        loaded_shapes += static_cast<int>(bytes.records.size());
        failed_loads += bytes.failed;
        logging_loads += !bytes.log.empty();
    }
    // The corpora reach every path: shapes, messages and failed loads.
    EXPECT_GT(loaded_shapes, 100);
    EXPECT_GT(logging_loads, 10);
    EXPECT_GT(failed_loads, 0);
}

} // namespace
} // namespace vellum::testing
