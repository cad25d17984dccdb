// The node pools, the free lists and object creation, on a bare system record.
#include <gtest/gtest.h>

#include <cstring>

#include "nuvra.h"
#include "tests/support/store.h"

namespace {

// Checks how nodes pass from fixed pools through the free lists to the list of live objects.
// Creation takes the first free node and appends it, numbered, to the top-level list, so on a
// fresh record the nth object is node n - 1 and has id n; the fixture's tests use this to find
// nodes by index. The tests outside the fixture need no system: they work on lists and nodes of
// their own, or on packed colours.
bool all_zero(const void* bytes, size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i)
    if (p[i]) return false;
  return true;
}

// GoogleTest builds a new fixture object for each test, so every one starts with full pools and
// numbering from 1.
class Store : public testing::Test {
 protected:
  BareSystem system = make_bare_system();
  // Must stay below system: members are initialised in order of declaration, and this one reads
  // it.
  ObjectManager* objects = &system->objects;
};

TEST_F(Store, PoolsAreLaidOntoFreeListsInPoolOrder) {
  std::vector<ObjectNode*> free_nodes = list_nodes(&objects->free_objects);
  // Stops the test on a wrong length, so the indexing below stays in range.
  ASSERT_EQ(free_nodes.size(), OBJECT_POOL_SIZE);
  for (uint32_t i = 0; i < OBJECT_POOL_SIZE; ++i) {
    ASSERT_EQ(free_nodes[i], &objects->nodes[i]);
    ASSERT_EQ(free_nodes[i]->id, i + 1) << "provisional number of node " << i;
  }
  EXPECT_EQ(objects->free_objects.count, OBJECT_POOL_SIZE);

  uint32_t groups = 0;
  // Starting from the head sentinel lets the first group's prev be checked like the others.
  GroupNode* before = &objects->free_groups.head;
  for (GroupNode* g = list_first(&objects->free_groups); g != list_end(&objects->free_groups);
       g = g->next, ++groups) {
    ASSERT_EQ(g, &objects->group_nodes[groups]);
    ASSERT_EQ(g->prev, before);
    // The number takes the upper half of the word, with its top bit set: the first group has (1 |
    // 0x8000) << 16, which is 0x80010000.
    ASSERT_EQ(g->id, ((groups + 1) | 0x8000u) << 16);
    before = g;
  }
  EXPECT_EQ(groups, GROUP_POOL_SIZE);
  EXPECT_EQ(objects->free_groups.tail.prev, &objects->group_nodes[GROUP_POOL_SIZE - 1]);

  for (ObjectList* empty : {&objects->top_level}) {
    EXPECT_EQ(empty->count, 0u);
    // An empty list is a closed ring of its two sentinels, linked to each other in both
    // directions.
    EXPECT_EQ(empty->head.next, &empty->tail);
    EXPECT_EQ(empty->tail.prev, &empty->head);
    EXPECT_EQ(empty->head.prev, &empty->tail);
    EXPECT_EQ(empty->tail.next, &empty->head);
  }
  EXPECT_EQ(objects->groups.count, 0u);
  EXPECT_EQ(objects->groups.head.next, &objects->groups.tail);
  EXPECT_EQ(objects->current_id, 0u);
}

struct KindCase {
  const char* name;
  int kind;
  size_t payload_size;  // 0: no payload
};
// Only the low eight bits of a kind are kept, so 256 becomes 0 and gets a label's payload. Kind 7
// has no payload, yet still takes a node and an id.
constexpr KindCase kKindCases[] = {
    {"label", KIND_LABEL, sizeof(LabelData)},
    {"button", KIND_BUTTON, sizeof(ButtonData)},
    {"panel", KIND_PANEL, sizeof(PanelData)},
    {"list", KIND_LIST, sizeof(ListData)},
    {"kind 7", 7, 0},
    {"kind 256 is a label", 256, sizeof(LabelData)},
};

