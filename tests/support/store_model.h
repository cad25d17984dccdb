// tests/support/store_model.h: a byte stream read as operations on the object store, applied to a
// bare store and to a plain reference model at once, the two compared after every step.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct NuvraSystem;

struct ModelRun {
  std::string failure;          // empty while store and model agree
  std::string expected_stdout;  // the messages the model says the store writes
  size_t operations = 0;        // steps run, those inside walks included
};

// The nodes that were never used sit in the free lists untouched by correct code, but walking
// them costs a pool per step. With `at_ends` they are checked whole before the first and after the
// last step, and between steps only where they join the used part of the lists.
enum class UnusedNodeChecks { every_step, at_ends };

// Reads operations until the bytes or `max_operations` run out, or the first disagreement, on
// `store`, which must be as make_bare_system leaves it; the objects and groups the run leaves are
// the caller's to release. Sets g_system to the store for the process-wide forms, and back.
ModelRun run_store_model(NuvraSystem* store, const uint8_t* data, size_t size,
                         size_t max_operations, UnusedNodeChecks unused);
