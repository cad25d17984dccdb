// bench/support/alloc_count.cpp: the C allocator interposed in front of glibc's, counting.
#include "bench/support/alloc_count.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

extern "C" {
// glibc's own names for its allocator. The replacements below pass each request on through them,
// since calling malloc from malloc would recurse without end.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<uint64_t> calls{0};
std::atomic<uint64_t> bytes{0};
std::atomic<uint64_t> main_calls{0};
std::atomic<uint64_t> outside_driver{0};
bool with_origins = false;
pthread_t counting_thread;
// Set while the stack is walked, whose own allocations are not counted.
thread_local bool walking = false;

// Looks up the loaded file behind each return address, up to 64 frames deep, and stops at the
// first whose path contains one of the driver names. Frames that dladdr can't place are skipped.
bool from_driver() {
  void* frames[64];
  const int depth = backtrace(frames, 64);
  for (int i = 0; i < depth; ++i) {
    Dl_info info;
    if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
    for (const char* part : {"/dri/", "libGL", "libglapi", "libLLVM", "libgallium"})
      if (std::strstr(info.dli_fname, part)) return true;
  }
  return false;
}

// Counts in narrowing tiers: calls and bytes for every thread, main_calls for the counting thread
// alone, outside_driver only with origins as well. The full size asked for is added, so a realloc
// from 100 to 150 bytes adds 150.
void count(size_t size) {
  if (!counting.load(std::memory_order_relaxed) || walking) return;
  calls.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(size, std::memory_order_relaxed);
  if (!pthread_equal(pthread_self(), counting_thread)) return;
  main_calls.fetch_add(1, std::memory_order_relaxed);
  if (!with_origins) return;
  // An allocation made during the walk comes back into count() on this thread and returns at its
  // first test; without the flag it would start another walk.
  walking = true;
  if (!from_driver()) outside_driver.fetch_add(1, std::memory_order_relaxed);
  walking = false;
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
  count(size);
  return __libc_malloc(size);
}
void* calloc(size_t items, size_t size) {
  count(items * size);
  return __libc_calloc(items, size);
}
void* realloc(void* block, size_t size) {
  count(size);
  return __libc_realloc(block, size);
}
void* memalign(size_t alignment, size_t size) {
  count(size);
  return __libc_memalign(alignment, size);
}
// Goes through the memalign above, which does the counting, so the call is counted once.
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** block, size_t alignment, size_t size) {
  // The alignment must be a multiple of the pointer size and a power of two: 24 passes the first
  // test with 8-byte pointers, but 24 & 23 is 16, so it gets EINVAL.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* const got = memalign(alignment, size);
  if (!got) return ENOMEM;
  *block = got;
  return 0;
}
}

void start_counting_allocations(bool origins) {
  // The first walk of a stack loads the unwinder, which allocates.
  if (origins) {
    void* frame[1];
    backtrace(frame, 1);
  }
  calls = 0;
  bytes = 0;
  main_calls = 0;
  outside_driver = 0;
  with_origins = origins;
  counting_thread = pthread_self();
  // Switched on last, once the totals are cleared and the counting thread is recorded.
  counting = true;
}

AllocCounts stop_counting_allocations() {
  counting = false;
  return {calls.load(), bytes.load(), main_calls.load(), outside_driver.load()};
}
