// Groups on a bare system record: handles, matching, members and the group rule.
#include <gtest/gtest.h>

#include <string>

#include "nuvra.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/store.h"

namespace {

using Ids = std::vector<uint32_t>;

// Every test works on its own newly made system record. The helpers read the group nodes straight
// from the pool inside that record, so a test can compare what is stored with what a visit through
// the group rule reaches.
class Groups : public testing::Test {
 protected:
  BareSystem system = make_bare_system();
  ObjectManager* objects = &system->objects;

  // Groups are numbered from one and the pool array from zero: group(1) is group_nodes[0]. Number
  // 0 has no node and must not be passed.
  GroupNode* group(uint32_t number) { return &objects->group_nodes[number - 1]; }
  // Copies the stored words as they are, without looking up any object. A group without members
  // has a null array and a count of 0, which gives an empty list.
  Ids members(uint32_t number) {
    const GroupNode* g = group(number);
    return Ids(g->members, g->members + g->member_count);
  }
  // The objects the group rule reaches for an identifier, in visiting order.
  Ids targets(int32_t id) {
    Ids ids;
    objects_for_each_target(objects, id, [&](ObjectNode* node) { ids.push_back(node->id); });
    return ids;
  }
  // Every group's members and count: equal snapshots mean no group changed.
  std::vector<Ids> all_members() {
    std::vector<Ids> all;
    // Reads the first eight nodes of the pool, whether created or not, so a write into a node
    // still on the free list shows too.
    for (uint32_t n = 1; n <= 8; ++n) {
      all.push_back(members(n));
      // The count goes in as one more element after the members.
      all.back().push_back(group(n)->member_count);
    }
    return all;
  }
};

TEST_F(Groups, HandlesAndIdWordsCountFromOne) {
  const int32_t first = objects_create_group(objects);
  const int32_t second = objects_create_group(objects);
  // The handle is the top bit with the group's number below it: 0x80000001 read as a signed value
  // is -2147483647.
  EXPECT_EQ(first, -2147483647);
  EXPECT_EQ(uint32_t(first), 0x80000001u);
  EXPECT_EQ(uint32_t(second), 0x80000002u);
  // The id word holds the number in its high half with bit 15 of that half set: (1 | 0x8000) << 16
  // is 0x80010000.
  EXPECT_EQ(group(1)->id, 0x80010000u);
  EXPECT_EQ(group(2)->id, 0x80020000u);
  EXPECT_EQ(objects->groups.count, 2u);
  EXPECT_EQ(list_first(&objects->groups), group(1));
  EXPECT_EQ(group(1)->next, group(2));
  EXPECT_EQ(group(2)->next, list_end(&objects->groups));
  EXPECT_EQ(list_first(&objects->free_groups), group(3));
  // Taking nodes 1 and 2 leaves node 3 first in the free list, linked back to the head sentinel.
  EXPECT_EQ(group(3)->prev, &objects->free_groups.head);
  EXPECT_EQ(group(1)->member_count, 0u);
  EXPECT_EQ(group(1)->members, nullptr);
  EXPECT_EQ(targets(first), Ids{}) << "a new group has no members";
}

TEST_F(Groups, GroupsUseNoObjectIdentifiers) {
  // The calls without a system argument work on g_system. It is set back to null at the end
  // because the record goes away with the fixture.
  g_system = system.get();
  EXPECT_EQ(create_label(0, 0, 1, 1), 1);
  EXPECT_EQ(uint32_t(create_group()), 0x80000001u);
  EXPECT_EQ(uint32_t(system_create_group(system.get())), 0x80000002u);
  // Two groups were made since label 1, yet the button gets 2, the next object identifier.
  EXPECT_EQ(create_button(0, 0, 1, 1), 2);
  g_system = nullptr;
}

// The handle is unsigned so that patterns with the top bit set can be written in hex; the test
// casts it to the signed type the lookup takes.
struct MatchCase {
  const char* name;
  uint32_t handle;
  uint32_t group;  // 0: none
};
// With groups 1, 2 and 3.
constexpr MatchCase kMatchCases[] = {
    {"handle of group 1", 0x80000001u, 1},
    {"handle of group 3", 0x80000003u, 3},
    {"a positive value", 2, 2},
    {"bit 15 set", 0x80008001u, 1},
    {"other high bits", 0x7FFF0002u, 2},
    {"all high bits", 0xFFFF8003u, 3},
    {"group not yet created", 0x80000004u, 0},
    {"group 32768 not yet created", 0x80008000u, 0},
    {"low 15 bits zero", 0, 0},
};

// Masking with 0x7FFF leaves the group number: 0x80008001 gives 1 and 0xFFFF8003 gives 3. A number
// without a created group gives null, and so does 0 as long as group 32768 does not exist.
TEST_F(Groups, HandlesMatchByTheirLow15Bits) {
  for (int i = 0; i < 3; ++i) objects_create_group(objects);
  for (const MatchCase& c : kMatchCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(objects_find_group(objects, int32_t(c.handle)), c.group ? group(c.group) : nullptr);
  }
}

TEST_F(Groups, TheLastGroupIsSelectedByEveryValueWithLow15BitsZero) {
  // Creates all groups but the last, 32767 of them. The assertion ends the test at the first wrong
  // handle instead of reporting thousands.
  for (uint32_t n = 1; n < GROUP_POOL_SIZE; ++n)
    ASSERT_EQ(uint32_t(objects_create_group(objects)), 0x80000000u | n);
  const int32_t last = objects_create_group(objects);
  EXPECT_EQ(uint32_t(last), 0x80008000u);
  GroupNode* node = group(GROUP_POOL_SIZE);
  EXPECT_EQ(node->id, 0x80000000u) << "32768 | 0x8000 is 0x8000 in the high half";
  for (uint32_t handle : {0x80008000u, 0x80000000u, 0u, 0x8000u, 0x12340000u, 0xFFFF8000u}) {
    SCOPED_TRACE(handle);
    // 32768 has its low 15 bits zero, so once this group exists even a plain 0 finds it.
    EXPECT_EQ(objects_find_group(objects, int32_t(handle)), node);
  }
  EXPECT_EQ(objects_find_group(objects, 0x7FFF), group(0x7FFF));

  // The pool is spent: nothing is taken, not even a sentinel, and the groups stay as they were.
  EXPECT_EQ(objects_create_group(objects), 0);
  EXPECT_EQ(objects->groups.count, GROUP_POOL_SIZE);
  // An empty list is its two sentinels pointing at each other.
  EXPECT_EQ(objects->free_groups.head.next, &objects->free_groups.tail);
  EXPECT_EQ(objects->free_groups.tail.prev, &objects->free_groups.head);
  EXPECT_EQ(objects->groups.tail.prev, node);
  EXPECT_EQ(node->next, &objects->groups.tail);
}

TEST_F(Groups, MembersAreKeptUnchangedInTheOrderAdded) {
  for (int i = 0; i < 3; ++i) objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  const int32_t first = objects_create_group(objects);
  const int32_t second = objects_create_group(objects);
  objects_add_to_group(objects, first, 3);
  objects_add_to_group(objects, first, 1);
  objects_add_to_group(objects, first, 3);
  objects_add_to_group(objects, first, 99);
  objects_add_to_group(objects, first, second);
  objects_add_to_group(objects, first, 0);
  objects_add_to_group(objects, second, 1);
  // Nothing is checked or merged on adding: the repeated 3, the unknown 99, another group's handle
  // and 0 are all stored, the handle as its unsigned word.
  EXPECT_EQ(members(1), (Ids{3, 1, 3, 99, uint32_t(second), 0}));
  EXPECT_EQ(members(2), (Ids{1}));

  // Added twice: visited twice. No object, a group handle, 0: passed over.
  EXPECT_EQ(targets(first), (Ids{3, 1, 3}));
  // Both entries for object 3 stay in the group, but their lookups now find nothing, so only
  // object 1 is reached.
  objects_remove(objects, 3);
  EXPECT_EQ(targets(first), (Ids{1}));
  EXPECT_EQ(objects->group_nodes[0].member_count, 6u) << "removal leaves the members alone";
}

TEST_F(Groups, TheRuleReachesOneObjectForAnIdentifier) {
  objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  objects_attach(objects, 1, 2);
  objects_create_group(objects);
  objects_add_to_group(objects, int32_t(0x80000001u), 1);
  EXPECT_EQ(targets(2), (Ids{2})) << "children are found as well";
  // Neither 0 nor 7 names an object, and the handle of group 2 names no created group: each
  // reaches nothing and is no error.
  EXPECT_EQ(targets(0), Ids{});
  EXPECT_EQ(targets(7), Ids{});
  EXPECT_EQ(targets(1), (Ids{1})) << "a positive value is an identifier, never a group";
  EXPECT_EQ(targets(int32_t(0x80000002u)), Ids{});
}

// Visits may change what comes after them: each member is looked up just before its turn.
TEST_F(Groups, TheRuleLooksUpEachMemberAnew) {
  for (int i = 0; i < 4; ++i) objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  const int32_t handle = objects_create_group(objects);
  for (int32_t id : {1, 2, 3, 4}) objects_add_to_group(objects, handle, id);
  Ids visited;
  objects_for_each_target(objects, handle, [&](ObjectNode* node) {
    visited.push_back(node->id);
    // Object 3 goes during the first visit, before its own turn comes, so it must not be visited.
    if (node->id == 1) objects_remove(objects, 3);
    // Growing moves the member array while it is being read.
    for (int i = 0; i < 64; ++i) objects_add_to_group(objects, handle, 2);
  });
  EXPECT_EQ(visited, (Ids{1, 2, 4})) << "members added during the visits wait for the next pass";
  // Three visits add 64 members each: 4 + 192 = 196. Had the pass taken them in, object 2 would
  // show up again in the visited list.
  EXPECT_EQ(objects->group_nodes[0].member_count, 4u + 3 * 64);
}

// A group keeps its members' records from one visit to the next: whatever changed in between, or
// during the visits, is seen as a lookup of each member would see it.
TEST_F(Groups, VisitsAfterTheFirstSeeWhatChangedSinceAsLookupsWould) {
  // Even values of i make buttons, so objects 1, 3 and 5 are buttons and 2, 4 and 6 are labels.
  // Object 6 is left out of the group at first.
  for (int i = 0; i < 6; ++i) objects_create(objects, i % 2 ? KIND_LABEL : KIND_BUTTON, 0, 0, 1, 1);
  const int32_t handle = objects_create_group(objects);
  for (int32_t id : {1, 2, 3, 4, 5, 7}) objects_add_to_group(objects, handle, id);
  EXPECT_EQ(targets(handle), (Ids{1, 2, 3, 4, 5})) << "7 is not made yet";
  auto buttons = [&] {
    Ids ids;
    // The callback gets a kind and a payload but no identifier, so the identifier is found by
    // comparing payload addresses with those of objects 1 to 8.
    objects_for_each_payload(objects, handle, [&](uint8_t kind, void* payload) {
      for (uint32_t id = 1; id <= 8; ++id)
        if (ObjectNode* node = objects_find(objects, int32_t(id));
            kind == KIND_BUTTON && node && node->payload == payload)
          ids.push_back(id);
    });
    return ids;
  };
  EXPECT_EQ(buttons(), (Ids{1, 3, 5})) << "each payload with its kind";

  Ids visited;
  objects_for_each_target(objects, handle, [&](ObjectNode* node) {
    visited.push_back(node->id);
    // The earlier passes have already reached object 4, so a record kept from them must not be
    // used once the object is gone.
    if (node->id == 2) objects_remove(objects, 4);
  });
  EXPECT_EQ(visited, (Ids{1, 2, 3, 5})) << "removed during the visits";
  objects_remove(objects, 1);
  // Identifiers go on from the last one given and removed ones are not taken again, so the new
  // button is 7, which the group has held since before it existed.
  objects_create(objects, KIND_BUTTON, 0, 0, 1, 1);  // 7
  EXPECT_EQ(targets(handle), (Ids{2, 3, 5, 7})) << "removed and made between the visits";
  EXPECT_EQ(buttons(), (Ids{3, 5, 7}));

  // The member array is the group's record: what is written there is what the next visit reads.
  group(1)->members[1] = 6;
  // The array now reads 1, 6, 3, 4, 5, 7. Objects 1 and 4 are gone, which leaves these four in
  // order.
  EXPECT_EQ(targets(handle), (Ids{6, 3, 5, 7}));
  for (int i = 0; i < 40; ++i) objects_add_to_group(objects, handle, 3);
  // The four objects reached before, plus object 3 another 40 times.
  EXPECT_EQ(targets(handle).size(), 44u) << "grown past the room it had";
}

// Room for every group's members together is limited: groups larger than it, and groups that
// outgrow what is left of it, are visited as well as the rest.
TEST_F(Groups, GroupsBeyondTheRoomForMembersAreVisitedAlike) {
  const uint32_t made = 40000;
  for (uint32_t i = 0; i < made; ++i) objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  const int32_t small = objects_create_group(objects), large = objects_create_group(objects),
                huge = objects_create_group(objects);
  for (int32_t id : {9, 8, 7}) objects_add_to_group(objects, small, id);
  for (uint32_t id = 1; id <= made; ++id) objects_add_to_group(objects, large, int32_t(id));
  // One member more than there are slots, so this group cannot fit even when it has all of them.
  // Its members repeat objects 1, 2 and 3, which are never removed, so every member counts as a
  // visit.
  for (uint32_t i = 0; i < INDEX_MEMBER_SLOTS + 1; ++i)
    objects_add_to_group(objects, huge, int32_t(1 + i % 3));
  Ids all(made);
  for (uint32_t id = 1; id <= made; ++id) all[id - 1] = id;
  Ids small_ids{9, 8, 7};
  // The order within a round matters: visiting the groups in turn makes them compete for the same
  // slots, and each visit must still give the full list.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(targets(small), small_ids);
    // It needs more than what is left after the small one: every group's slots are handed out
    // afresh, and again when the small one grows.
    EXPECT_EQ(targets(large), all);
    objects_add_to_group(objects, small, 5);
    small_ids.push_back(5);
    EXPECT_EQ(targets(small), small_ids);
    EXPECT_EQ(targets(huge).size(), INDEX_MEMBER_SLOTS + 1);
    EXPECT_EQ(targets(large), all) << "after its slots were handed to others, round " << round;
    // Removes the highest object left, 40000 in the first round and then 39999 and 39998, so
    // dropping the last expected identifier keeps the list right. The large group still holds the
    // removed one as a member.
    objects_remove(objects, int32_t(made - round));
    all.pop_back();
    EXPECT_EQ(targets(large), all);
  }
  EXPECT_GE(objects->index.member_resets, 3u) << "the slots were handed out afresh";
}

