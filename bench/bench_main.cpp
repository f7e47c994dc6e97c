// bench_main.cpp -- the benchmark program: Google Benchmark's runner over the game's routines
//
//   quorb_bench [--benchmark_... options]    runs the benchmarks (see scripts/bench.sh)
//   quorb_bench --session DATA_DIR ROUNDS    the scripted session, for the memory figures
#include "bench.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc == 4 && strcmp(argv[1], "--session") == 0)
        return run_session(argv[2], atoi(argv[3]));

    register_floor_benchmarks();
    register_routine_benchmarks();
    register_frame_benchmarks();
    register_whatif_benchmarks();
    register_load_benchmarks();
    register_startup_benchmarks();
    register_memory_benchmarks();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
