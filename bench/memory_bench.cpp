// Peak heap memory of DataLoad of a million mixed shapes, against the
// file's size and the memory the loaded shapes keep. This program counts
// every allocation through its own operator new and delete.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <new>

#include "bench/mixed_drawing.h"
#include "tests/support/scratch_folder.h"
#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"

namespace {

std::atomic<int64_t> live_bytes{0};
std::atomic<int64_t> peak_bytes{0};

void* counted(void* block)
{
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    const int64_t live = live_bytes += static_cast<int64_t>(malloc_usable_size(block));
    int64_t peak = peak_bytes.load();
    while (live > peak && !peak_bytes.compare_exchange_weak(peak, live)) {}
    return block;
}

// Kept out of line: inlined into operator delete, g++ takes its free() for a
// mismatched release of a block from operator new.
[[gnu::noinline]] void released(void* block) noexcept
{
    if (block != nullptr) {
        live_bytes -= static_cast<int64_t>(malloc_usable_size(block));
        std::free(block);
    }
}

} // namespace

void* operator new(std::size_t size) { return counted(std::malloc(size)); }
void* operator new[](std::size_t size) { return counted(std::malloc(size)); }
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return counted(std::aligned_alloc(static_cast<std::size_t>(alignment), size));
}
void operator delete(void* block) noexcept { released(block); }
void operator delete[](void* block) noexcept { released(block); }
void operator delete(void* block, std::size_t) noexcept { released(block); }
void operator delete[](void* block, std::size_t) noexcept { released(block); }
void operator delete(void* block, std::align_val_t) noexcept { released(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { released(block); }

namespace vellum::bench {
namespace {

void BM_DataLoadPeakMemory(benchmark::State& state)
{
    const testing::ScratchFolder folder("bench");
    const std::string path = folder.path_of("memory.vlp").string();
    {
        vl_Picture picture;
        add_shapes(picture, mixed_shapes(static_cast<int>(state.range(0))));
        picture.DataSave(utf16_from_utf8(path), u"");
    }
    const auto file_size = static_cast<double>(std::filesystem::file_size(path));
    const std::u16string name = utf16_from_utf8(path);
    double peak = 0;
    double kept = 0;
    for (auto _ : state) {
        vl_Picture picture;
        const int64_t before = live_bytes.load();
        peak_bytes = before;
        picture.DataLoad(name, u"");
        peak = static_cast<double>(peak_bytes.load() - before);
        kept = static_cast<double>(live_bytes.load() - before);
    }
    constexpr double megabyte = 1 << 20;
    state.counters["file_MB"] = file_size / megabyte;
    state.counters["shapes_MB"] = kept / megabyte;
    state.counters["peak_MB"] = peak / megabyte;
    // At most 4 meets the target.
    state.counters["peak_less_shapes_per_file"] = (peak - kept) / file_size;
}

BENCHMARK(BM_DataLoadPeakMemory)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vellum::bench
