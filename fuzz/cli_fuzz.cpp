// The vellum command on any argument vector and any picture file. The
// input is the words, one a line, up to a NUL byte, then the file's bytes.
// A word "@f" names the picture file, "@png", "@svg" and "@pdf" an output
// file of that kind, "@missing" a file that is not there and "@dir" the
// scratch folder itself; all live in a scratch folder of the target's own,
// which is the working folder, and slashes in other words become "_", so
// that nothing is written elsewhere.
// register and unregister load the file named as code, so they run only
// on "@module", the server module built beside the target, and names of
// no file ("@missing", "@dir"), and write a registry of the target's own.
// Laws: the exit status is 0, 1 or 2; a failure (2) says why on stderr,
// and a success (0) of check or render says nothing there.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/temporary_registry.h"
#include "vellum/cli/command_line.h"
#include "vellum/tokens/error_log.h"

namespace {

using vellum::fuzz::check;

constexpr size_t max_words = 12;

const vellum::testing::ScratchFolder& scratch()
{
    static const vellum::testing::ScratchFolder folder("fuzz");
    return folder;
}

// The working folder for as long as this lives, so that a word the command
// takes for a file name, which has no slash, names a file in it.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

std::string word_for(std::string_view word, const std::string& picture)
{
    if (word == "@f") {
        return picture;
    }
    if (word == "@png" || word == "@svg" || word == "@pdf") {
        return picture + "-out." + std::string(word.substr(1));
    }
    if (word == "@missing") {
        return picture + "-missing.vlp";
    }
    if (word == "@module") {
        return VELLUM_SERVER_LIBRARY;
    }
    if (word == "@dir") {
        return std::filesystem::path(picture).parent_path().string();
    }
    std::string kept(word);
    std::replace(kept.begin(), kept.end(), '/', '_');
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t end_of_words = std::min(input.find('\0'), input.size());
    const std::string_view words_text = input.substr(0, end_of_words);
    const std::string_view file = end_of_words < input.size() ? input.substr(end_of_words + 1) : std::string_view();

    scratch().clear();
    const std::string picture = scratch().path_of("a.vlp").string();
    {
        std::ofstream out(picture, std::ios::binary);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= words_text.size() && words.size() < max_words && !words_text.empty()) {
        const size_t end = std::min(words_text.find('\n', start), words_text.size());
        words.push_back(word_for(words_text.substr(start, end - start), picture));
        start = end + 1;
    }

    if (!words.empty() && (words.front() == "register" || words.front() == "unregister") &&
        !std::all_of(words.begin() + 1, words.end(), [&](const std::string& word) {
            return word == VELLUM_SERVER_LIBRARY || word == picture + "-missing.vlp" ||
                   word == scratch().path().string() || word.starts_with("-");
        })) {
        return 0;
    }
    static const vellum::testing::TemporaryRegistry registry;

    std::ostringstream out;
    std::ostringstream err;
    const WorkingFolder working(std::filesystem::path(picture).parent_path());
    const int status = vellum::cli::run_command_line(words, out, err);
    check(status == 0 || status == 1 || status == 2, "the exit status is 0, 1 or 2");
    check(status != 2 || !err.str().empty(), "a failure says why");
    // hit reports what the load logged and still succeeds when it finds a shape.
    const bool reports_load = !words.empty() && words.front() == "hit";
    check(status != 0 || reports_load || err.str().empty(), "a success has nothing to say on stderr");
    vellum::taken_error_log();
    return 0;
}
