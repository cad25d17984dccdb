// tests/support/store.h: a system record with its pools laid and nothing else: no SDL, no font.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "nuvra.h"

struct BareSystemDeleter {
  void operator()(NuvraSystem* system) const;  // release_store_blocks, then the record
};
using BareSystem = std::unique_ptr<NuvraSystem, BareSystemDeleter>;

BareSystem make_bare_system();

// Frees what the objects in the tree own and the groups' members. Free nodes own nothing, so a
// removal that forgot a payload shows as a leak.
void release_store_blocks(NuvraSystem* system);

// Walks a list from head to tail, checking the back links on the way.
std::vector<ObjectNode*> list_nodes(ObjectList* list);
// The identifiers of the tree in traversal order.
std::vector<uint32_t> traversal_ids(ObjectManager* objects);

// The store's two messages, as the bytes that reach standard output.
// "오브젝트가 없는데....?"
inline constexpr char kAttachRefusedOutput[] =
    "\xec\x98\xa4\xeb\xb8\x8c\xec\xa0\x9d\xed\x8a\xb8\xea\xb0\x80 "
    "\xec\x97\x86\xeb\x8a\x94\xeb\x8d\xb0....?\n";
// "오브젝트가 없는데!?"
inline constexpr char kNoGroupOutput[] =
    "\xec\x98\xa4\xeb\xb8\x8c\xec\xa0\x9d\xed\x8a\xb8\xea\xb0\x80 "
    "\xec\x97\x86\xeb\x8a\x94\xeb\x8d\xb0!?\n";
