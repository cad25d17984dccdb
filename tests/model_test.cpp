// The object store against its reference model, over a long random stream of operations.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/stdout_capture.h"
#include "tests/support/store.h"
#include "tests/support/store_model.h"

namespace {

TEST(StoreModel, LongRandomStreamAgreesStepByStep) {
  constexpr size_t kOperations = 5000;
  // The fixed seed yields the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(20240611);
  // The budget averages 16 bytes an operation, 80,000 in all; the operation count checked below
  // shows whether it sufficed.
  std::vector<uint8_t> bytes(kOperations * 16);
  for (uint8_t& b : bytes) b = uint8_t(random());

  BareSystem store = make_bare_system();
  ModelRun run;
  const std::string out = capture_stdout([&] {
    run = run_store_model(store.get(), bytes.data(), bytes.size(), kOperations,
                          UnusedNodeChecks::every_step);
  });
  EXPECT_EQ(run.failure, "");
  EXPECT_EQ(run.operations, kOperations) << "the stream was long enough for every step";
  EXPECT_EQ(out, run.expected_stdout) << "the messages, byte for byte and in order";
  // Two empty strings would also compare equal, so this makes sure the comparison above had
  // messages to compare.
  EXPECT_FALSE(run.expected_stdout.empty());
}

}  // namespace
