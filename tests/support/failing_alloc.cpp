// tests/support/failing_alloc.cpp: interposes the C allocator in front of glibc's, or on Windows
// in front of the C runtime's through the linker's --wrap (nuvra_interpose).
#include "tests/support/failing_alloc.h"

#include <atomic>
#include <cstddef>

#ifdef _WIN32
extern "C" {
void* __real_malloc(size_t);
void* __real_calloc(size_t, size_t);
void* __real_realloc(void*, size_t);
}
#define NUVRA_ALLOCATOR(name) __real_##name
#define NUVRA_IN_FRONT(name) __wrap_##name
#else
extern "C" {
// glibc's own entry points. Calling malloc by name from the replacement below would only come back
// to it.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}
#define NUVRA_ALLOCATOR(name) __libc_##name
#define NUVRA_IN_FRONT(name) name
#endif

namespace {
std::atomic<bool> failing{false};
std::atomic<int> refused_count{0};

bool refuse() {
  if (!failing.load(std::memory_order_relaxed)) return false;
  // Counts only calls turned away while the switch is on; the others pass uncounted.
  ++refused_count;
  return true;
}
}  // namespace

extern "C" {
void* NUVRA_IN_FRONT(malloc)(size_t size) {
  return refuse() ? nullptr : NUVRA_ALLOCATOR(malloc)(size);
}
void* NUVRA_IN_FRONT(calloc)(size_t count, size_t size) {
  return refuse() ? nullptr : NUVRA_ALLOCATOR(calloc)(count, size);
}
// A refused realloc leaves the old block allocated and unchanged, as a real failure does, so the
// caller still owns it.
void* NUVRA_IN_FRONT(realloc)(void* block, size_t size) {
  return refuse() ? nullptr : NUVRA_ALLOCATOR(realloc)(block, size);
}
}

FailingAllocations::FailingAllocations() {
  // Cleared before the switch goes on, so that no refusal is wiped from the count.
  refused_count = 0;
  failing = true;
}
// The count survives, so refused() can be read afterwards. The switch is shared: the first of two
// overlapping objects to go ends the failures for both.
FailingAllocations::~FailingAllocations() { failing = false; }
int FailingAllocations::refused() { return refused_count; }
