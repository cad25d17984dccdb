// objects/lists.cpp: the list operations, the same for object and group lists.
#include "objects/lists.h"

namespace {

template <class List>
void init(List* list) {
  // An empty list is its two sentinels pointing at each other, so append and take_first never meet
  // a null link.
  list->head.prev = list->head.next = &list->tail;
  list->tail.prev = list->tail.next = &list->head;
}

template <class List, class Node>
Node* append(List* list, Node* node) {
  // In an empty list this is the head sentinel, so the first node needs no case of its own.
  Node* last = list->tail.prev;
  last->next = node;
  node->prev = last;
  node->next = &list->tail;
  list->tail.prev = node;
  return node;
}

template <class List>
auto* take_first(List* list) {
  auto* first = list->head.next;
  // The tail must stay linked, so an empty list is left untouched and the caller compares the
  // result with list_end. A node that is taken keeps its own old links.
  if (first == &list->tail) return first;
  list->head.next = first->next;
  first->next->prev = &list->head;
  return first;
}

// A group's id word keeps its number, with bit 15 set, in the high half.
uint32_t group_id_word(uint32_t number) { return (number | 0x8000u) << 16; }

}  // namespace

void list_init(ObjectList* list) { init(list); }
ObjectNode* list_first(ObjectList* list) { return list->head.next; }
ObjectNode* list_end(ObjectList* list) { return &list->tail; }
ObjectNode* list_append(ObjectList* list, ObjectNode* node) { return append(list, node); }

// The count goes up before it is used and taking a node does not lower it, so numbers do not shift
// when nodes leave.
int32_t list_append_numbered(ObjectList* list, ObjectNode* node) {
  node->id = ++list->count;
  append(list, node);
  return int32_t(node->id);
}

ObjectNode* list_take_first(ObjectList* list) { return take_first(list); }

void list_init(GroupList* list) { init(list); }
GroupNode* list_first(GroupList* list) { return list->head.next; }
GroupNode* list_end(GroupList* list) { return &list->tail; }
GroupNode* list_append(GroupList* list, GroupNode* node) { return append(list, node); }

// The node and the caller get different forms of the number: for group 3 the node stores
// 0x80030000, while the returned handle is 0x80000003, negative as an int32_t.
int32_t list_append_numbered(GroupList* list, GroupNode* node) {
  const uint32_t number = ++list->count;
  node->id = group_id_word(number);
  append(list, node);
  return int32_t(0x80000000u | number);
}

GroupNode* list_take_first(GroupList* list) { return take_first(list); }
