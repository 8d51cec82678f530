// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing and formatting against their C library counterparts, on the same inputs:
// ParseNumber against strtod, FormatFixed(x, 2) against snprintf("%.2f").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/FormatFixed.h"
#include "core/ParseNumber.h"

namespace {

// Amounts such as users type them: a few digits, sometimes a point, sometimes an exponent.
std::vector<std::string> TypedTexts() {
    std::mt19937_64 random(42);
    std::vector<std::string> texts;
    for (int i = 0; i < 1024; ++i) {
        std::string text = std::to_string(random() % 1000000);
        if (i % 2 == 0) {
            text += "." + std::to_string(random() % 1000);
        }
        if (i % 7 == 0) {
            text += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
        }
        texts.push_back(text);
    }
    return texts;
}

std::vector<double> Values() {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-3, 9);
    std::vector<double> values;
    for (int i = 0; i < 1024; ++i) {
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    }
    return values;
}

void BM_ParseNumber(benchmark::State &state) {
    std::vector<std::u16string> texts;
    for (const std::string &t : TypedTexts()) {
        texts.emplace_back(t.begin(), t.end());
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vemo::ParseNumber(texts[i++ & 1023]));
    }
}
BENCHMARK(BM_ParseNumber);

void BM_Strtod(benchmark::State &state) {
    const std::vector<std::string> texts = TypedTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtod(texts[i++ & 1023].c_str(), nullptr));
    }
}
BENCHMARK(BM_Strtod);

void BM_FormatFixed(benchmark::State &state) {
    const std::vector<double> values = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vemo::FormatFixed(values[i++ & 1023], 2));
    }
}
BENCHMARK(BM_FormatFixed);

void BM_Snprintf(benchmark::State &state) {
    const std::vector<double> values = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.2f", values[i++ & 1023]);
        // Both sides end with a string, as the formatter's caller needs one.
        benchmark::DoNotOptimize(std::string(buffer));
    }
}
BENCHMARK(BM_Snprintf);

}  // namespace
