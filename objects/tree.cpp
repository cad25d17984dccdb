// objects/tree.cpp: the object tree, lookup, attaching, removal and the query.
#include "objects/tree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "input/pointer.h"
#include "objects/index.h"
#include "objects/placement.h"

namespace {

// Serials restart, with the marks cleared, only between walks, and long before they could wrap:
// walks nested inside one another keep half the range for themselves.
constexpr uint32_t kWalkSerialRestart = 0x80000000u;

void refuse_attach() { std::puts("오브젝트가 없는데....?"); }

ObjectNode* find_top_level(ObjectManager* objects, int32_t id) {
  ObjectNode* const node = index_find(objects, id);
  return node && !node->parent ? node : nullptr;
}

void unlink_top_level(ObjectNode* node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
}

void unlink_child(ObjectNode* node) {
  ObjectNode* const parent = node->parent;
  if (node->prev == parent) {
    parent->first_child = node->next == parent ? nullptr : node->next;
    if (node->next != parent) node->next->prev = parent;
    return;
  }
  node->prev->next = node->next;
  if (node->next != parent) node->next->prev = node->prev;
}

// The textures of its images go with the object: nothing else holds their names.
void delete_textures(ObjectNode* node) {
  if (ButtonData* button = button_data(node))
    for (StateBlock& look : button->states)
      if (look.texture) glDeleteTextures(1, &look.texture);
  if (PanelData* panel = panel_data(node))
    if (panel->face.texture) glDeleteTextures(1, &panel->face.texture);
}

void release_payload(ObjectNode* node) {
  if (node->payload) delete_textures(node);
  if (node->kind == KIND_LIST && node->payload)
    std::free(static_cast<ListData*>(node->payload)->lines);
  std::free(node->payload);
  node->payload = nullptr;
}

}  // namespace

ObjectNode* tree_next(ObjectNode* node) {
  if (node->first_child) return node->first_child;
  // A top-level node has no parent, and its next is never null, so only a last child climbs.
  if (node->next == node->parent) return node->parent->next;
  return node->next;
}

bool tree_shown(const ObjectNode* node) {
  return node->visible && !(node->parent && !node->parent->visible);
}

Corner tree_corner(const ObjectNode* node) {
  Corner corner{node->x, node->y};
  if (node->parent) {
    corner.x += node->parent->x;
    corner.y += node->parent->y;
  }
  return corner;
}

ObjectNode* objects_find(ObjectManager* objects, int32_t id) {
  // Every setter finds its objects here, so none can forget to mark the frame as changed.
  ++objects->draw_changes;
  return index_find(objects, id);
}

ObjectNode* objects_take_top_level(ObjectManager* objects, int32_t id) {
  ObjectNode* node = find_top_level(objects, id);
  if (node) unlink_top_level(node);
  return node;
}

void objects_drop_focus(ObjectManager* objects) {
  ObjectNode* const node = objects->focus;
  if (!node) return;
  objects->focus = nullptr;
  objects->focus_pressed = 0;
  pointer_set_state(objects, node, STATE_NORMAL);
  ++objects->draw_changes;
}

void objects_attach(ObjectManager* objects, int32_t parent_id, int32_t child_id) {
  ObjectNode* const child = find_top_level(objects, child_id);
  if (!child) return refuse_attach();
  ObjectNode* const parent = objects_find(objects, parent_id);
  if (!parent) return;
  // Each of these would make a second level, which the traversal cannot climb out of.
  if (parent == child || parent->parent || child->first_child) return refuse_attach();
  index_before_move(objects, child);
  unlink_top_level(child);
  child->parent = child->prev = child->next = parent;
  if (!parent->first_child) {
    parent->first_child = child;
  } else {
    ObjectNode* last = parent->first_child;
    while (last->next != parent) last = last->next;
    last->next = child;
    child->prev = last;
  }
  index_after_move(objects, child);
  // Under a hidden parent it is hidden too.
  if (objects->focus == child && !parent->visible) objects_drop_focus(objects);
  objects_take_reference(objects, child);
  ++objects->tree_changes;
}

void objects_remove(ObjectManager* objects, int32_t id) {
  ObjectNode* const node = objects_find(objects, id);
  if (!node) return;
  // Appending relinks a child, so its successor is read first.
  for (ObjectNode* child = node->first_child; child && child != node;) {
    ObjectNode* const following = child->next;
    index_before_move(objects, child);
    list_append(&objects->top_level, child);
    child->parent = nullptr;
    index_after_move(objects, child);
    objects_take_reference(objects, child);
    child = following;
  }
  if (node->parent)
    unlink_child(node);
  else
    unlink_top_level(node);
  if (objects->focus == node) objects_drop_focus(objects);
  index_remove_object(objects, node);
  release_payload(node);
  node->parent = node->prev = node->next = node->first_child = nullptr;
  list_append(&objects->free_objects, node);
  ++objects->tree_changes;
}

void objects_query(ObjectManager* objects, uint8_t what, uint8_t which, void* destination) {
  if (!destination) return;
  if (what == QUERY_ID && which == QUERY_CURRENT) {
    std::memcpy(destination, &objects->current_id, sizeof objects->current_id);
    return;
  }
  if (what == QUERY_ID && which == QUERY_FOCUS) {
    const uint32_t focus = objects->focus ? objects->focus->id : 0;
    std::memcpy(destination, &focus, sizeof focus);
    return;
  }
  if (what > QUERY_RECORD || which > QUERY_FOCUS) return;
  ObjectNode* target = which == QUERY_FOCUS
                           ? objects->focus
                           : objects_find(objects, int32_t(objects->current_id));
  if (!target) return;
  if (which == QUERY_NEIGHBOUR) {
    ObjectList* const top = &objects->top_level;
    target = target->next != &top->tail ? target->next : target->prev;
    if (target == &top->head) return;
  }
  switch (what) {
    case QUERY_ID: std::memcpy(destination, &target->id, sizeof target->id); break;
    case QUERY_KIND: std::memcpy(destination, &target->kind, sizeof target->kind); break;
    default: std::memcpy(destination, target, sizeof *target); break;
  }
}

uint32_t objects_begin_walk(ObjectManager* objects) {
  // The input handlers walk to change states.
  ++objects->draw_changes;
  if (objects->walk_depth == 0 && objects->walk_serial >= kWalkSerialRestart) {
    std::memset(objects->visit_mark, 0, sizeof objects->visit_mark);
    objects->walk_serial = 0;
    objects->index.swept = 0;
  }
  ++objects->walk_depth;
  // Only nested walks can use the range up: the last ones get none and visit nothing.
  if (objects->walk_serial == UINT32_MAX) return 0;
  return ++objects->walk_serial;
}

void objects_end_walk(ObjectManager* objects) { --objects->walk_depth; }
