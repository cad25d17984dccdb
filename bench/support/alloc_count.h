// bench/support/alloc_count.h: counts the heap allocations made while counting is on. The bench
// binaries interpose the C allocator (operator new goes through it too), so every library's
// allocations are seen: SDL, SDL_ttf, FreeType and the GL driver's.
#pragma once
#include <cstdint>

struct AllocCounts {
  uint64_t calls;       // malloc, calloc, realloc and the aligned forms, in every thread
  uint64_t bytes;       // bytes asked for by those calls
  uint64_t main_calls;  // the calls made by the thread that started counting
  // With origins: the calls of that thread with no GL driver code (libGL, libGLX, libglapi,
  // Mesa's driver, libLLVM) on their stack.
  uint64_t outside_driver;
};

// Finding origins walks the stack of every call of the counting thread: slow, never timed.
void start_counting_allocations(bool with_origins = false);
AllocCounts stop_counting_allocations();  // what was counted since the start
