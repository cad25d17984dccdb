// tests/support/store.cpp: bare system records for the object store's tests.
#include "tests/support/store.h"

#include <gtest/gtest.h>

#include <cstdlib>

void BareSystemDeleter::operator()(NuvraSystem* system) const {
  ObjectManager& objects = system->objects;
  for (ObjectNode& node : objects.nodes) {
    if (node.payload && node.kind == KIND_LIST) std::free(static_cast<ListData*>(node.payload)->lines);
    std::free(node.payload);
  }
  for (GroupNode& group : objects.group_nodes) std::free(group.members);
  std::free(system);
}

BareSystem make_bare_system() {
  auto* system = static_cast<NuvraSystem*>(std::calloc(1, sizeof(NuvraSystem)));
  objects_lay_pools(&system->objects);
  return BareSystem(system);
}

std::vector<ObjectNode*> list_nodes(ObjectList* list) {
  std::vector<ObjectNode*> nodes;
  ObjectNode* before = &list->head;
  for (ObjectNode* node = list_first(list); node != list_end(list); node = node->next) {
    EXPECT_EQ(node->prev, before);
    nodes.push_back(node);
    before = node;
  }
  EXPECT_EQ(list->tail.prev, before);
  return nodes;
}
