// tests/support/failing_alloc.cpp: interposes the C allocator in front of glibc's.
#include "tests/support/failing_alloc.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}

namespace {
std::atomic<bool> failing{false};
std::atomic<int> refused_count{0};

bool refuse() {
  if (!failing.load(std::memory_order_relaxed)) return false;
  ++refused_count;
  return true;
}
}  // namespace

extern "C" {
void* malloc(size_t size) { return refuse() ? nullptr : __libc_malloc(size); }
void* calloc(size_t count, size_t size) { return refuse() ? nullptr : __libc_calloc(count, size); }
void* realloc(void* block, size_t size) { return refuse() ? nullptr : __libc_realloc(block, size); }
}

FailingAllocations::FailingAllocations() {
  refused_count = 0;
  failing = true;
}
FailingAllocations::~FailingAllocations() { failing = false; }
int FailingAllocations::refused() { return refused_count; }
