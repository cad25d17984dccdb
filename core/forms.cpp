// core/forms.cpp: the system and process-wide forms of the public operations, each handing its
// arguments to the manager form on a system's or g_system's manager, in the order of nuvra.h.
#include "core/system.h"
#include "ops/appearance.h"
#include "ops/behaviour.h"

// ---- ops/appearance.h

void system_set_text_colour(NuvraSystem* s, int32_t id, uint32_t colour) {
  objects_set_text_colour(&s->objects, id, colour);
}
void set_text_colour(int32_t id, uint32_t colour) { system_set_text_colour(g_system, id, colour); }
void system_set_state_text_colours(NuvraSystem* s, int32_t id, uint32_t n, uint32_t h,
                                   uint32_t p) {
  objects_set_state_text_colours(&s->objects, id, n, h, p);
}
void set_state_text_colours(int32_t id, uint32_t n, uint32_t h, uint32_t p) {
  system_set_state_text_colours(g_system, id, n, h, p);
}
void system_set_border_colour(NuvraSystem* s, int32_t id, uint32_t colour) {
  objects_set_border_colour(&s->objects, id, colour);
}
void set_border_colour(int32_t id, uint32_t colour) {
  system_set_border_colour(g_system, id, colour);
}
void system_set_disabled_text_colour(NuvraSystem* s, int32_t id, uint32_t colour) {
  objects_set_disabled_text_colour(&s->objects, id, colour);
}
void set_disabled_text_colour(int32_t id, uint32_t colour) {
  system_set_disabled_text_colour(g_system, id, colour);
}

// ---- ops/behaviour.h

void system_set_enabled(NuvraSystem* s, int32_t id, uint8_t on) {
  objects_set_enabled(&s->objects, id, on);
}
void set_enabled(int32_t id, uint8_t on) { system_set_enabled(g_system, id, on); }
void system_set_user_data(NuvraSystem* s, int32_t id, void* data) {
  objects_set_user_data(&s->objects, id, data);
}
void set_user_data(int32_t id, void* data) { system_set_user_data(g_system, id, data); }
void* system_get_user_data(NuvraSystem* s, int32_t id) {
  return objects_get_user_data(&s->objects, id);
}
void* get_user_data(int32_t id) { return system_get_user_data(g_system, id); }
void system_set_toggle(NuvraSystem* s, int32_t id, uint8_t on) {
  objects_set_toggle(&s->objects, id, on);
}
void set_toggle(int32_t id, uint8_t on) { system_set_toggle(g_system, id, on); }
void system_set_checked(NuvraSystem* s, int32_t id, uint8_t on) {
  objects_set_checked(&s->objects, id, on);
}
void set_checked(int32_t id, uint8_t on) { system_set_checked(g_system, id, on); }
uint8_t system_get_checked(NuvraSystem* s, int32_t id) {
  return objects_get_checked(&s->objects, id);
}
uint8_t get_checked(int32_t id) { return system_get_checked(g_system, id); }
void system_set_press_buttons(NuvraSystem* s, uint8_t mask) {
  objects_set_press_buttons(&s->objects, mask);
}
void set_press_buttons(uint8_t mask) { system_set_press_buttons(g_system, mask); }
