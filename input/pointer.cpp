// input/pointer.cpp: pointer events turned into object states, user events and callbacks.
//
// The state of one object, per event, with the pointer inside or outside its rectangle:
//
//   from     event        pointer  to       effects, in this order
//   normal   motion       inside   hover    current_id, user event 1, on_hover
//   hover    motion       inside   hover    current_id, user event 1, on_hover (again)
//   pressed  motion       inside   pressed  none
//   hover    motion       outside  normal   current_id, on_leave, then current_id := 0
//   normal   motion       outside  normal   none
//   pressed  motion       outside  normal   none
//   any      button down  inside   pressed  current_id, user event 2, on_press
//   any      button up    inside   hover    current_id, user event 1, on_hover
//   any      button       outside  same     none
//
// A hidden object, or a child of a hidden parent, counts as if the pointer were outside it; so
// does a child where the pointer is outside its clipping parent. A disabled object stays normal
// and takes no part. Going from normal to hover also calls on_enter, after on_hover. A button
// outside the press mask is not handled at all.
//
// One event handles each object at most once, in traversal order. A motion first handles the
// objects it leaves (hover or pressed, the pointer outside), then every other object. Objects
// created during the event, and those an event dispatched from inside a callback has handled
// already, wait for the next event.
//
// Clicks: a down inside (not the wheel's) arms the object; the next up (again not the wheel's)
// disarms every object, and marks those it finds armed with the pointer inside. After the whole
// release, the marked objects are clicked in traversal order: a toggle flips, then current_id,
// user event 6 and on_click, for toggles and objects with on_click.
#include "input/pointer.h"

#include <algorithm>

#include "input/entry_input.h"
#include "input/list_input.h"
#include "input/focus.h"
#include "objects/groups.h"
#include "objects/index.h"
#include "objects/tree.h"

namespace {

// One pass of a walk, as objects_walk_pass makes it, over the candidates the grid gives for `what`
// in traversal order. With `passes_over`, `take` holds for every object and a visit of an object
// that is no candidate would do nothing: those are passed over as if visited, without being read.
// Without it, `take` holds for candidates only.
template <class Take, class Visit>
void pointer_pass(ObjectManager* objects, uint32_t serial, uint16_t x, uint16_t y, uint8_t what,
                  bool passes_over, Take&& take, Visit&& visit) {
  ObjectIndex* const index = &objects->index;
  HitGrid* const grid = &index->grid;
  IndexedPass pass{index->passes, serial, passes_over, 0, {}};
  index->passes = &pass;
  uint16_t* const found = grid->candidates + grid->candidates_used;
  auto gather = [&]() -> uint32_t {
    const uint32_t room = HIT_CANDIDATES - grid->candidates_used;
    uint32_t count = hit_grid_gather(grid, x, y, what, found, room);
    if (count == UINT32_MAX) return count;
    auto key = [&](uint16_t at) { return index_key(objects, &objects->nodes[at]); };
    std::sort(found, found + count, [&](uint16_t a, uint16_t b) { return key(a) < key(b); });
    count = uint32_t(std::unique(found, found + count) - found);
    grid->candidates_used += count;
    return count;
  };
  uint32_t count = gather();
  uint32_t at = 0;
  while (count != UINT32_MAX) {
    ObjectNode* node = nullptr;
    for (; at < count && !node; ++at) {
      ObjectNode* const candidate = &objects->nodes[found[at]];
      if (index_live(objects, candidate) && take(candidate) &&
          !index_visited(objects, &pass, candidate))
        node = candidate;
    }
    if (!node) break;
    if (passes_over) index_push_frontier(objects, &pass, node);
    objects->visit_mark[node - objects->nodes] = serial;
    const uint32_t placements = index->placements, changes = objects->tree_changes;
    const uint32_t at_node = uint32_t(node - objects->nodes), unsettlings = grid->unsettlings;
    const bool was_unsettled = grid->unsettled_at[at_node];
    const OrderKey last = index_key(objects, node);
    visit(node);
    // Focus moved from a callback unsettles objects the pass did not gather.
    const uint32_t own = !was_unsettled && grid->unsettled_at[at_node] ? 1 : 0;
    if (index->placements != placements || grid->unsettlings - unsettlings > own) {
      // Objects moved, changed their rectangles or left normal state: the candidates are read
      // afresh.
      grid->candidates_used -= count;
      count = gather();
      if (count == UINT32_MAX) break;
      at = uint32_t(std::upper_bound(found, found + count, last,
                                     [&](const OrderKey& key, uint16_t candidate) {
                                       return key < index_key(objects, &objects->nodes[candidate]);
                                     }) -
                    found);
    }
    // As the plain walk: from the top after a change of the tree, else on from the last visit.
    if (objects->tree_changes != changes) at = 0;
  }
  if (count == UINT32_MAX) {
    // No room for the candidates: what was passed over is marked, and the plain walk goes on.
    index_write_marks(objects, &pass);
    objects_walk_pass(objects, serial, take, visit);
  } else {
    grid->candidates_used -= count;
  }
  if (passes_over && serial) index->swept = std::max(index->swept, serial);
  index->passes = pass.outer;
}

// A child's rectangle counts from its parent's corner, unwrapped as drawing places it: one that
// starts beyond 65535 is out of the pointer's reach.
bool pointer_in(const ObjectNode* node, uint16_t x, uint16_t y) {
  const Corner corner = tree_corner(node);
  if (corner.x > UINT16_MAX || corner.y > UINT16_MAX) return false;
  return point_in_rect(x, y, uint16_t(corner.x), uint16_t(corner.y), node->width, node->height);
}

}  // namespace

