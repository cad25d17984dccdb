// objects/groups.cpp: creating groups, finding them by handle and adding members.
#include "objects/groups.h"

#include <cstdio>
#include <cstdlib>

#include "objects/lists.h"

int32_t objects_create_group(ObjectManager* objects) {
  GroupNode* const node = list_take_first(&objects->free_groups);
  if (node == list_end(&objects->free_groups)) return 0;
  return list_append_numbered(&objects->groups, node);
}

GroupNode* objects_find_group(ObjectManager* objects, int32_t handle) {
  // Only the low 15 bits choose: bit 15 is forced on, as in every group's id word.
  const uint32_t key = ((uint32_t(handle) & 0xFFFFu) | 0x8000u) << 16;
  GroupNode* const end = list_end(&objects->groups);
  for (GroupNode* group = list_first(&objects->groups); group != end; group = group->next)
    if (group->id == key) return group;
  return nullptr;
}

void objects_add_to_group(ObjectManager* objects, int32_t handle, int32_t id) {
  GroupNode* const group = objects_find_group(objects, handle);
  if (!group) {
    std::puts("오브젝트가 없는데!?");
    return;
  }
  const uint32_t count = group->member_count + 1;
  auto* const members =
      static_cast<int32_t*>(std::realloc(group->members, count * sizeof *group->members));
  if (!members) return;
  members[count - 1] = id;
  group->members = members;
  group->member_count = count;
}
