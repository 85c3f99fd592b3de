// DataLoad and DataSave of mixed pictures, each measured in the same
// iterations as its baseline: an ideal parser or writer of the same file,
// and simdjson parsing the same drawing as JSON. Files live in /dev/shm,
// so no disk is measured; both savers fsync all the same.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "bench/ideal_records.h"
#include "bench/json_drawing.h"
#include "bench/mixed_drawing.h"
#include "bench/saved_picture.h"
#include "bench/side_by_side.h"
#include "tests/support/scratch_folder.h"
#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"
#include "vellum/tokens/error_log.h"

namespace vellum::bench {
namespace {

// DataLoad of the saved picture against a reference loader of the same
// drawing, which gives the number of shapes it read.
void load_vs(benchmark::State& state, const SavedPicture& saved, const std::function<size_t()>& reference,
    const std::string& reference_name)
{
    const std::u16string path = utf16_from_utf8(saved.path);
    size_t loaded = 0;
    size_t referenced = 0;
    side_by_side(
        state, state.range(0),
        [&] {
            vl_Picture picture;
            picture.DataLoad(path, u"");
            loaded = picture.shapes().size();
        },
        [&] { referenced = reference(); }, reference_name);
    if (loaded != saved.shapes.size() || referenced != saved.shapes.size() || !ErrorLog().empty()) {
        state.SkipWithError("a load did not give the saved shapes");
    }
}

void BM_DataLoadVsIdeal(benchmark::State& state)
{
    const SavedPicture saved(static_cast<int>(state.range(0)));
    load_vs(
        state, saved, [&] { return ideal_load(saved.path).size(); }, "ideal");
    state.counters["bytes_per_shape"] =
        static_cast<double>(std::filesystem::file_size(saved.path)) / static_cast<double>(state.range(0));
}

void BM_DataLoadVsSimdjson(benchmark::State& state)
{
    const SavedPicture saved(static_cast<int>(state.range(0)));
    const std::string json_path = saved.folder.path_of("load.json").string();
    std::ofstream(json_path, std::ios::binary) << json_text(saved.shapes);
    load_vs(
        state, saved, [&] { return json_load(json_path).size(); }, "simdjson");
}

void BM_DataSaveVsIdeal(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<PlainShape> shapes = mixed_shapes(count);
    vl_Picture picture;
    add_shapes(picture, shapes);
    const testing::ScratchFolder folder("bench");
    const std::string path = folder.path_of("save.vlp").string();
    const std::string ideal_path = folder.path_of("ideal.vlp").string();
    const std::u16string picture_path = utf16_from_utf8(path);
    side_by_side(
        state, count, [&] { picture.DataSave(picture_path, u""); }, [&] { ideal_save(ideal_path, shapes); }, "ideal");
    if (folder.read("save.vlp") != folder.read("ideal.vlp")) {
        state.SkipWithError("the ideal writer's bytes differ from DataSave's");
    }
}

BENCHMARK(BM_DataLoadVsIdeal)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataLoadVsSimdjson)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSaveVsIdeal)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vellum::bench