void push_user_event(ObjectNode* node, int code) {
  SDL_Event event{};
  event.user.type = SDL_USEREVENT;
  event.user.code = code;
  event.user.data1 = node;
  event.user.data2 = node;
  // A full queue loses the event; the state and the callback still happen.
  SDL_PushEvent(&event);
}

namespace {

void call(const ObjectNode* node, Callback slot) {
  if (node->has_callbacks && slot) slot();
}

// Entering, hovering again or releasing: the callback sees the new state and current_id.
void enter(ObjectManager* objects, ObjectNode* node, uint8_t state, int code, Callback slot) {
  const bool arrives = node->state == STATE_NORMAL && state == STATE_HOVER;
  const uint32_t changes = objects->tree_changes;
  const uint32_t id = node->id;
  pointer_set_state(objects, node, state);
  objects->current_id = id;
  push_user_event(node, code);
  call(node, slot);
  // After the hover's effects; staying in hover enters nothing. An object that on_hover removed
  // is entered no more.
  if (arrives && (objects->tree_changes == changes || objects_find(objects, int32_t(id)) == node))
    call(node, node->on_enter);
}

// The objects a motion leaves: handled before any other, so that an object entered in the same
// event is not cleared from current_id or relabelled by the leave of the one before.
bool leaving(const ObjectNode* node, uint16_t x, uint16_t y) {
  return node->state != STATE_NORMAL && !pointer_over(node, x, y);
}

void on_motion(ObjectManager* objects, ObjectNode* node, uint16_t x, uint16_t y) {
  if (!node->enabled) return;
  if (pointer_over(node, x, y))
    pointer_arrive(objects, node);
  else
    pointer_depart(objects, node);
}

bool is_wheel(uint8_t button) {
  return button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN;
}

// Button n + 1 is bit n; buttons 9 and above share bit 7, and button 0 counts as the first.
bool ignored(const ObjectManager* objects, uint8_t button) {
  const int bit = button == 0 ? 0 : button > 8 ? 7 : button - 1;
  return objects->ignored_buttons >> bit & 1;
}

// The press mark a button leaves for the click pass: a down inside arms; an up ends every press
// and marks what it clicks. The wheel neither arms nor ends a press. A mark stays until its click
// is made, also when an event dispatched from a callback comes in between.
void mark_press(ObjectManager* objects, ObjectNode* node, bool inside, uint8_t button,
                uint8_t type) {
  if (is_wheel(button)) return;
  if (type == SDL_MOUSEBUTTONDOWN) {
    if (inside && !node->armed) {
      node->armed = 1;
      // Kept among the objects a release reads, wherever the pointer goes meanwhile.
      pointer_set_state(objects, node, node->state);
    }
    return;
  }
  if (node->armed && inside && !node->click_due) {
    node->click_due = 1;
    ++objects->clicks_due;
  }
  if (!node->armed) return;
  node->armed = 0;
  pointer_set_state(objects, node, node->state);
}

void on_button(ObjectManager* objects, ObjectNode* node, uint16_t x, uint16_t y, uint8_t button,
               uint8_t type) {
  if (!node->enabled) return;
  const bool inside = pointer_over(node, x, y);
  if (list_took_wheel(objects, node, inside, button, type)) return;
  mark_press(objects, node, inside, button, type);
  if (!inside) return;
  if (type == SDL_MOUSEBUTTONDOWN) {
    const uint32_t id = node->id;
    pointer_press(objects, node);
    list_pressed(objects, node, id, y);
    entry_pressed(objects, node, id, x);
  } else {
    pointer_release(objects, node);
  }
}

void click(ObjectManager* objects, ObjectNode* node) {
  node->click_due = 0;
  --objects->clicks_due;
  pointer_click(objects, node);
}

// The marked objects clicked, in traversal order, stopping once none is due. A click that changed
// the tree starts the search again from the top, where clicked objects are no longer marked.
// Marks on objects removed since are forgotten at the end of the tree.
void click_pass(ObjectManager* objects) {
  ObjectNode* const end = list_end(&objects->top_level);
  ObjectNode* node = list_first(&objects->top_level);
  while (objects->clicks_due) {
    if (node == end) {
      objects->clicks_due = 0;
      return;
    }
    if (!node->click_due) {
      node = tree_next(node);
      continue;
    }
    const uint32_t changes = objects->tree_changes;
    click(objects, node);
    node = objects->tree_changes == changes ? tree_next(node) : list_first(&objects->top_level);
  }
}

}  // namespace

