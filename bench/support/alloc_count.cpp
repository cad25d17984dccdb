// bench/support/alloc_count.cpp: the C allocator interposed in front of glibc's, counting.
#include "bench/support/alloc_count.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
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
pthread_t counting_thread;

void count(size_t size) {
  if (!counting.load(std::memory_order_relaxed)) return;
  calls.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(size, std::memory_order_relaxed);
  if (pthread_equal(pthread_self(), counting_thread))
    main_calls.fetch_add(1, std::memory_order_relaxed);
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
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** block, size_t alignment, size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* const got = memalign(alignment, size);
  if (!got) return ENOMEM;
  *block = got;
  return 0;
}
}

void start_counting_allocations() {
  calls = 0;
  bytes = 0;
  main_calls = 0;
  counting_thread = pthread_self();
  counting = true;
}

AllocCounts stop_counting_allocations() {
  counting = false;
  return {calls.load(), bytes.load(), main_calls.load()};
}
