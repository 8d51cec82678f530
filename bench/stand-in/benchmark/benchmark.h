// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the small part of Google Benchmark that NumberTextBench.cpp uses, for cross
// builds whose target has no build of the library (there is no arm64 libbenchmark here). Each
// benchmark runs for about a second after a short warm-up, five times; the median time per
// iteration is printed.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace benchmark {

// Times registered functions and prints a median for each. BENCHMARK adds a function to the
// Registry during static initialisation, and RunAll later picks an iteration count and calls the
// function through SecondsFor. The function's range-for loop over State is what spends that count,
// so a benchmark without the loop would do the same work whatever the count.
class State {
public:
    explicit State(std::int64_t iterations) : iterations_(iterations) {}

    // The loop variable is never read; the attribute on its type keeps the compiler from warning
    // about that.
    struct [[gnu::unused]] Value {};
    class Iterator {
    public:
        explicit Iterator(std::int64_t left) : left_(left) {}
        Value operator*() const { return {}; }
        Iterator &operator++() {
            --left_;
            return *this;
        }
        // Ignores its argument and tests the remaining count: with 3 iterations the body runs at
        // 3, 2 and 1 and stops at 0.
        bool operator!=(const Iterator &) const { return left_ > 0; }

    private:
        std::int64_t left_;
    };
    Iterator begin() const { return Iterator(iterations_); }
    Iterator end() const { return Iterator(0); }

private:
    std::int64_t iterations_;
};

// The empty assembly takes the value as an input, so the compiler has to produce it and cannot
// drop the measured call.
template <typename T>
inline void DoNotOptimize(T &&value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

struct Registry {
    // A local static is created on first use, so it is ready whichever Registry object is
    // constructed first.
    static std::vector<std::pair<const char *, void (*)(State &)>> &All() {
        static std::vector<std::pair<const char *, void (*)(State &)>> all;
        return all;
    }
    Registry(const char *name, void (*function)(State &)) { All().emplace_back(name, function); }
};

// Times the whole call, including what the function prepares before its loop; a larger count
// spreads that cost thinner.
inline double SecondsFor(void (*function)(State &), std::int64_t iterations) {
    State state(iterations);
    const auto start = std::chrono::steady_clock::now();
    function(state);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Doubles the count until a run takes 0.1 s, then multiplies by 10. At 30 ns an iteration,
// 2,097,152 take 0.063 s and 4,194,304 take 0.126 s, so the measured runs do 41,943,040 in about
// 1.26 s.
inline int RunAll() {
    for (const auto &[name, function] : Registry::All()) {
        std::int64_t iterations = 1;
        while (SecondsFor(function, iterations) < 0.1) {
            iterations *= 2;
        }
        iterations *= 10;
        std::vector<double> perIteration;
        for (int run = 0; run < 5; ++run) {
            perIteration.push_back(SecondsFor(function, iterations) * 1e9 /
                                   static_cast<double>(iterations));
        }
        // Sorted so that index 2 of the five is the median, which one disturbed run hardly moves.
        std::sort(perIteration.begin(), perIteration.end());
        std::printf("%-20s %10.1f ns (median of 5 runs of %lld iterations)\n", name,
                    perIteration[2], static_cast<long long>(iterations));
    }
    return 0;
}

}  // namespace benchmark

// Two steps are needed: an operand of ## is not expanded, so a single macro would paste the word
// __LINE__ instead of its number.
#define VEMO_BENCHMARK_CONCAT2(a, b) a##b
#define VEMO_BENCHMARK_CONCAT(a, b) VEMO_BENCHMARK_CONCAT2(a, b)
#define BENCHMARK(function)                                                                    \
    static const ::benchmark::Registry VEMO_BENCHMARK_CONCAT(registered_, __LINE__)(#function, \
                                                                                    function)
#define BENCHMARK_MAIN()              \
    int main() {                      \
        return ::benchmark::RunAll(); \
    }