void pointer_set_state(ObjectManager* objects, ObjectNode* node, uint8_t state) {
  node->state = state;
  hit_grid_set_settled(&objects->index.grid, uint32_t(node - objects->nodes),
                       state == STATE_NORMAL && !node->armed);
}

// A clipping parent's rectangle limits where its children are hit.
bool pointer_over(const ObjectNode* node, uint16_t x, uint16_t y) {
  return tree_shown(node) && pointer_in(node, x, y) &&
         !(node->parent && node->parent->clip && !pointer_in(node->parent, x, y));
}

void pointer_arrive(ObjectManager* objects, ObjectNode* node) {
  if (node->state != STATE_PRESSED)
    enter(objects, node, STATE_HOVER, USER_EVENT_HOVER, node->on_hover);
}

void pointer_depart(ObjectManager* objects, ObjectNode* node) {
  if (node->state == STATE_HOVER) {
    // The leave callback asks which object it was; current_id is cleared after it.
    objects->current_id = node->id;
    call(node, node->on_leave);
    objects->current_id = 0;
  }
  pointer_set_state(objects, node, STATE_NORMAL);
}

void pointer_press(ObjectManager* objects, ObjectNode* node) {
  enter(objects, node, STATE_PRESSED, USER_EVENT_PRESS, node->on_press);
}

void pointer_release(ObjectManager* objects, ObjectNode* node) {
  enter(objects, node, STATE_HOVER, USER_EVENT_HOVER, node->on_hover);
}

void pointer_click(ObjectManager* objects, ObjectNode* node) {
  ButtonData* button = button_data(node);
  if (button && button->toggle) button->checked = !button->checked;
  if (!(button && button->toggle) && !(node->has_callbacks && node->on_click)) return;
  objects->current_id = node->id;
  push_user_event(node, USER_EVENT_CLICK);
  call(node, node->on_click);
}

