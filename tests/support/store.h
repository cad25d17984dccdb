// tests/support/store.h: a system record with its pools laid and nothing else: no SDL, no font.
#pragma once
#include <memory>
#include <vector>

#include "nuvra.h"

struct BareSystemDeleter {
  void operator()(NuvraSystem* system) const;  // releases payloads, lines and members too
};
using BareSystem = std::unique_ptr<NuvraSystem, BareSystemDeleter>;

BareSystem make_bare_system();

// Walks a list from head to tail, checking the back links on the way.
std::vector<ObjectNode*> list_nodes(ObjectList* list);
