// bench/support/bench.h: what the benchmarks share: the modes a bench binary can run in instead
// of its benchmarks, a system and window opened without their console report, the grid the
// scenes are laid on, bare stores, and the process's resident memory.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "bench/support/alloc_count.h"
#include "nuvra.h"

// BENCH_MODE(name) { ...; return status; } runs as the whole process for `--mode name`, in place
// of the benchmarks: a child that the start-up benchmarks measure, or a profiled run.
using BenchMode = int (*)(int argc, char** argv);
struct BenchModeRegistrar {
  BenchModeRegistrar(const char* name, BenchMode mode);
};
#define BENCH_MODE(name)                                                            \
  static int name##_bench_mode(int argc, char** argv);                               \
  static const BenchModeRegistrar name##_bench_registrar(#name, name##_bench_mode); \
  static int name##_bench_mode([[maybe_unused]] int argc, [[maybe_unused]] char** argv)

inline constexpr int kWindowWidth = 800;
inline constexpr int kWindowHeight = 600;

// Runs `code` with standard output sent to /dev/null: the start-up report and the GL extension
// list would bury the benchmarks' own report.
void discard_console_begin();
void discard_console_end();
template <class Code>
void without_console(Code&& code) {
  discard_console_begin();
  code();
  discard_console_end();
}

// The process-wide system, created once; and its 800 x 600 window, opened once.
void start_bench_system();
void open_bench_window();

// The top-left corner of the index-th cell of a grid of width x height cells filling the window
// left to right, top to bottom, starting again at the top once the window is full.
struct Cell {
  uint16_t x, y;
};
Cell grid_cell(int index, int width, int height);

// A record with its pools laid and nothing else: no SDL, no font.
NuvraSystem* make_bare_store();
void free_bare_store(NuvraSystem* store);  // removes every object, then frees the record

// Removes every object, first to last, with the textures of their images.
void remove_all_objects(ObjectManager* objects);

// The resident memory of this process, VmRSS of /proc/self/status, in KiB.
long resident_kib();

// The same, by what is mapped (from /proc/self/smaps): LLVM's library, Mesa's software driver,
// every other file, and anonymous memory (the heap, the system record and the driver's buffers).
// Runs this binary again as `--mode` followed by `words`, with standard input empty, and waits
// for it; its standard output goes into `out`, or is discarded when `out` is null. The exit
// status, or -1 when it did not exit.
int run_self(std::initializer_list<const char*> words, std::string* out);

struct ResidentParts {
  long llvm_kib, driver_kib, other_files_kib, anonymous_kib;
};
ResidentParts resident_parts();

// Sums the allocations of the timed regions of one run and reports them per iteration.
class AllocationTally {
 public:
  void begin() { start_counting_allocations(); }
  void end();
  void report(benchmark::State& state) const;

 private:
  AllocCounts total_{};
};
