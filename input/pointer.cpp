// input/pointer.cpp: pointer events turned into object states, user events and callbacks.
//
// The state of one object, per event, with the pointer inside or outside its rectangle:
//
//   from     event        pointer  to       effects, in this order
//   normal   motion       inside   hover    current_id, user event 1, on_hover
//   hover    motion       inside   hover    current_id, user event 1, on_hover (again)
//   pressed  motion       inside   pressed  none
//   hover    motion       outside  normal   on_leave, then current_id := 0
//   normal   motion       outside  normal   none
//   pressed  motion       outside  normal   none
//   any      button down  inside   pressed  current_id, user event 2, on_press
//   any      button up    inside   hover    current_id, user event 1, on_hover
//   any      button       outside  same     none
//
// A hidden object, or a child of a hidden parent, counts as if the pointer were outside it.
#include "input/pointer.h"

#include "objects/groups.h"
#include "objects/tree.h"

namespace {

// A child's rectangle counts from its parent's corner, kept to 16 bits like the fields.
bool pointer_over(const ObjectNode* node, uint16_t x, uint16_t y) {
  uint16_t left = node->x, top = node->y;
  if (node->parent) {
    left = uint16_t(left + node->parent->x);
    top = uint16_t(top + node->parent->y);
  }
  return tree_shown(node) && point_in_rect(x, y, left, top, node->width, node->height);
}

void push_user_event(ObjectNode* node, int code) {
  SDL_Event event{};
  event.user.type = SDL_USEREVENT;
  event.user.code = code;
  event.user.data1 = node;
  event.user.data2 = node;
  // A full queue loses the event; the state and the callback still happen.
  SDL_PushEvent(&event);
}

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

void on_motion(ObjectManager* objects, ObjectNode* node, uint16_t x, uint16_t y) {
  if (pointer_over(node, x, y)) {
    if (node->state != STATE_PRESSED)
      enter(objects, node, STATE_HOVER, USER_EVENT_HOVER, node->on_hover);
    return;
  }
  if (node->state == STATE_HOVER) {
    // Leave runs before current_id is cleared, so the callback can still ask which object it was.
    call(node, node->on_leave);
    objects->current_id = 0;
  }
  node->state = STATE_NORMAL;
}

void on_button(ObjectManager* objects, ObjectNode* node, uint16_t x, uint16_t y, uint8_t type) {
  if (!pointer_over(node, x, y)) return;
  if (type == SDL_MOUSEBUTTONDOWN)
    enter(objects, node, STATE_PRESSED, USER_EVENT_PRESS, node->on_press);
  else
    enter(objects, node, STATE_HOVER, USER_EVENT_HOVER, node->on_hover);
}

}  // namespace

// Every object is tested and acts, in tree order: overlapping objects all react to one event.
void objects_handle_motion(ObjectManager* objects, uint16_t x, uint16_t y) {
  objects_walk(objects, [&](ObjectNode* node) { on_motion(objects, node, x, y); });
}

// The button number is not looked at: every button, the wheel's included, presses alike.
void objects_handle_button(ObjectManager* objects, uint16_t x, uint16_t y, uint8_t, uint8_t type) {
  objects_walk(objects, [&](ObjectNode* node) { on_button(objects, node, x, y, type); });
}

void objects_set_callback(ObjectManager* objects, int32_t id, int selector, Callback function) {
  Callback ObjectNode::*slot;
  switch (selector) {
    case ON_HOVER: slot = &ObjectNode::on_hover; break;
    case ON_PRESS: slot = &ObjectNode::on_press; break;
    case ON_LEAVE: slot = &ObjectNode::on_leave; break;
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
