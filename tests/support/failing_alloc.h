// tests/support/failing_alloc.h: makes the process's next C allocations fail, to reach the paths
// that handle an exhausted heap. Only for binaries built without sanitizers, which own malloc.
#pragma once

// While one is alive, every malloc, calloc and realloc returns null.
class FailingAllocations {
 public:
  FailingAllocations();
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
  static int refused();  // allocations refused since the last one was made
};
