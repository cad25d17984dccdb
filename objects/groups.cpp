// objects/groups.cpp: creating groups, finding them by handle and adding members.
#include "objects/groups.h"

#include <cstdio>
#include <cstdlib>

#include "objects/index.h"
#include "objects/lists.h"

int32_t objects_create_group(ObjectManager* objects) {
  GroupNode* const node = list_take_first(&objects->free_groups);
  if (node == list_end(&objects->free_groups)) return 0;
  const int32_t handle = list_append_numbered(&objects->groups, node);
  index_add_group(objects, node);
  return handle;
}

GroupNode* objects_find_group(ObjectManager* objects, int32_t handle) {
  return index_find_group(objects, handle);
}

void objects_add_to_group(ObjectManager* objects, int32_t handle, int32_t id) {
  GroupNode* const group = objects_find_group(objects, handle);
  if (!group) {
    std::puts("오브젝트가 없는데!?");
    return;
  }
  const uint32_t count = group->member_count + 1;
  int32_t* members = group->members;
  // The array doubles when full, so a group of n members costs n copies in all. Its room is the
  // next power of two at or above the count, so it needs no field of its own.
  const uint32_t held = group->member_count;
  if ((held & (held - 1)) == 0) {
    const uint32_t room = held ? held * 2 : 1;
    members = static_cast<int32_t*>(std::realloc(group->members, room * sizeof *group->members));
    if (!members) return;
  }
  members[count - 1] = id;
  group->members = members;
  group->member_count = count;
}
