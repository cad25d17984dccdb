// objects/index.h: tables laid out with the pools: objects by id, groups by handle, traversal
// order by pool index, and the bookkeeping that lets a walk pass over objects without reading them.
#pragma once
#include <cstdint>
#include "input/hit_grid.h"
struct ObjectManager;
struct ObjectNode;
struct GroupNode;

inline constexpr uint32_t INDEX_OBJECTS = 65535;  // OBJECT_POOL_SIZE
inline constexpr uint32_t INDEX_GROUPS = 32768;   // GROUP_POOL_SIZE
// Twice the pool, so open addressing stays at most half full.
inline constexpr uint32_t INDEX_ID_SLOTS = 1u << 17;
// Frontiers one indexed pass keeps before it writes its passed-over marks out.
inline constexpr uint32_t INDEX_FRONTIERS = 16;

// Room for the members of every group together, as the setters last found them.
inline constexpr uint32_t INDEX_MEMBER_SLOTS = 1u << 16;

struct IdSlot {
  uint32_t id;    // 0: empty
  uint32_t node;  // pool index
};

// Where an object stands in traversal order: its top-level object's rank, then its own rank among
// that object's children (0 for the top-level object itself).
struct OrderKey {
  uint64_t top, child;
};
inline bool operator<(OrderKey a, OrderKey b) {
  return a.top < b.top || (a.top == b.top && a.child < b.child);
}

// One pass of a walk that visits only the objects a test names and passes over the rest in
// traversal order, as the plain walk would mark them: each visit's key is a frontier, and an
// object before a frontier counts as visited unless it moved after that frontier was set.
struct IndexedPass {
  IndexedPass* outer;  // the pass this one runs inside, or null
  uint32_t serial;
  bool passes_over;    // false: objects the test does not name are not visited at all
  uint32_t frontier_count;
  // Keys fall and move clocks rise from the first entry on: the first entry at or after an
  // object's last move is the largest frontier that still covers it.
  struct {
    OrderKey key;
    uint64_t clock;
  } frontiers[INDEX_FRONTIERS];
};

// A member as the last visit found it, so the next finds its records without looking it up: valid
// while no object was removed, checked against the identifier the group holds now.
struct MemberSlot {
  uint32_t id;
  uint16_t node;  // pool index
  uint8_t found;  // 0: no object had the identifier
  uint8_t kind;
  void* payload;
};

// Where a group's members are kept among the slots: `room` of them from `start` while `resets` is
// the index's member_resets, and the first `count` hold its members 0 ... count - 1 while `serial`
// is its member_serial.
struct GroupMembers {
  uint32_t start, room, count, serial, resets;
};

struct ObjectIndex {
  IdSlot ids[INDEX_ID_SLOTS];
  uint16_t groups[INDEX_GROUPS];  // by group number - 1: pool index + 1, or 0
  uint64_t order_clock;
  uint64_t order[INDEX_OBJECTS];  // by pool index: rank at the top level or among siblings
  uint64_t move_clock;
  uint64_t moved_at[INDEX_OBJECTS];
  // Bumped whenever objects move in traversal order or change their rectangles: creation and
  // removal leave the order and the rectangles of the others as they were.
  uint32_t placements;
  IndexedPass* passes;            // the indexed passes under way, innermost first
  // A pass over every object leaves all of them visited: by its walk and by the walks it runs
  // inside, up to this serial. Cleared with the marks.
  uint32_t swept;
  HitGrid grid;
  // Bumped by every removal, and whenever the member slots are handed out afresh.
  uint32_t member_serial;
  uint32_t member_resets;  // times the member slots were handed out afresh
  uint32_t member_slots_used;
  GroupMembers group_members[INDEX_GROUPS];  // by the group's pool index
  MemberSlot member_slots[INDEX_MEMBER_SLOTS];
};

ObjectNode* index_find(ObjectManager*, int32_t id);

// Visits of a group's members, member by member in order: each is found as a lookup by its
// identifier would find it at that moment, but from the group's slots while they hold.
struct MemberCursor {
  GroupMembers* kept;  // a room of 0 when the group keeps no slots
  uint32_t serial;     // member_serial when the visits began
  MemberSlot found;    // the member just looked up, when it has no slot
};
MemberCursor index_begin_members(ObjectManager*, GroupNode*);
// The member `at` of the group holding `id` there now, looked up: its slot, with found 0 when no
// object has the identifier.
const MemberSlot* index_look_up_member(ObjectManager*, MemberCursor*, int32_t id, uint32_t at);
// The same, from the group's slot while it holds the member.
inline const MemberSlot* index_kept_member(const ObjectIndex& index, const MemberCursor& cursor,
                                           int32_t id, uint32_t at) {
  const GroupMembers* const kept = cursor.kept;
  if (cursor.serial != index.member_serial || at >= kept->count) return nullptr;
  const MemberSlot* const slot = &index.member_slots[kept->start + at];
  return slot->id == uint32_t(id) && slot->found ? slot : nullptr;
}
GroupNode*  index_find_group(ObjectManager*, int32_t handle);
void        index_add_group(ObjectManager*, GroupNode*);

// The hooks of the tree: an object made, one about to be unlinked and released, and one about to
// be relinked elsewhere (attached, or moved to the top level by its parent's removal) and after.
void index_add_object(ObjectManager*, ObjectNode*);
void index_remove_object(ObjectManager*, ObjectNode*);
void index_before_move(ObjectManager*, ObjectNode*);
void index_after_move(ObjectManager*, ObjectNode*);

// Every change of an object's rectangle (position or size) calls this once the fields hold the
// new values: the object and its children are filed anew for the pointer.
void index_rect_changed(ObjectManager*, ObjectNode*);

bool     index_live(ObjectManager*, const ObjectNode*);  // false once removed
OrderKey index_key(ObjectManager*, const ObjectNode*);
// Whether `pass` has visited or passed over the object.
bool index_visited(ObjectManager*, const IndexedPass*, const ObjectNode*);
void index_push_frontier(ObjectManager*, IndexedPass*, const ObjectNode*);
// Writes the marks of everything `pass` passed over, so it can start its frontiers afresh.
void index_write_marks(ObjectManager*, IndexedPass*);
