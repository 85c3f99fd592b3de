// vellum_picture_file_times FILE ROUNDS: the median time of DataLoad of
// FILE and of DataSave of what it loaded (next to FILE), in milliseconds,
// as one line of JSON: the native side of web/bench/picture_files.mjs,
// which times the WebAssembly build on the same file.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"

namespace {

double median_milliseconds(int rounds, const std::function<void()>& body)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        body();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::atoi(argv[2]) < 1) {
        std::fprintf(stderr, "usage: vellum_picture_file_times FILE ROUNDS\n");
        return 2;
    }
    const std::u16string file = vellum::utf16_from_utf8(argv[1]);
    const std::u16string copy = file + u".saved";
    const int rounds = std::atoi(argv[2]);
    vellum::vl_Picture picture;
    std::size_t shapes = 0;
    const double load = median_milliseconds(rounds, [&] {
        vellum::vl_Picture loaded;
        loaded.DataLoad(file, u"");
        shapes = loaded.shapes().size();
    });
    picture.DataLoad(file, u"");
    const double save = median_milliseconds(rounds, [&] { picture.DataSave(copy, u""); });
    std::filesystem::remove(vellum::utf8_from_utf16(copy));
    std::printf("{\"shapes\": %zu, \"load_ms\": %.3f, \"save_ms\": %.3f}\n", shapes, load, save);
    return 0;
}
