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
  GroupNode* const group = objects_find_group(objects, id);
  if (!group) return;
  const uint32_t count = group->member_count;
  for (uint32_t i = 0; i < count; ++i)
    if (ObjectNode* node = objects_find(objects, group->members[i])) visit(node);
}