TEST_F(Groups, AddingToAGroupNotYetCreatedSaysSoAndChangesNothing) {
  objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  EXPECT_EQ(capture_stdout([&] { objects_add_to_group(objects, int32_t(0x80000001u), 1); }),
            kNoGroupOutput);
  EXPECT_EQ(objects->groups.count, 0u);
  EXPECT_EQ(group(1)->member_count, 0u);
  EXPECT_EQ(group(1)->members, nullptr);

  for (int i = 0; i < 4; ++i) objects_create_group(objects);
  // Group 4 lies right before the missing group 5, and its one member would show a write that went
  // to the wrong node.
  objects_add_to_group(objects, int32_t(0x80000004u), 1);
  const std::vector<Ids> before = all_members();
  g_system = system.get();
  const std::string out = capture_stdout([&] {
    objects_add_to_group(objects, int32_t(0x80000005u), 1);
    // A plain 5 selects by its low 15 bits like a handle, and 0 stands for group 32768; neither
    // group has been created.
    system_add_to_group(system.get(), 5, 1);
    add_to_group(0, 1);
  });
  g_system = nullptr;
  // One message from each of the three forms of the call.
  EXPECT_EQ(out, std::string(kNoGroupOutput) + kNoGroupOutput + kNoGroupOutput);
  EXPECT_EQ(all_members(), before);
  EXPECT_EQ(members(4), (Ids{1}));
}

TEST_F(Groups, EveryAddFormStoresTheMember) {
  const int32_t handle = objects_create_group(objects);
  g_system = system.get();
  const std::string out = capture_stdout([&] {
    objects_add_to_group(objects, handle, 1);
    system_add_to_group(system.get(), handle, 2);
    add_to_group(handle, 3);
  });
  g_system = nullptr;
  EXPECT_EQ(out, "");
  // The manager, system and global forms append to the same group, in the order of the calls, and
  // print nothing when the group exists.
  EXPECT_EQ(members(1), (Ids{1, 2, 3}));
}

}  // namespace
