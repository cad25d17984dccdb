// ops/behaviour.cpp: enabling, user data, toggles and the press mask.
#include "ops/behaviour.h"

#include "input/pointer.h"
#include "objects/groups.h"

void objects_set_enabled(ObjectManager* objects, int32_t id, uint8_t on) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    node->enabled = on ? 1 : 0;
    if (on) return;
    // No leave and no event, and current_id stays: the object simply stops reacting.
    node->armed = 0;
    pointer_set_state(objects, node, STATE_NORMAL);
    // A click due from the release being handled is not made.
    objects->clicks_due -= node->click_due;
    node->click_due = 0;
    if (objects->focus == node) objects_drop_focus(objects);
  });
}

void objects_set_user_data(ObjectManager* objects, int32_t id, void* data) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) { node->user_data = data; });
}

void* objects_get_user_data(ObjectManager* objects, int32_t id) {
  const ObjectNode* node = objects_find(objects, id);
  return node ? node->user_data : nullptr;
}

void objects_set_toggle(ObjectManager* objects, int32_t id, uint8_t on) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    if (ButtonData* button = button_data(node)) button->toggle = on ? 1 : 0;
  });
}

void objects_set_checked(ObjectManager* objects, int32_t id, uint8_t on) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    if (ButtonData* button = button_data(node)) button->checked = on ? 1 : 0;
  });
}

uint8_t objects_get_checked(ObjectManager* objects, int32_t id) {
  const ButtonData* button = button_data(objects_find(objects, id));
  return button ? button->checked : 0;
}

void objects_set_press_buttons(ObjectManager* objects, uint8_t mask) {
  objects->ignored_buttons = uint8_t(~mask);
}
