// The record writer and the property-list reader, one record an
// iteration, cycling through the records of a mixed picture.

#include <benchmark/benchmark.h>

#include "bench/mixed_drawing.h"
#include "document/picture.h"
#include "tokens/error_log.h"

namespace vellum::bench {
namespace {

constexpr int record_count = 4096;

void BM_RecordWriter(benchmark::State& state)
{
    vl_Picture picture;
    add_shapes(picture, mixed_shapes(record_count));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(picture.shapes()[i]->Serialization());
        i = (i + 1) % record_count;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PropertyListReader(benchmark::State& state)
{
    vl_Picture picture;
    add_shapes(picture, mixed_shapes(record_count));
    std::vector<std::u16string> lists;
    for (const auto& shape : picture.shapes()) {
        const std::u16string record = shape->Serialization();
        const size_t open = record.find(u'(');
        lists.push_back(record.substr(open + 1, record.size() - open - 2));
    }
    size_t i = 0;
    for (auto _ : state) {
        picture.shapes()[i]->Serialization(lists[i]);
        i = (i + 1) % record_count;
    }
    if (!ErrorLog().empty()) {
        state.SkipWithError("a property list logged errors");
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RecordWriter);
BENCHMARK(BM_PropertyListReader);

} // namespace
} // namespace vellum::bench
