// tests/support/list_nodes.cpp: list walks that check their links as gtest expectations.
#include <gtest/gtest.h>

#include "tests/support/store.h"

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
