// Taking a picture text apart: every record off the text with NextToken,
// and each record's property list read into a rectangle.

#include <cstdint>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "vellum/shapes/rectangle.h"
#include "vellum/tokens/error_log.h"
#include "vellum/tokens/tokenizer.h"

namespace vellum {
namespace {

// Records such as Rectangle(X1(-67.8)Y1(99.25)X2(123.45)Y2(1234.5)
// DrawWidth(3)ForeColor(16711680)FillColor(255)), after the load has
// removed the line breaks.
std::u16string picture_text(int64_t record_count)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> hundredths(-200000, 200000);
    const auto coordinate = [&] { return static_cast<float>(hundredths(random)) / 100.0f; };
    std::u16string text;
    for (int64_t i = 0; i < record_count; ++i) {
        vl_Rectangle rectangle;
        rectangle.SetCoordinates(coordinate(), coordinate(), coordinate(), coordinate());
        rectangle.DrawWidth = static_cast<int16_t>(1 + random() % 5);
        rectangle.ForeColor = static_cast<int32_t>(random() % 0x1000000);
        rectangle.FillColor = static_cast<int32_t>(random() % 0x1000000);
        rectangle.append_serialization(text);
    }
    return text;
}

// Runs the benchmark over a picture of state.range(0) records, handing
// each record's kind and property list to on_record.
void run_over_records(benchmark::State& state, auto on_record)
{
    const std::u16string picture = picture_text(state.range(0));
    for (auto _ : state) {
        std::u16string_view text = picture;
        std::u16string_view kind;
        std::u16string_view list;
        while (!text.empty()) {
            NextToken(text, kind, list);
            on_record(kind, list);
        }
    }
    if (!ErrorLog().empty()) {
        state.SkipWithError("the picture text logged errors");
    }
    const auto records = static_cast<double>(state.range(0));
    state.counters["records"] =
        benchmark::Counter(records * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["chars_per_record"] = static_cast<double>(picture.size()) / records;
}

void BM_TakeRecords(benchmark::State& state)
{
    run_over_records(state, [](std::u16string_view, std::u16string_view list) { benchmark::DoNotOptimize(list); });
}

void BM_TakeAndReadRecords(benchmark::State& state)
{
    vl_Rectangle rectangle;
    run_over_records(state, [&](std::u16string_view, std::u16string_view list) {
        rectangle.Serialization(list);
        benchmark::DoNotOptimize(rectangle);
    });
}

BENCHMARK(BM_TakeRecords)->Arg(1000)->Arg(100000);
BENCHMARK(BM_TakeAndReadRecords)->Arg(1000)->Arg(100000);

} // namespace
} // namespace vellum
