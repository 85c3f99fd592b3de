/*
 * Gives each instance its own uniquely named directory, which clear() empties but keeps, so
 * folder_ and the paths built from it stay valid until destruction.
 */
#include "fuzz/scratch_folder.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "conversions/text.h"

namespace vellum::fuzz {

namespace fs = std::filesystem;

namespace {

fs::path new_folder()
{
    const fs::path parent = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (parent / "vellum-fuzz-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw fs::filesystem_error("cannot make a scratch folder", parent, std::error_code(errno, std::generic_category()));
    }
    return pattern;
}

} // namespace

ScratchFolder::ScratchFolder() : folder_(new_folder()) {}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor; clear()
    // does throw.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void ScratchFolder::clear() const
{
    for (const auto& entry : fs::directory_iterator(folder_)) {
        fs::remove_all(entry.path());
    }
}

std::u16string ScratchFolder::path(uint8_t choice) const
{
    constexpr std::array<const char*, 6> names = {"a.vlp", "b.vlp", "c.vlp", "d", "missing/e.vlp", ""};
    // The remainder keeps any byte in range: 10 % 6 is 4, "missing/e.vlp".
    const std::string name = names[choice % names.size()];
    return utf16_from_utf8((name.empty() ? folder_ : folder_ / name).string());
}

} // namespace vellum::fuzz
