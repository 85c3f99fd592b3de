#pragma once

// A saved picture of the mixed drawing, for benchmarks that load a file.

#include <string>
#include <vector>

#include "bench/mixed_drawing.h"
#include "tests/support/scratch_folder.h"

namespace vellum::bench {

// The file of count mixed shapes, in a folder removed with the fixture.
struct SavedPicture {
    explicit SavedPicture(int count);

    std::vector<PlainShape> shapes;
    testing::ScratchFolder folder{"bench"};
    std::string path = folder.path_of("load.vlp").string();
};

} // namespace vellum::bench
