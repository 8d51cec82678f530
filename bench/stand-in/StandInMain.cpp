// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of a benchmark built on the stand-in header.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