// Every object acts, in tree order: overlapping objects all react to one event. Only those under
// the pointer or not in normal state can change, so only they are read.
// Both passes share the event's walk, so an object left in the first is not entered in the second.
void objects_handle_motion(ObjectManager* objects, uint16_t x, uint16_t y) {
  auto act = [&](ObjectNode* node) { on_motion(objects, node, x, y); };
  const uint32_t serial = objects_begin_walk(objects);
  pointer_pass(objects, serial, x, y, HIT_UNSETTLED, false,
               [&](const ObjectNode* node) { return leaving(node, x, y); }, act);
  pointer_pass(objects, serial, x, y, HIT_COVERING | HIT_UNSETTLED, true,
               [](const ObjectNode*) { return true; }, act);
  objects_end_walk(objects);
}

// Every button in the mask, the wheel's included, presses alike; only clicks tell them apart.
// Objects neither under the pointer nor unsettled (armed ones are) would do nothing. Over a list
// that scrolls the wheel only scrolls, whatever the mask.
void objects_handle_button(ObjectManager* objects, uint16_t x, uint16_t y, uint8_t button,
                           uint8_t type) {
  const bool wheel_alone = ignored(objects, button);
  if (wheel_alone && !is_wheel(button)) return;
  const uint32_t serial = objects_begin_walk(objects);
  pointer_pass(objects, serial, x, y, wheel_alone ? HIT_COVERING : HIT_COVERING | HIT_UNSETTLED,
               true, [](const ObjectNode*) { return true; }, [&](ObjectNode* node) {
                 if (!wheel_alone)
                   on_button(objects, node, x, y, button, type);
                 else if (node->enabled)
                   list_took_wheel(objects, node, pointer_over(node, x, y), button, type);
               });
  objects_end_walk(objects);
  if (wheel_alone) return;
  if (type == SDL_MOUSEBUTTONUP) click_pass(objects);
  if (type == SDL_MOUSEBUTTONDOWN) objects_focus_pressed(objects, x, y);
}

void objects_set_callback(ObjectManager* objects, int32_t id, int selector, Callback function) {
  Callback ObjectNode::*slot;
  switch (selector) {
    case ON_HOVER: slot = &ObjectNode::on_hover; break;
    case ON_PRESS: slot = &ObjectNode::on_press; break;
    case ON_LEAVE: slot = &ObjectNode::on_leave; break;
    case ON_ENTER: slot = &ObjectNode::on_enter; break;
    case ON_CLICK: slot = &ObjectNode::on_click; break;
    case ON_SELECT:
      // Only lines of lists are picked: other kinds keep no such callback.
      objects_for_each_target(objects, id, [&](ObjectNode* node) {
        if (ListData* list = list_data(node)) {
          list->on_select = function;
          node->has_callbacks = 1;
        }
      });
      return;
    case ON_CHANGE:
    case ON_SUBMIT:
      objects_for_each_target(objects, id, [&](ObjectNode* node) {
        if (EntryData* entry = entry_data(node)) {
          (selector == ON_CHANGE ? entry->on_change : entry->on_submit) = function;
          node->has_callbacks = 1;
        }
      });
      return;
    default: return;  // combinations such as 3 are no selector
  }
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    node->*slot = function;
    node->has_callbacks = 1;
  });
}

uint8_t event_object_kind(const SDL_Event* event) {
  return static_cast<const ObjectNode*>(event->user.data2)->kind;
}

uint32_t event_object_id(const SDL_Event* event) {
  return static_cast<const ObjectNode*>(event->user.data2)->id;
}

bool point_in_rect(uint16_t px, uint16_t py, uint16_t left, uint16_t top, uint16_t width,
                   uint16_t height) {
  // Right and bottom in 32 bits: a rectangle reaching past 65535 does not wrap to the left.
  return px >= left && uint32_t(px) <= uint32_t(left) + width && py >= top &&
         uint32_t(py) <= uint32_t(top) + height;
}