TEST_F(Store, CreationNumbersEveryKindAndZeroFillsItsPayload) {
  uint32_t expected_id = 1;
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.name);
    const int32_t id = objects_create(objects, c.kind, 10, 110, 250, 240);
    ASSERT_EQ(id, int32_t(expected_id));
    ObjectNode* node = &objects->nodes[expected_id - 1];  // nodes are taken in pool order
    EXPECT_EQ(node->id, expected_id);
    EXPECT_EQ(node->kind, uint8_t(c.kind));
    EXPECT_EQ(node->visible, 1);
    EXPECT_EQ(node->state, STATE_NORMAL);
    EXPECT_EQ(node->x, 10);
    EXPECT_EQ(node->y, 110);
    EXPECT_EQ(node->width, 250);
    EXPECT_EQ(node->height, 240);
    EXPECT_EQ(node->parent, nullptr);
    EXPECT_EQ(node->first_child, nullptr);
    EXPECT_EQ(objects->top_level.tail.prev, node) << "a new object is the last top-level one";
    if (c.payload_size) {
      ASSERT_NE(node->payload, nullptr);
      // Compares raw bytes, so fields that have no check of their own are covered too.
      EXPECT_TRUE(all_zero(node->payload, c.payload_size));
    } else {
      EXPECT_EQ(node->payload, nullptr);
    }
    ++expected_id;
  }
  // expected_id has moved one past the last id: after six cases it is 7, with 6 objects listed and
  // nodes[6] the first free.
  EXPECT_EQ(objects->top_level.count, expected_id - 1);
  EXPECT_EQ(list_nodes(&objects->top_level).size(), expected_id - 1);
  EXPECT_EQ(list_first(&objects->free_objects), &objects->nodes[expected_id - 1]);
}

TEST_F(Store, NewButtonAndListStartEmpty) {
  objects_create(objects, KIND_BUTTON, 0, 0, 1, 1);
  objects_create(objects, KIND_LIST, 0, 0, 1, 1);
  // The button was created first and so is node 0; the list is node 1.
  const auto* button = static_cast<ButtonData*>(objects->nodes[0].payload);
  EXPECT_STREQ(button->text_block.text, "");
  EXPECT_EQ(button->text_block.h_align, 0);
  EXPECT_EQ(button->text_block.v_align, 0);
  for (const StateBlock& s : button->states) {
    EXPECT_EQ(s.border, 0);
    EXPECT_EQ(s.colour, 0u);
    EXPECT_EQ(s.alpha, 0);
    EXPECT_EQ(s.texture, 0u);
  }
  const auto* list = static_cast<ListData*>(objects->nodes[1].payload);
  EXPECT_EQ(list->line_count, 0);
  EXPECT_EQ(list->lines, nullptr);
}

TEST_F(Store, SystemAndProcessWideFormsCutToSixteenBits) {
  // The process-wide forms find their system through g_system, so it has to point at the fixture's
  // record while they run.
  g_system = system.get();
  const int32_t button = create_button(10, 110, 250, 250);
  // Coordinates and sizes keep their low sixteen bits: 65543 becomes 7, -1 becomes 65535, 70000
  // becomes 4464 and 65535 stays as it is.
  const int32_t cut = system_create(system.get(), KIND_PANEL, 65536 + 7, -1, 70000, 65535);
  const int32_t label = create_label(1, 2, 3, 4);
  const int32_t panel = create_panel(1, 2, 3, 4);
  const int32_t list = create_list(1, 2, 3, 4);
  // Cleared before the checks, so the global does not outlive the record the fixture owns.
  g_system = nullptr;

  EXPECT_EQ(button, 1);
  EXPECT_EQ(objects->nodes[0].kind, KIND_BUTTON);
  EXPECT_EQ(objects->nodes[0].x, 10);
  EXPECT_EQ(objects->nodes[0].y, 110);
  EXPECT_EQ(objects->nodes[0].width, 250);
  EXPECT_EQ(objects->nodes[0].height, 250);

  EXPECT_EQ(cut, 2);
  EXPECT_EQ(objects->nodes[1].x, 7);
  EXPECT_EQ(objects->nodes[1].y, 65535);
  EXPECT_EQ(objects->nodes[1].width, 70000 - 65536);
  EXPECT_EQ(objects->nodes[1].height, 65535);

  EXPECT_EQ(label, 3);
  EXPECT_EQ(objects->nodes[2].kind, KIND_LABEL);
  EXPECT_EQ(panel, 4);
  EXPECT_EQ(objects->nodes[3].kind, KIND_PANEL);
  EXPECT_EQ(list, 5);
  EXPECT_EQ(objects->nodes[4].kind, KIND_LIST);
}

