// The record writer and the property-list reader over the records of a
// mixed picture, each in the same iterations as the ideal writer's and
// the ideal parser's work on the same records.

#include <benchmark/benchmark.h>

#include "bench/ideal_records.h"
#include "bench/mixed_drawing.h"
#include "bench/side_by_side.h"
#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"
#include "vellum/tokens/error_log.h"

namespace vellum::bench {
namespace {

constexpr int record_count = 4096;

// Serialization get, a new text a record as a host receives it, against
// the ideal writer appending the same record to a reused buffer.
void BM_RecordWriterVsIdeal(benchmark::State& state)
{
    const std::vector<PlainShape> shapes = mixed_shapes(record_count);
    vl_Picture picture;
    add_shapes(picture, shapes);
    std::string ideal;
    side_by_side(
        state, record_count,
        [&] {
            for (const auto& shape : picture.shapes()) {
                benchmark::DoNotOptimize(shape->Serialization());
            }
        },
        [&] {
            for (const PlainShape& shape : shapes) {
                ideal.clear();
                ideal_append_record(ideal, shape);
                benchmark::DoNotOptimize(ideal.data());
            }
        },
        "ideal");
}

// Serialization put of each record's property list against the ideal
// parser reading the same list.
void BM_PropertyListReaderVsIdeal(benchmark::State& state)
{
    vl_Picture picture;
    add_shapes(picture, mixed_shapes(record_count));
    std::vector<std::u16string> lists;
    // Each list followed by the record's ")", where the ideal parser stops.
    std::vector<std::string> ideal_lists;
    for (const auto& shape : picture.shapes()) {
        const std::u16string record = shape->Serialization();
        const size_t open = record.find(u'(');
        lists.push_back(record.substr(open + 1, record.size() - open - 2));
        ideal_lists.push_back(latin1_from_text(record.substr(open + 1)));
    }
    PlainShape plain;
    side_by_side(
        state, record_count,
        [&] {
            for (size_t i = 0; i < lists.size(); ++i) {
                picture.shapes()[i]->Serialization(lists[i]);
            }
        },
        [&] {
            for (const std::string& list : ideal_lists) {
                plain = PlainShape{};
                benchmark::DoNotOptimize(ideal_read_properties(list.data(), plain));
            }
        },
        "ideal");
    if (!ErrorLog().empty()) {
        state.SkipWithError("a property list logged errors");
    }
}

BENCHMARK(BM_RecordWriterVsIdeal);
BENCHMARK(BM_PropertyListReaderVsIdeal);

} // namespace
} // namespace vellum::bench
