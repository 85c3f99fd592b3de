// Taking a picture text apart: every record off the text with NextToken,
// and each record's property list read into the fields of a box shape.

#include <cstdint>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "format/record.h"
#include "tokens/error_log.h"
#include "tokens/tokenizer.h"

namespace vellum {
namespace {

struct BoxFields {
    float X1 = 0;
    float Y1 = 0;
    float X2 = 120;
    float Y2 = 120;
    int16_t DrawWidth = 1;
    int32_t ForeColor = 0;
    int32_t FillColor = 0;
    int32_t FillStyle = 1;
    int32_t DrawStyle = 0;

};

constexpr Property<BoxFields> box_properties[] = {
    {u"X1", SingleField<BoxFields>{&BoxFields::X1, 0}},
    {u"Y1", SingleField<BoxFields>{&BoxFields::Y1, 0}},
    {u"X2", SingleField<BoxFields>{&BoxFields::X2, 120}},
    {u"Y2", SingleField<BoxFields>{&BoxFields::Y2, 120}},
    {u"DrawWidth", Int16Field<BoxFields>{&BoxFields::DrawWidth, 1}},
    {u"ForeColor", Int32Field<BoxFields>{&BoxFields::ForeColor, 0}},
    {u"FillColor", Int32Field<BoxFields>{&BoxFields::FillColor, 0}},
    {u"FillStyle", Int32Field<BoxFields>{&BoxFields::FillStyle, 1, true}},
    {u"DrawStyle", Int32Field<BoxFields>{&BoxFields::DrawStyle, 0, true}},
};

// Records such as Rectangle(X1(123.45)Y1(-67.8)X2(1234.5)Y2(99.25)
// DrawWidth(3)ForeColor(16711680)FillColor(255)), after the load has
// removed the line breaks.
std::u16string picture_text(int64_t record_count)
{
    const std::u16string_view kinds[] = {u"Rectangle", u"Ellipse", u"Line"};
    std::mt19937 random(42);
    std::uniform_int_distribution<int> hundredths(-200000, 200000);
    std::u16string text;
    for (int64_t i = 0; i < record_count; ++i) {
        BoxFields fields;
        for (float* coordinate : {&fields.X1, &fields.Y1, &fields.X2, &fields.Y2}) {
            *coordinate = static_cast<float>(hundredths(random)) / 100.0f;
        }
        fields.DrawWidth = static_cast<int16_t>(1 + random() % 5);
        fields.ForeColor = static_cast<int32_t>(random() % 0x1000000);
        fields.FillColor = static_cast<int32_t>(random() % 0x1000000);
        text += written_record(kinds[i % 3], fields, box_properties);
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
    state.counters["records"] = benchmark::Counter(records * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["chars_per_record"] = static_cast<double>(picture.size()) / records;
}

void BM_TakeRecords(benchmark::State& state)
{
    run_over_records(state, [](std::u16string_view, std::u16string_view list) { benchmark::DoNotOptimize(list); });
}

void BM_TakeAndReadRecords(benchmark::State& state)
{
    run_over_records(state, [](std::u16string_view kind, std::u16string_view list) {
        BoxFields fields;
        read_property_list(kind, fields, box_properties, list);
        benchmark::DoNotOptimize(fields);
    });
}

BENCHMARK(BM_TakeRecords)->Arg(1000)->Arg(100000);
BENCHMARK(BM_TakeAndReadRecords)->Arg(1000)->Arg(100000);

} // namespace
} // namespace vellum