TEST_F(Store, ExhaustedPoolReturnsZeroAndLeavesEveryObjectIntact) {
  // The kinds cycle through 1, 2, 3, 0 and x carries the object's number, so a node that was
  // overwritten or handed out twice would show in the last loop.
  for (uint32_t i = 1; i <= OBJECT_POOL_SIZE; ++i)
    ASSERT_EQ(objects_create(objects, int(i % 4), uint16_t(i), 2, 3, 4), int32_t(i));
  EXPECT_EQ(list_first(&objects->free_objects), list_end(&objects->free_objects));

  // The refusal covers a kind with a payload and one without. Neither attempt may raise the count
  // checked next.
  EXPECT_EQ(objects_create(objects, KIND_BUTTON, 1, 1, 1, 1), 0);
  EXPECT_EQ(objects_create(objects, 9, 1, 1, 1, 1), 0);

  EXPECT_EQ(objects->top_level.count, OBJECT_POOL_SIZE);
  // The free list's sentinels were not handed out: it is still a well-formed empty list.
  EXPECT_EQ(objects->free_objects.head.next, &objects->free_objects.tail);
  EXPECT_EQ(objects->free_objects.tail.prev, &objects->free_objects.head);
  std::vector<ObjectNode*> top = list_nodes(&objects->top_level);
  ASSERT_EQ(top.size(), OBJECT_POOL_SIZE);
  for (uint32_t i = 0; i < OBJECT_POOL_SIZE; ++i) {
    ASSERT_EQ(top[i], &objects->nodes[i]);
    ASSERT_EQ(top[i]->id, i + 1);
    ASSERT_EQ(top[i]->x, uint16_t(i + 1));
    ASSERT_EQ(top[i]->kind, uint8_t((i + 1) % 4));
  }
}

TEST(Lists, TakeFirstAndAppendKeepLinksWhole) {
  ObjectList list{};
  // A zeroed list has null links; list_init joins the sentinels, which the other operations rely
  // on.
  list_init(&list);
  ObjectNode a{}, b{};
  // Callers recognise an empty list by comparing with list_end, since the result is not null.
  EXPECT_EQ(list_take_first(&list), list_end(&list)) << "an empty list hands out its tail";
  EXPECT_EQ(list.head.next, &list.tail);

  EXPECT_EQ(list_append(&list, &a), &a);
  // The number comes from the list's count, not from its length: a was appended without counting,
  // so b gets 1 although it is the second node.
  EXPECT_EQ(list_append_numbered(&list, &b), 1);
  EXPECT_EQ(b.id, 1u);
  EXPECT_EQ(a.id, 0u) << "list_append numbers nothing";
  EXPECT_EQ(list.count, 1u);
  EXPECT_EQ(list_first(&list), &a);
  EXPECT_EQ(a.next, &b);
  EXPECT_EQ(b.prev, &a);

  EXPECT_EQ(list_take_first(&list), &a);
  EXPECT_EQ(list_first(&list), &b);
  // Taking the first node joins its successor to the head, so b now follows the sentinel directly.
  EXPECT_EQ(b.prev, &list.head);
  EXPECT_EQ(list_take_first(&list), &b);
  EXPECT_EQ(list.head.next, &list.tail);
  EXPECT_EQ(list.tail.prev, &list.head);
  EXPECT_EQ(list.count, 1u) << "taking does not count";
}

TEST(Lists, GroupNumberingGivesHandleAndIdWord) {
  GroupList list{};
  list_init(&list);
  GroupNode first{}, second{};
  // The returned handle is the number with the top bit set, negative as an int32_t. The id word
  // holds the same number in its upper half, so group 1 returns 0x80000001 but stores 0x80010000.
  EXPECT_EQ(uint32_t(list_append_numbered(&list, &first)), 0x80000001u);
  EXPECT_EQ(list_append_numbered(&list, &second), int32_t(0x80000002u));
  EXPECT_EQ(first.id, 0x80010000u);
  EXPECT_EQ(second.id, 0x80020000u);
  EXPECT_EQ(first.next, &second);
  EXPECT_EQ(second.prev, &first);
  EXPECT_EQ(list.count, 2u);
}

TEST(Colours, PackedChannels) {
  // Red takes the lowest byte, green the second and blue the third; the top byte stays zero.
  EXPECT_EQ(pack_colour(255, 0, 0), 0x000000FFu);  // pure red
  EXPECT_EQ(pack_colour(0, 255, 0), 0x0000FF00u);
  EXPECT_EQ(pack_colour(0, 0, 255), 0x00FF0000u);  // pure blue
}

}  // namespace
