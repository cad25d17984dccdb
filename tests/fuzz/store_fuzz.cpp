// Fuzzes the object store against its reference model: every input is a stream of operations on a
// freshly laid store. A disagreement aborts with its description.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/support/store.h"
#include "tests/support/store_model.h"

namespace {

// A bounded number of steps keeps inputs cheap.
constexpr size_t kMaxOperations = 48;

// Laying the pools anew for every input would cost more than the input itself: one store is laid
// once and copied back over the record, at the same address, so its links stay right.
NuvraSystem* fresh_store() {
  static BareSystem store = make_bare_system();
  static const std::unique_ptr<unsigned char[]> laid = [] {
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[sizeof(NuvraSystem)]);
    std::memcpy(bytes.get(), static_cast<void*>(store.get()), sizeof(NuvraSystem));
    return bytes;
  }();
  release_store_blocks(store.get());
  std::memcpy(static_cast<void*>(store.get()), laid.get(), sizeof(NuvraSystem));
  return store.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ModelRun run =
      run_store_model(fresh_store(), data, size, kMaxOperations, UnusedNodeChecks::at_ends);
  if (!run.failure.empty()) {
    std::fprintf(stderr, "store and model disagree %s\n", run.failure.c_str());
    std::abort();
  }
  return 0;
}
