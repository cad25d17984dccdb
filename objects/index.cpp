// objects/index.cpp: the id and group tables, traversal keys, and the marks indexed passes skip.
#include "objects/index.h"

#include <algorithm>
#include <bit>

#include "objects/records.h"
#include "objects/tree.h"

// Keeps lookup tables beside the object and group pools. Identifiers resolve through a hash table,
// and a group's resolved members stay in a shared slot store until a removal changes the serial
// they were filed under. Each object's place in the tree is mirrored as a pair of order numbers,
// so a pass under way can tell from a few frontiers what lies behind it. A move upsets that
// comparison: index_before_move must run while the old place still holds, index_after_move once
// the new one does.
static_assert(INDEX_OBJECTS == OBJECT_POOL_SIZE && HIT_OBJECTS == OBJECT_POOL_SIZE);
static_assert(INDEX_GROUPS == GROUP_POOL_SIZE);

namespace {

constexpr uint32_t kIdMask = INDEX_ID_SLOTS - 1;

// Identifiers are given in sequence: Fibonacci hashing spreads any run of them evenly.
uint32_t home_of(uint32_t id) { return (id * 0x9E3779B1u) >> (32 - 17); }

uint32_t pool_index(ObjectManager* objects, const ObjectNode* node) {
  return uint32_t(node - objects->nodes);
}

void file_for_pointer(ObjectManager* objects, ObjectNode* node) {
  const Corner corner = tree_corner(node);
  hit_grid_place(&objects->index.grid, pool_index(objects, node), corner.x, corner.y, node->width,
                 node->height);
}

}  // namespace

// Probes onward from the home slot until the id or an empty slot turns up, so the table must never
// fill. Id 0 marks an empty slot, hence the early return.
ObjectNode* index_find(ObjectManager* objects, int32_t id) {
  if (id <= 0) return nullptr;
  const IdSlot* const ids = objects->index.ids;
  for (uint32_t at = home_of(uint32_t(id));; at = (at + 1) & kIdMask) {
    if (ids[at].id == uint32_t(id)) return &objects->nodes[ids[at].node];
    if (!ids[at].id) return nullptr;
  }
}

MemberCursor index_begin_members(ObjectManager* objects, GroupNode* group) {
  // Serves a group needing more slots than the whole store: its room of 0 makes
  // index_look_up_member answer from the cursor and never write here.
  static GroupMembers none{};
  ObjectIndex& index = objects->index;
  GroupMembers* const kept = &index.group_members[group - objects->group_nodes];
  if (kept->resets != index.member_resets)
    *kept = GroupMembers{0, 0, 0, index.member_serial, index.member_resets};
  // A removal since the last visit may have made kept slots stale, so they are refilled; the room
  // stays the group's.
  if (kept->serial != index.member_serial) {
    kept->count = 0;
    kept->serial = index.member_serial;
  }
  const uint32_t count = group->member_count;
  if (count > kept->room) {
    const uint32_t room = std::bit_ceil(count);
    if (room > INDEX_MEMBER_SLOTS) return MemberCursor{&none, index.member_serial, {}};
    if (index.member_slots_used + room > INDEX_MEMBER_SLOTS) {
      // Every group's slots are given up, also by the visits under way, and handed out afresh.
      index.member_slots_used = 0;
      // Makes every other group drop its start and room when next visited; the new serial below
      // keeps cursors under way from writing into slots handed out again.
      ++index.member_resets;
      *kept = GroupMembers{0, 0, 0, ++index.member_serial, index.member_resets};
    }
    // Moved up to the end of those handed out: what is left behind is reused after a reset.
    const uint32_t start = index.member_slots_used;
    std::copy_n(index.member_slots + kept->start, kept->count, index.member_slots + start);
    kept->start = start;
    kept->room = room;
    index.member_slots_used += room;
  }
  return MemberCursor{kept, index.member_serial, {}};
}

const MemberSlot* index_look_up_member(ObjectManager* objects, MemberCursor* cursor, int32_t id,
                                       uint32_t at) {
  ObjectIndex& index = objects->index;
  const ObjectNode* const node = index_find(objects, id);
  const MemberSlot found = node ? MemberSlot{uint32_t(id), uint16_t(pool_index(objects, node)), 1,
                                             node->kind, node->payload}
                                : MemberSlot{uint32_t(id), 0, 0, 0, nullptr};
  GroupMembers* const kept = cursor->kept;
  // Slots fill in member order without gaps, so a position past the count is not stored. The
  // answer then lives in the cursor, until its next such lookup.
  if (cursor->serial != index.member_serial || at > kept->count || at >= kept->room) {
    cursor->found = found;
    return &cursor->found;
  }
  MemberSlot* const slot = &index.member_slots[kept->start + at];
  *slot = found;
  if (at == kept->count) ++kept->count;
  return slot;
}

GroupNode* index_find_group(ObjectManager* objects, int32_t handle) {
  // The low 15 bits choose; 0 there is the group whose number is 0x8000.
  const uint32_t low = uint32_t(handle) & 0x7FFFu;
  // Entries hold the pool index plus one, leaving 0 for no group; handle 0x80000003 reads entry 2.
  const uint16_t node = objects->index.groups[(low ? low : 0x8000u) - 1];
  return node ? &objects->group_nodes[node - 1] : nullptr;
}

// The group must already be appended, as the list's count serves as its number.
void index_add_group(ObjectManager* objects, GroupNode* group) {
  objects->index.groups[objects->groups.count - 1] = uint16_t(group - objects->group_nodes + 1);
}

