// The entry point of a benchmark built on the stand-in header.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
