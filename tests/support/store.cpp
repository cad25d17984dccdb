// tests/support/store.cpp: bare system records for the object store's tests and fuzzing.
#include "tests/support/store.h"

#include <cstdlib>

// Builds a system record from zeroed memory with its pools laid, and takes it down by freeing what
// tree nodes and groups own before the record itself, since the walks read lists inside it.
void BareSystemDeleter::operator()(NuvraSystem* system) const {
  release_store_blocks(system);
  std::free(system);
}

void release_store_blocks(NuvraSystem* system) {
  ObjectManager& objects = system->objects;
  ObjectNode* const end = list_end(&objects.top_level);
  for (ObjectNode* node = list_first(&objects.top_level); node != end; node = tree_next(node)) {
    // A list's lines are a block of their own, reached through the payload, so they go first.
    if (node->payload && node->kind == KIND_LIST)
      std::free(static_cast<ListData*>(node->payload)->lines);
    std::free(node->payload);
  }
  GroupNode* const groups_end = list_end(&objects.groups);
  for (GroupNode* group = list_first(&objects.groups); group != groups_end; group = group->next)
    std::free(group->members);
}

BareSystem make_bare_system() {
  // Memory from calloc matches the deleter's free.
  auto* system = static_cast<NuvraSystem*>(std::calloc(1, sizeof(NuvraSystem)));
  objects_lay_pools(&system->objects);
  return BareSystem(system);
}

std::vector<uint32_t> traversal_ids(ObjectManager* objects) {
  std::vector<uint32_t> ids;
  ObjectNode* const end = list_end(&objects->top_level);
  for (ObjectNode* node = list_first(&objects->top_level); node != end; node = tree_next(node))
    ids.push_back(node->id);
  return ids;
}