void index_add_object(ObjectManager* objects, ObjectNode* node) {
  ObjectIndex& index = objects->index;
  const uint32_t at_pool = pool_index(objects, node);
  uint32_t at = home_of(node->id);
  while (index.ids[at].id) at = (at + 1) & kIdMask;
  index.ids[at] = IdSlot{node->id, at_pool};
  index.order[at_pool] = ++index.order_clock;
  index.moved_at[at_pool] = index.move_clock;
  file_for_pointer(objects, node);
}

void index_remove_object(ObjectManager* objects, ObjectNode* node) {
  ObjectIndex& index = objects->index;
  IdSlot* const ids = index.ids;
  uint32_t hole = home_of(node->id);
  while (ids[hole].id != node->id) hole = (hole + 1) & kIdMask;
  // Backward shift: every later entry of the run that may sit in the hole moves into it.
  for (uint32_t at = (hole + 1) & kIdMask; ids[at].id; at = (at + 1) & kIdMask) {
    const uint32_t home = home_of(ids[at].id);
    // An entry whose home lies after the hole must stay, or probes from its home would miss it.
    // With the hole at 10, an entry at 12 with home 9 moves (3 >= 2), one with home 11 stays (1 <
    // 2).
    if (((at - home) & kIdMask) >= ((at - hole) & kIdMask)) {
      ids[hole] = ids[at];
      hole = at;
    }
  }
  ids[hole] = IdSlot{};
  ++index.member_serial;
  const uint32_t at_pool = pool_index(objects, node);
  hit_grid_unplace(&index.grid, at_pool);
  hit_grid_set_settled(&index.grid, at_pool, true);
  index.order[at_pool] = 0;
}

// A move changes the object's key: what the passes under way passed over by its old key is
// written down first.
void index_before_move(ObjectManager* objects, ObjectNode* node) {
  uint32_t& mark = objects->visit_mark[pool_index(objects, node)];
  for (const IndexedPass* pass = objects->index.passes; pass; pass = pass->outer)
    if (mark < pass->serial && index_visited(objects, pass, node)) mark = pass->serial;
}

// The fresh move clock exceeds that of every frontier already set, so for those only the marks
// from index_before_move count.
void index_after_move(ObjectManager* objects, ObjectNode* node) {
  ObjectIndex& index = objects->index;
  const uint32_t at_pool = pool_index(objects, node);
  index.order[at_pool] = ++index.order_clock;
  index.moved_at[at_pool] = ++index.move_clock;
  file_for_pointer(objects, node);
  ++index.placements;
}

void index_rect_changed(ObjectManager* objects, ObjectNode* node) {
  file_for_pointer(objects, node);
  for (ObjectNode* child = node->first_child; child && child != node; child = child->next)
    file_for_pointer(objects, child);
  ++objects->index.placements;
}

bool index_live(ObjectManager* objects, const ObjectNode* node) {
  return objects->index.order[pool_index(objects, node)] != 0;
}

// A parent sorts before its children, and they before the next top-level object: with orders 5 for
// the parent, 9 for its child and 7 for the next, {5, 0}, {5, 9}, {7, 0}.
OrderKey index_key(ObjectManager* objects, const ObjectNode* node) {
  const uint64_t* const order = objects->index.order;
  if (node->parent)
    return OrderKey{order[pool_index(objects, node->parent)], order[pool_index(objects, node)]};
  return OrderKey{order[pool_index(objects, node)], 0};
}

bool index_visited(ObjectManager* objects, const IndexedPass* pass, const ObjectNode* node) {
  const uint32_t at_pool = pool_index(objects, node);
  if (objects->visit_mark[at_pool] >= pass->serial || objects->index.swept >= pass->serial)
    return true;
  const uint64_t moved = objects->index.moved_at[at_pool];
  // Clocks never fall along the array while keys do, so the first frontier set since the object's
  // last move has the largest key that applies, and it alone decides.
  for (uint32_t i = 0; i < pass->frontier_count; ++i)
    if (pass->frontiers[i].clock >= moved) return index_key(objects, node) < pass->frontiers[i].key;
  return false;
}

void index_push_frontier(ObjectManager* objects, IndexedPass* pass, const ObjectNode* node) {
  const OrderKey key = index_key(objects, node);
  const uint64_t clock = objects->index.move_clock;
  uint32_t& count = pass->frontier_count;
  // A frontier set since the same moves with a larger key covers all this one would.
  if (count && pass->frontiers[count - 1].clock == clock && key < pass->frontiers[count - 1].key)
    return;
  while (count && !(key < pass->frontiers[count - 1].key)) --count;
  // The count is a reference to the pass's own, so it is 0 again after this call.
  if (count == INDEX_FRONTIERS) index_write_marks(objects, pass);
  pass->frontiers[count++] = {key, clock};
}

// Walks the whole tree to turn what the frontiers imply into marks; they may be dropped only after
// the walk, which still reads them.
void index_write_marks(ObjectManager* objects, IndexedPass* pass) {
  ObjectNode* const end = list_end(&objects->top_level);
  for (ObjectNode* node = list_first(&objects->top_level); node != end; node = tree_next(node)) {
    uint32_t& mark = objects->visit_mark[pool_index(objects, node)];
    if (mark < pass->serial && index_visited(objects, pass, node)) mark = pass->serial;
  }
  pass->frontier_count = 0;
}
