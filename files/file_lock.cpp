/*
 * Polls a lock call that does not block, sleeping between tries, until the lock is taken, the call
 * fails otherwise or the deadline passes.
 */
#include "vellum/files/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace vellum::files {

FileResult lock_within_seconds(const FileCalls& calls, int descriptor, bool exclusive)
{
    using namespace std::chrono_literals;
    constexpr auto longest_wait = 5s;
    const auto deadline = std::chrono::steady_clock::now() + longest_wait;
    // Short waits first: another save or load of ours ends within milliseconds.
    auto pause = 1ms;
    while (calls.lock_file(descriptor, exclusive) != 0) {
        if (errno != EWOULDBLOCK) {
            return system_failure(Step::opening);
        }
        // Checked only after a failed try, so the lock is tried at least once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return refused(Refusal::locked);
        }
        std::this_thread::sleep_for(pause);
        // The pauses run 1, 2, 4, 8, 16, 32, then 50 ms each.
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    return {};
}

} // namespace vellum::files
