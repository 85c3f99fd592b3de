// DataLoad and DataSave of mixed pictures; the rate per shape should stay
// the same from a thousand shapes to a hundred thousand.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "document/picture.h"
#include "tokens/text.h"

namespace {

using vellum::vl_Picture;

// A picture of every kind with varied attributes, about 95 bytes a record.
void fill_mixed(vl_Picture& picture, int shape_count)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<float> coordinate(0, 20000);
    for (int i = 0; i < shape_count; ++i) {
        std::shared_ptr<vellum::vl_Shape> shape;
        switch (i % 4) {
        case 0: shape = picture.NewCircle(coordinate(random), coordinate(random), coordinate(random) / 10); break;
        case 1: shape = picture.NewLine(coordinate(random), coordinate(random), coordinate(random), coordinate(random)); break;
        case 2: shape = picture.NewRectangle(coordinate(random), coordinate(random), coordinate(random), coordinate(random)); break;
        default: shape = picture.NewEllipse(coordinate(random), coordinate(random), coordinate(random), coordinate(random)); break;
        }
        shape->DrawWidth = static_cast<int16_t>(1 + i % 5);
        shape->ForeColor = static_cast<int32_t>(random() & 0xFFFFFF);
        shape->FillColor = static_cast<int32_t>(random() & 0xFFFFFF);
        shape->FillStyle = i % 8;
        shape->DrawStyle = i % 7;
    }
}

std::u16string bench_path(const char* name, int shape_count)
{
    const auto path = std::filesystem::temp_directory_path() /
        ("vellum-bench-" + std::to_string(::getpid()) + "-" + name + "-" + std::to_string(shape_count) + ".vlp");
    return vellum::utf16_from_utf8(path.string());
}

void report(benchmark::State& state, int shape_count, const std::u16string& path)
{
    state.SetItemsProcessed(state.iterations() * shape_count);
    state.SetBytesProcessed(state.iterations() *
        static_cast<int64_t>(std::filesystem::file_size(vellum::utf8_from_utf16(path))));
    std::filesystem::remove(vellum::utf8_from_utf16(path));
}

void BM_DataLoad(benchmark::State& state)
{
    const int shape_count = static_cast<int>(state.range(0));
    const std::u16string path = bench_path("load", shape_count);
    {
        vl_Picture picture;
        fill_mixed(picture, shape_count);
        picture.DataSave(path, u"");
    }
    for (auto _ : state) {
        vl_Picture picture;
        picture.DataLoad(path, u"");
        benchmark::DoNotOptimize(picture.shapes().data());
    }
    report(state, shape_count, path);
}

void BM_DataSave(benchmark::State& state)
{
    const int shape_count = static_cast<int>(state.range(0));
    const std::u16string path = bench_path("save", shape_count);
    vl_Picture picture;
    fill_mixed(picture, shape_count);
    for (auto _ : state) {
        picture.DataSave(path, u"");
    }
    report(state, shape_count, path);
}

BENCHMARK(BM_DataLoad)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSave)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
