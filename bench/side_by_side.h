#pragma once

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

namespace vellum::bench {

// Runs subject and reference in turn in every iteration, so that both see
// the same machine state, and reports each one's nanoseconds per item and
// their ratio (subject over reference) as counters.
template <typename Subject, typename Reference>
void side_by_side(benchmark::State& state, int64_t items, Subject subject, Reference reference,
    const std::string& reference_name = "reference")
{
    using Clock = std::chrono::steady_clock;
    Clock::duration subject_time{};
    Clock::duration reference_time{};
    for (auto _ : state) {
        const auto start = Clock::now();
        subject();
        const auto middle = Clock::now();
        reference();
        reference_time += Clock::now() - middle;
        subject_time += middle - start;
    }
    const auto per_item = [&](Clock::duration time) {
        return std::chrono::duration<double, std::nano>(time).count() / static_cast<double>(state.iterations() * items);
    };
    state.counters["ns_per_item"] = per_item(subject_time);
    state.counters[reference_name + "_ns"] = per_item(reference_time);
    state.counters["ratio"] = per_item(subject_time) / per_item(reference_time);
}

} // namespace vellum::bench
