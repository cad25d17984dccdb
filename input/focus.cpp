// input/focus.cpp: focus moves, activation and cancel, in the pointer's own steps.
//
// Focusing is the pointer entering, by keyboard: the object losing focus gets what the pointer
// leaving it gets (on_leave if in hover, then normal), the new one what the pointer arriving over
// it gets (hover, current_id, user event 1, on_hover, on_enter). Activation is a button down and
// up inside the focused object alone, and the up clicks when the down pressed that same focused
// object. Callbacks may move focus themselves or take the new object away: a step then stops
// where they left it.
#include "input/focus.h"

#include <cstdlib>

#include "input/list_input.h"
#include "input/pointer.h"
#include "objects/groups.h"
#include "objects/index.h"
#include "objects/tree.h"

namespace {

// Members themselves, found anew at each step: a handle that names no group, or a group whose
// members are all gone, leaves no candidate.
bool in_scope(ObjectManager* objects, const ObjectNode* node) {
  if (!objects->focus_scope) return true;
  const GroupNode* const group = objects_find_group(objects, objects->focus_scope);
  if (!group) return false;
  for (uint32_t i = 0; i < group->member_count; ++i)
    if (group->members[i] == int32_t(node->id)) return true;
  return false;
}

bool candidate(ObjectManager* objects, const ObjectNode* node) {
  return node->focusable && node->enabled && tree_shown(node) && in_scope(objects, node);
}

void move_focus(ObjectManager* objects, ObjectNode* target) {
  ObjectNode* const old = objects->focus;
  if (old == target) return;
  objects->focus = target;
  objects->focus_pressed = 0;
  ++objects->draw_changes;
  // Half a character typed into an entry is not finished in another or after coming back.
  if (EntryData* const entry = old ? entry_data(old) : nullptr) entry->surrogate = 0;
  if (old) pointer_depart(objects, old);
  if (target && objects->focus == target) pointer_arrive(objects, target);
}

// Centres doubled, so that odd sizes stay whole.
struct Centre {
  int64_t x, y;
};
Centre centre(const ObjectNode* node) {
  const Corner corner = tree_corner(node);
  return {2 * int64_t(corner.x) + node->width, 2 * int64_t(corner.y) + node->height};
}

// Within 45° of the direction, y growing downward; the edges of the cone count.
bool toward(uint8_t action, int64_t dx, int64_t dy) {
  switch (action) {
    case NAV_RIGHT: return dx > 0 && std::llabs(dy) <= dx;
    case NAV_LEFT: return dx < 0 && std::llabs(dy) <= -dx;
    case NAV_DOWN: return dy > 0 && std::llabs(dx) <= dy;
    default: return dy < 0 && std::llabs(dx) <= -dy;  // NAV_UP
  }
}

ObjectNode* by_direction(ObjectManager* objects, uint8_t action) {
  ObjectNode* const focus = objects->focus;
  ObjectNode* const end = list_end(&objects->top_level);
  ObjectNode* best = nullptr;
  int64_t best_distance = 0;
  const Centre from = focus ? centre(focus) : Centre{};
  for (ObjectNode* node = list_first(&objects->top_level); node != end; node = tree_next(node)) {
    if (!candidate(objects, node)) continue;
    if (!focus) return node;  // none focused: the first candidate
    if (node == focus) continue;
    const Centre to = centre(node);
    const int64_t dx = to.x - from.x, dy = to.y - from.y;
    if (!toward(action, dx, dy)) continue;
    // Strictly nearer: of equals, the first in traversal order stays.
    const int64_t distance = dx * dx + dy * dy;
    if (!best || distance < best_distance) {
      best = node;
      best_distance = distance;
    }
  }
  return best ? best : focus;
}

ObjectNode* in_order(ObjectManager* objects, uint8_t action) {
  ObjectNode* const focus = objects->focus;
  ObjectNode* const end = list_end(&objects->top_level);
  ObjectNode *first = nullptr, *last = nullptr, *before = nullptr, *after = nullptr;
  bool passed = false;
  for (ObjectNode* node = list_first(&objects->top_level); node != end; node = tree_next(node)) {
    if (node == focus) {
      passed = true;
      continue;
    }
    if (!candidate(objects, node)) continue;
    if (!first) first = node;
    last = node;
    if (!passed) before = node;
    if (passed && !after) after = node;
  }
  if (action == NAV_NEXT) return after ? after : first ? first : focus;
  return before ? before : last ? last : focus;
}

void activate_down(ObjectManager* objects) {
  ObjectNode* const node = objects->focus;
  if (!node) return;
  ++objects->draw_changes;
  // Before the press's callbacks, which may move focus and so take the mark away again.
  objects->focus_pressed = 1;
  pointer_press(objects, node);
}

void activate_up(ObjectManager* objects) {
  ObjectNode* const node = objects->focus;
  if (!node) return;
  ++objects->draw_changes;
  const bool clicks = objects->focus_pressed;
  objects->focus_pressed = 0;
  pointer_release(objects, node);
  // After the release's effects; one they took focus from, or away, is not clicked.
  if (clicks && objects->focus == node) pointer_click(objects, node);
}

}  // namespace

