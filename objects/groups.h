// objects/groups.h: groups, one handle over many objects, styled together.
#pragma once
#include <cstdint>
#include "objects/records.h"
#include "objects/tree.h"
struct NuvraSystem;

int32_t    objects_create_group(ObjectManager*);  // 0x80000000 | n, or 0 when the pool is spent
int32_t    system_create_group(NuvraSystem*);
int32_t    create_group();
GroupNode* objects_find_group(ObjectManager*, int32_t handle);  // matched by the low 15 bits
// The member is stored unchanged; a group that cannot grow keeps what it had.
void       objects_add_to_group(ObjectManager*, int32_t handle, int32_t id);
void       system_add_to_group(NuvraSystem*, int32_t handle, int32_t id);
void       add_to_group(int32_t handle, int32_t id);

// The members of the group `handle` names, each as the group rule finds it: visit(slot) for
// those with an object. The slots are the group's, kept by the index, so the visits read only the
// records a visit needs.
template <class Visit>
void objects_for_each_member(ObjectManager* objects, int32_t handle, Visit&& visit) {
  GroupNode* const group = objects_find_group(objects, handle);
  if (!group || !group->member_count) return;
  const uint32_t count = group->member_count;
  // One store for the change marks a lookup of each member would make.
  objects->draw_changes += count;
  MemberCursor cursor = index_begin_members(objects, group);
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t id = group->members[i];
    const MemberSlot* slot = index_kept_member(objects->index, cursor, id, i);
    if (!slot) slot = index_look_up_member(objects, &cursor, id, i);
    if (slot->found) visit(*slot);
  }
}

// The group rule: visit the object an identifier names, or every member of the group a negative
// handle names, in the order the members were added. Each member is found anew, just before its
// visit, so members whose objects are gone, also by an earlier visit, are skipped. Members added
// during the visits are not visited, and the array is read afresh as adding may move it.
template <class Visit>
void objects_for_each_target(ObjectManager* objects, int32_t id, Visit&& visit) {
  if (id >= 0) {
    if (ObjectNode* node = objects_find(objects, id)) visit(node);
    return;
  }
  objects_for_each_member(objects, id,
                          [&](const MemberSlot& slot) { visit(&objects->nodes[slot.node]); });
}

// The group rule for setters of payloads: visit(kind, payload) for each target with a payload,
// without reading a group's members' nodes.
template <class Visit>
void objects_for_each_payload(ObjectManager* objects, int32_t id, Visit&& visit) {
  if (id >= 0) {
    ObjectNode* const node = objects_find(objects, id);
    if (node && node->payload) visit(node->kind, node->payload);
    return;
  }
  objects_for_each_member(objects, id, [&](const MemberSlot& slot) {
    if (slot.payload) visit(slot.kind, slot.payload);
  });
}
