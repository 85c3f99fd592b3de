// Many threads loading, saving and logging at once, each with pictures of
// its own: every thread's log holds exactly its own messages, in order,
// and every thread's files come back as it saved them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/picture_records.h"
#include "tests/support/scratch_folder.h"
#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"
#include "vellum/tokens/error_log.h"

namespace vellum::testing {
namespace {

// Two tests each run sixteen threads against one shared folder. In the first a thread saves, logs
// and loads through files of its own; in the second the threads save and load one file through
// four hard links. Threads never report to gtest: each puts its faults into its own entry of a
// vector sized before the threads start, so no lock is needed. The main thread joins them first
// and then turns the entries into failures. What a load should give is known beforehand, as record
// lists or as the exact text of a raised error.
constexpr int thread_count = 16;
constexpr int round_count = 25;

std::u16string text(const std::string& ascii) { return utf16_from_utf8(ascii); }

// One thread's work; what went wrong is returned, not asserted, so that
// only the main thread talks to the test framework.
std::vector<std::string> run_rounds(const ScratchFolder& folder, int thread)
{
    std::vector<std::string> faults;
    // A failed check adds a line and lets the round go on, so one run can show several faults of a
    // thread.
    const auto expect = [&](bool holds, int round, const std::string& what) {
        if (!holds) {
            faults.push_back("thread " + std::to_string(thread) + " round " + std::to_string(round) + ": " + what);
        }
    };
    const std::string me = std::to_string(thread);
    // The thread's number in each name keeps the threads apart in the folder they share.
    const std::u16string saved_file = folder.file_name("saved-" + me + ".vlp");
    const std::u16string odd_file = folder.file_name("odd-" + me + ".vlp");
    const std::u16string missing_file = folder.file_name("missing-" + me + ".vlp");
    // A record of a kind named after the thread, which every load of it logs.
    folder.write("odd-" + me + ".vlp", "Circle()\r\nThread" + me + "()\r\n");

    for (int round = 0; round < round_count; ++round) {
        vl_Picture picture;
        // Round 0 makes one circle and one line, round 4 five of each, and round 5 starts again
        // with one. The save of round 5 thus puts a shorter text where a longer one stood.
        for (int i = 0; i <= round % 5; ++i) {
            // Thread 3 in round 7 gives x 3007. Rounds stay below 1000, so no two threads share a
            // value.
            picture.NewCircle(static_cast<float>(thread * 1000 + round), static_cast<float>(i), 5);
            picture.NewLine(0, 0, static_cast<float>(thread), static_cast<float>(round));
        }
        picture.DataSave(saved_file, u"");
        vl_Picture loaded;
        loaded.DataLoad(saved_file, u"");
        expect(records_of(loaded) == records_of(picture), round, "the saved picture came back changed");

        const std::u16string note = text("thread " + me + " round " + std::to_string(round));
        // The note goes into the log before the two loads, so it must be the first line of the
        // error raised below.
        AddError(note);
        loaded.DataLoad(odd_file, u"");
        // The unknown kind is logged and not raised. One shape also means that the load replaced
        // the two to ten shapes loaded before it.
        expect(loaded.shapes().size() == 1, round, "the odd file did not load its circle");
        try {
            loaded.DataLoad(missing_file, u"");
            expect(false, round, "loading a missing file raised nothing");
        } catch (const Error& error) {
            // One line for each step above, in their order: the note, the unknown kind, the failed
            // opening. The last line is the system's own message for the missing file.
            const std::u16string expected = note + u"\r\nUnknown object type 'Thread" + text(me) + u"'\r\n" +
                                            u"Error opening file '" + missing_file + u"'\r\nNo such file or directory";
            expect(error.description() == expected, round, "raised log: " + utf8_from_utf16(error.description()));
        }
        // A line left here would stand before the next round's note and spoil its comparison.
        expect(ErrorLog().empty(), round, "the log was not emptied by the raise");
    }
    return faults;
}

TEST(ThreadsTest, EachThreadLogsAndRaisesOnlyItsOwnMessages)
{
    // The result is dropped; the call is made for the main thread's own log, which the last check
    // expects to be empty.
    taken_error_log();
    const ScratchFolder folder("threads");
    std::vector<std::vector<std::string>> faults(thread_count);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < thread_count; ++thread) {
        // The number is captured by value because the loop changes it while threads run. The other
        // captures are references, which hold because the threads are joined in this function.
        threads.emplace_back([&, thread] { faults[static_cast<size_t>(thread)] = run_rounds(folder, thread); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& thread_faults : faults) {
        for (const std::string& fault : thread_faults) {
            ADD_FAILURE() << fault;
        }
    }
    EXPECT_EQ(ErrorLog(), u"") << "another thread's messages reached the main thread";
}

// Names of one file, each a hard link, so that every save writes it in place.
TEST(ThreadsTest, LoadsOfAFileThatOtherThreadsSaveInPlaceReadOneWholeText)
{
    constexpr int name_count = 4;
    const ScratchFolder folder("hard-links");
    // The links need an existing file, so the first name is written empty before them.
    folder.write("name-0.vlp", "");
    for (int name = 1; name < name_count; ++name) {
        std::filesystem::create_hard_link(folder.path_of("name-0.vlp"),
            folder.path_of("name-" + std::to_string(name) + ".vlp"));
    }
    const auto name_of = [&](int number) {
        // Thread 5 in round 2 saves to name-3 and loads from name-0, so a load goes through
        // another name than the save just before it.
        return folder.file_name("name-" + std::to_string(number % name_count) + ".vlp");
    };
    // Each thread's picture, told from the others' by every record.
    std::vector<std::vector<std::u16string>> saved_records(thread_count);
    std::vector<std::unique_ptr<vl_Picture>> pictures;
    for (int thread = 0; thread < thread_count; ++thread) {
        pictures.push_back(std::make_unique<vl_Picture>());
        for (int i = 0; i < 2000; ++i) {
            // A picture's circles all have the thread's number as x, so a text mixed from two
            // saves matches none of the saved lists.
            pictures.back()->NewCircle(static_cast<float>(thread), static_cast<float>(i), 5);
        }
        saved_records[static_cast<size_t>(thread)] = records_of(*pictures.back());
    }
    std::vector<std::vector<std::string>> faults(thread_count);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < thread_count; ++thread) {
        threads.emplace_back([&, thread] {
            auto& mine = faults[static_cast<size_t>(thread)];
            for (int round = 0; round < 10; ++round) {
                try {
                    pictures[static_cast<size_t>(thread)]->DataSave(name_of(thread + round), u"");
                    vl_Picture loaded;
                    loaded.DataLoad(name_of(thread + round + 1), u"");
                    const auto records = records_of(loaded);
                    // Which save came last is not fixed, so the records of any one thread will do,
                    // as long as they are complete.
                    if (std::find(saved_records.begin(), saved_records.end(), records) == saved_records.end()) {
                        mine.push_back("round " + std::to_string(round) + ": a mixed text of " +
                                       std::to_string(records.size()) + " records");
                    }
                } catch (const Error& error) {
                    mine.push_back("round " + std::to_string(round) + ": " + utf8_from_utf16(error.description()));
                }
                // Empties this thread's log after each round, so that nothing logged now leads the
                // text of a later error.
                taken_error_log();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (size_t thread = 0; thread < faults.size(); ++thread) {
        for (const std::string& fault : faults[thread]) {
            ADD_FAILURE() << "thread " << thread << " " << fault;
        }
    }
    // Four links were made and four names must remain; a further file beside them would raise the
    // count.
    EXPECT_EQ(folder.entries().size(), static_cast<size_t>(name_count)) << "a copy of an old text was left";
}

} // namespace
} // namespace vellum::testing
