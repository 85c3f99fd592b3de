// DataLoad takes records off a file's own bytes; the shapes' Serialization
// takes UTF-16 text. Both follow the same tokenizer and property-list
// reader, so every file must load the same way through either: the same
// records and the same log.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/two_loads.h"
#include "vellum/conversions/text.h"

namespace vellum::testing {
namespace {

namespace fs = std::filesystem;

// Field by field, so that a difference shows as text.
void expect_same(const LoadOutcome& bytes, const LoadOutcome& text)
{
    EXPECT_EQ(bytes.failed, text.failed);
    EXPECT_EQ(bytes.records, text.records);
    EXPECT_EQ(utf8_from_utf16(bytes.log), utf8_from_utf16(text.log));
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
        const LoadOutcome bytes = loaded_through_bytes(file.string());
        const LoadOutcome text = loaded_through_text(contents_of(file));
        expect_same(bytes, text);
        loaded_shapes += static_cast<int>(bytes.records.size());
        failed_loads += bytes.failed;
        logging_loads += !bytes.log.empty();
    }
    // The corpora reach every path: shapes, messages and failed loads.
    EXPECT_GT(loaded_shapes, 100);
    EXPECT_GT(logging_loads, 10);
    EXPECT_GT(failed_loads, 0);
}

// A load reads a record's properties as it looks for the record's end, and
// falls back on the tokenizer where a property is not the usual one: each
// way out of that path, and what follows it, loads as the text does.
TEST(ByteAndTextLoadsTest, RecordsOffTheUsualPathLoadTheSameThroughBytesAndThroughText)
{
    const ScratchFolder folder{"byte_and_text"};
    const std::string files[] = {
        "Circle(X0(1) Y0(2)", // no closing ")" after its properties
        "Circle(X0(1) Bogus(3) Y0(2)", // an unknown key, then no ")"
        "Circle(X0(1e99) Y0(2)", // a failed conversion, then no ")"
        "Circle(X0(1e99) Y0(2))Line(X1(3))", // a failed conversion in a closed record
        "Circle(X0(1) Bogus(3) Y0(2))Line(X1(3))", // an unknown key in a closed record
        "Circle(X0(1) junk)Line(X1(3))", // words without a value before the ")"
        "Circle(X0(1) a)b(2))", // a key that runs past the record's end
        "Circle(X0(1) Y0(2)Line(X1(3)))", // a record inside a record
        "Circle(X0((1)))Line(X1(()3))", // values in parentheses
        "Circle(X0(1)(2))", // a value without a key
        "Circle(X0(1)Y0(2))", // no space between properties
        "  Circle ( X0 ( 1 )  Radius(7) ) Ellipse()Rectangle( )",
        "Circle(X0(1)) )Line()", // a stray ")" after a record
        "Circle(X0(1))\r\nLine(X1(\r\n3))Circ\r\nle(Y0(4))",
        "Circle(Radius(5) X0(1) Radius(6))", // keys out of order and twice
        "Square(X0(1))Circle(X0(2))", // an unknown kind
        "Circle(X0(1)) Circle(", // a last record cut short
        "Circle(X0(1) Y0(12", // a value that runs to the end
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        folder.write("record.vlp", text);
        expect_same(loaded_through_bytes(folder.path_of("record.vlp").string()), loaded_through_text(text));
    }
}

} // namespace
} // namespace vellum::testing
