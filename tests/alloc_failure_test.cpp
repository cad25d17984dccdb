// What the store does when the heap refuses an allocation: nothing is half-changed.
#include <gtest/gtest.h>

#include "nuvra.h"
#include "tests/support/failing_alloc.h"
#include "tests/support/store.h"

namespace {

// A failed creation must leave three things as they were: the free list, the identifier count and
// the top-level list. The first object, made while the heap still works, shows that the rollback
// holds in a store already in use.
TEST(AllocationFailure, CreationReturnsZeroAndKeepsTheNodeFree) {
  BareSystem system = make_bare_system();
  ObjectManager* objects = &system->objects;
  ASSERT_EQ(objects_create(objects, KIND_LABEL, 1, 2, 3, 4), 1);
  // Read before the failure, as this is the node a creation would take next.
  ObjectNode* next_free = list_first(&objects->free_objects);

  int32_t id;
  {
    FailingAllocations failing;
    id = objects_create(objects, KIND_BUTTON, 5, 6, 7, 8);
    EXPECT_GT(FailingAllocations::refused(), 0);
  }
  EXPECT_EQ(id, 0);
  EXPECT_EQ(list_first(&objects->free_objects), next_free) << "the node stays first in line";
  EXPECT_EQ(next_free->prev, &objects->free_objects.head);
  EXPECT_EQ(objects->top_level.count, 1u) << "no identifier was used up";
  EXPECT_EQ(list_nodes(&objects->top_level).size(), 1u);

  // The repeated call gets identifier 2, not 3, and the node noted above.
  EXPECT_EQ(objects_create(objects, KIND_BUTTON, 5, 6, 7, 8), 2);
  EXPECT_EQ(objects->top_level.tail.prev, next_free);
}

TEST(AllocationFailure, KindsWithoutPayloadNeedNoHeap) {
  BareSystem system = make_bare_system();
  FailingAllocations failing;
  // Kind 7 carries no payload, and the refusal count of 0 shows that no allocation was even tried.
  EXPECT_EQ(objects_create(&system->objects, 7, 0, 0, 1, 1), 1);
  EXPECT_EQ(FailingAllocations::refused(), 0);
}

TEST(AllocationFailure, AGroupThatCannotGrowKeepsItsMembers) {
  BareSystem system = make_bare_system();
  ObjectManager* objects = &system->objects;
  // The two groups cover both ways to grow: this one has no array yet, the other must enlarge one
  // that holds two members.
  const int32_t empty = objects_create_group(objects);
  const int32_t handle = objects_create_group(objects);
  objects_add_to_group(objects, handle, 7);
  objects_add_to_group(objects, handle, 8);
  GroupNode* group = objects_find_group(objects, handle);
  const int32_t* members = group->members;
  {
    FailingAllocations failing;
    objects_add_to_group(objects, handle, 9);
    objects_add_to_group(objects, empty, 9);
    EXPECT_EQ(FailingAllocations::refused(), 2);
  }
  ASSERT_EQ(group->member_count, 2u);
  EXPECT_EQ(group->members, members);
  EXPECT_EQ(group->members[0], 7);
  EXPECT_EQ(group->members[1], 8);
  EXPECT_EQ(objects_find_group(objects, empty)->member_count, 0u);
  EXPECT_EQ(objects_find_group(objects, empty)->members, nullptr);

  // With the heap back, the third member follows the two that were kept.
  objects_add_to_group(objects, handle, 9);
  ASSERT_EQ(group->member_count, 3u);
  EXPECT_EQ(group->members[2], 9);
}

}  // namespace
