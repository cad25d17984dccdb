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
// does a child where the pointer is outside its clipping parent.
//
// One event handles each object at most once, in traversal order. A motion first handles the
// objects it leaves (hover or pressed, the pointer outside), then every other object. Objects
// created during the event, and those an event dispatched from inside a callback has handled
// already, wait for the next event.
#include "input/pointer.h"

#include "input/list_input.h"
#include "objects/groups.h"
#include "objects/tree.h"

namespace {

// A child's rectangle counts from its parent's corner, unwrapped as drawing places it: one that
// starts beyond 65535 is out of the pointer's reach.
bool pointer_in(const ObjectNode* node, uint16_t x, uint16_t y) {
  const Corner corner = tree_corner(node);
  if (corner.x > UINT16_MAX || corner.y > UINT16_MAX) return false;
  return point_in_rect(x, y, uint16_t(corner.x), uint16_t(corner.y), node->width, node->height);
}

// A clipping parent's rectangle limits where its children are hit.
bool pointer_over(const ObjectNode* node, uint16_t x, uint16_t y) {
  return tree_shown(node) && pointer_in(node, x, y) &&
         !(node->parent && node->parent->clip && !pointer_in(node->parent, x, y));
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
  node->state = state;
  objects->current_id = node->id;
  push_user_event(node, code);
  call(node, slot);
}

// The objects a motion leaves: handled before any other, so that an object entered in the same
// event is not cleared from current_id or relabelled by the leave of the one before.
bool leaving(const ObjectNode* node, uint16_t x, uint16_t y) {
  return node->state != STATE_NORMAL && !pointer_over(node, x, y);
}

void on_motion(ObjectManager* objects, ObjectNode* node, uint16_t x, uint16_t y) {
  if (pointer_over(node, x, y)) {
    if (node->state != STATE_PRESSED)
      enter(objects, node, STATE_HOVER, USER_EVENT_HOVER, node->on_hover);
    return;
  }
  if (node->state == STATE_HOVER) {
    // The leave callback asks which object it was; current_id is cleared after it.
    objects->current_id = node->id;
    call(node, node->on_leave);
    objects->current_id = 0;
  }
  node->state = STATE_NORMAL;
}

void on_button(ObjectManager* objects, ObjectNode* node, uint16_t x, uint16_t y, uint8_t button,
               uint8_t type) {
  const bool over = pointer_over(node, x, y);
  if (list_took_wheel(objects, node, over, button, type) || !over) return;
  if (type == SDL_MOUSEBUTTONDOWN) {
    const uint32_t id = node->id;
    enter(objects, node, STATE_PRESSED, USER_EVENT_PRESS, node->on_press);
    list_pressed(objects, node, id, y);
  } else {
    enter(objects, node, STATE_HOVER, USER_EVENT_HOVER, node->on_hover);
  }
}

}  // namespace

// Every object is tested and acts, in tree order: overlapping objects all react to one event.
// Both passes share the event's walk, so an object left in the first is not entered in the second.
void objects_handle_motion(ObjectManager* objects, uint16_t x, uint16_t y) {
  auto act = [&](ObjectNode* node) { on_motion(objects, node, x, y); };
  const uint32_t serial = objects_begin_walk(objects);
  objects_walk_pass(objects, serial, [&](const ObjectNode* node) { return leaving(node, x, y); },
                    act);
  objects_walk_pass(objects, serial, [](const ObjectNode*) { return true; }, act);
  objects_end_walk(objects);
}

// Every button, the wheel's included, presses alike, but over a list that scrolls the wheel
// only scrolls.
void objects_handle_button(ObjectManager* objects, uint16_t x, uint16_t y, uint8_t button,
                           uint8_t type) {
  objects_walk(objects, [&](ObjectNode* node) { on_button(objects, node, x, y, button, type); });
}

void objects_set_callback(ObjectManager* objects, int32_t id, int selector, Callback function) {
  Callback ObjectNode::*slot;
  switch (selector) {
    case ON_HOVER: slot = &ObjectNode::on_hover; break;
    case ON_PRESS: slot = &ObjectNode::on_press; break;
    case ON_LEAVE: slot = &ObjectNode::on_leave; break;
    case ON_SELECT:
      // Only lines of lists are picked: other kinds keep no such callback.
      objects_for_each_target(objects, id, [&](ObjectNode* node) {
        if (ListData* list = list_data(node)) {
          list->on_select = function;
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