void objects_set_focusable(ObjectManager* objects, int32_t id, uint8_t on) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    if (node->kind != KIND_BUTTON && node->kind != KIND_ENTRY) return;
    node->focusable = on ? 1 : 0;
    if (on) objects->focus_in_use = 1;
    if (!on && objects->focus == node) objects_drop_focus(objects);
  });
}

void objects_set_focus(ObjectManager* objects, int32_t id) {
  if (id == 0) return move_focus(objects, nullptr);
  ObjectNode* const node = objects_find(objects, id);
  if (node && candidate(objects, node)) move_focus(objects, node);
}

void objects_set_focus_scope(ObjectManager* objects, int32_t handle) {
  if (handle > 0) return;
  objects->focus_scope = handle;
  if (objects->focus && !candidate(objects, objects->focus)) objects_drop_focus(objects);
}

// A focused list (only selectable ones take focus) takes Up and Down for its selection, at its
// ends too, from every source alike; entries, once they exist, are to take them here as well.
void objects_navigate(ObjectManager* objects, uint8_t action) {
  switch (action) {
    case NAV_NEXT:
    case NAV_PREVIOUS: return move_focus(objects, in_order(objects, action));
    case NAV_UP:
    case NAV_DOWN:
      if (list_data(objects->focus)) {
        objects_move_selection(objects, objects->focus,
                               action == NAV_UP ? SELECTION_UP : SELECTION_DOWN);
        return;
      }
      return move_focus(objects, by_direction(objects, action));
    case NAV_LEFT:
    case NAV_RIGHT: return move_focus(objects, by_direction(objects, action));
    case NAV_ACTIVATE_DOWN: return activate_down(objects);
    case NAV_ACTIVATE_UP: return activate_up(objects);
    case NAV_CANCEL: return move_focus(objects, nullptr);
    default: return;
  }
}

void objects_focus_pressed(ObjectManager* objects, uint16_t x, uint16_t y) {
  if (!objects->focus_in_use) return;
  ObjectNode* hit = nullptr;
  HitGrid* const grid = &objects->index.grid;
  uint16_t* const found = grid->candidates + grid->candidates_used;
  const uint32_t count =
      hit_grid_gather(grid, x, y, HIT_COVERING, found, HIT_CANDIDATES - grid->candidates_used);
  if (count != UINT32_MAX) {
    // The last in traversal order of the candidates under the point.
    OrderKey last{};
    for (uint32_t i = 0; i < count; ++i) {
      ObjectNode* const node = &objects->nodes[found[i]];
      if (!index_live(objects, node) || !candidate(objects, node) || !pointer_over(node, x, y))
        continue;
      const OrderKey key = index_key(objects, node);
      if (!hit || last < key) {
        hit = node;
        last = key;
      }
    }
  } else {
    // No room for the grid's answer: every object is read.
    ObjectNode* const end = list_end(&objects->top_level);
    for (ObjectNode* node = list_first(&objects->top_level); node != end; node = tree_next(node))
      if (candidate(objects, node) && pointer_over(node, x, y)) hit = node;
  }
  if (!hit || hit == objects->focus) return;
  objects->focus = hit;
  objects->focus_pressed = 0;
}
