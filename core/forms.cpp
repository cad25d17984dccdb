// core/forms.cpp: the system and process-wide forms of the subsystems' operations, in the order of
// nuvra.h's includes. Each hands its system's manager, or g_system's, to the manager form; the
// declarations stay in the subsystem headers, beside the manager forms.
#include "core/font.h"
#include "core/system.h"
#include "input/focus.h"
#include "input/keys.h"
#include "input/pointer.h"
#include "objects/groups.h"
#include "objects/looks.h"
#include "objects/placement.h"
#include "objects/pools.h"
#include "objects/tree.h"
#include "ops/appearance.h"
#include "ops/behaviour.h"
#include "ops/images.h"
#include "ops/list_choice.h"

// ---- core/font.h

uint8_t system_open_font(NuvraSystem* system, const char* path, int size) {
  // The manager is embedded in the system record, so the pointer handed on is valid as long as the
  // record itself. Only the low eight bits of size survive: 22 passes as 22, 256 becomes 0 and is
  // refused with handle 0, and 278 becomes 22 and shares the handle already given for that path at
  // 22.
  return objects_open_font(&system->objects, path, uint8_t(size));
}
// g_system is read anew at each call and is null until create_system has run, so this form, like
// the other plain ones below, may only be called after that. The handle returned is the one
// set_object_font takes; 0 means that no font was opened.
uint8_t open_font(const char* path, int size) { return system_open_font(g_system, path, size); }

void system_set_object_font(NuvraSystem* system, int32_t id, uint8_t font) {
  // The manager form checks the handle: one out of range or not open leaves the objects as they
  // were, while 0 passes the check and puts them back on the manager's font.
  objects_set_object_font(&system->objects, id, font);
}
// The handle is cut to a byte before the manager form can check its range, so 256 arrives as 0 and
// selects the manager's font rather than being refused.
void set_object_font(int32_t id, int font) {
  system_set_object_font(g_system, id, uint8_t(font));
}

// ---- objects/pools.h

int32_t system_create(NuvraSystem* system, int kind, int x, int y, int width, int height) {
  // Position and size are cut to sixteen bits here, on behalf of the five create functions below:
  // 300 stays 300, while -1 reaches the manager as 65535. The kind keeps its full int, so judging
  // an unknown one is left to the manager form.
  return objects_create(&system->objects, kind, uint16_t(x), uint16_t(y), uint16_t(width),
                        uint16_t(height));
}

// The five plain creators differ only in the kind they fix. They share system_create, so a change
// to how coordinates are converted there reaches all of them; the id it returns is what the other
// operations take.
int32_t create_label(int x, int y, int width, int height) {
  return system_create(g_system, KIND_LABEL, x, y, width, height);
}
int32_t create_button(int x, int y, int width, int height) {
  return system_create(g_system, KIND_BUTTON, x, y, width, height);
}
int32_t create_panel(int x, int y, int width, int height) {
  return system_create(g_system, KIND_PANEL, x, y, width, height);
}
int32_t create_list(int x, int y, int width, int height) {
  return system_create(g_system, KIND_LIST, x, y, width, height);
}
int32_t create_entry(int x, int y, int width, int height) {
  return system_create(g_system, KIND_ENTRY, x, y, width, height);
}

// ---- objects/tree.h

void system_attach(NuvraSystem* system, int32_t parent, int32_t child) {
  objects_attach(&system->objects, parent, child);
}
// The parent comes first here and the child first in attach_to_parent. Both ids are int32_t, so
// the compiler cannot catch a swapped pair.
void attach_child(int32_t parent, int32_t child) { system_attach(g_system, parent, child); }
// The arguments are turned round on the way: attach_to_parent(7, 3) makes the same call as
// attach_child(3, 7), with 3 as the parent. Both therefore share one path and behave alike.
void attach_to_parent(int32_t child, int32_t parent) { system_attach(g_system, parent, child); }

void system_remove(NuvraSystem* system, int32_t id) { objects_remove(&system->objects, id); }
void remove_object(int32_t id) { system_remove(g_system, id); }

// Both selectors are cut to a byte, so 256 would ask the same as 0. The destination is untyped and
// goes on unchecked by the compiler: the caller must pass storage of the type that this what and
// which produce.
void system_query(NuvraSystem* system, int what, int which, void* destination) {
  objects_query(&system->objects, uint8_t(what), uint8_t(which), destination);
}
void query_object(int what, int which, void* destination) {
  system_query(g_system, what, which, destination);
}

// ---- objects/groups.h

int32_t system_create_group(NuvraSystem* system) { return objects_create_group(&system->objects); }
int32_t create_group() { return system_create_group(g_system); }

// The group's handle comes first and the member's id second. Both are int32_t, so the order has to
// be kept by hand through all three forms.
void system_add_to_group(NuvraSystem* system, int32_t handle, int32_t id) {
  objects_add_to_group(&system->objects, handle, id);
}
void add_to_group(int32_t handle, int32_t id) { system_add_to_group(g_system, handle, id); }

// ---- objects/placement.h

void system_set_clip(NuvraSystem* system, int32_t id, uint8_t on) {
  objects_set_clip(&system->objects, id, on);
}
// The low byte of on is passed, not its truth value: 1 arrives as 1, but 256 arrives as 0. Callers
// should give 0 or 1.
void set_clip(int32_t id, int on) { system_set_clip(g_system, id, uint8_t(on)); }

void system_set_rect(NuvraSystem* system, int32_t id, int x, int y, int width, int height) {
  // The same sixteen-bit conversion as in system_create, so a rectangle given at creation and one
  // set later reach the manager in the same form.
  objects_set_rect(&system->objects, id, uint16_t(x), uint16_t(y), uint16_t(width),
                   uint16_t(height));
}
void set_rect(int32_t id, int x, int y, int width, int height) {
  system_set_rect(g_system, id, x, y, width, height);
}

// Unlike set_rect, the distances stay signed ints all the way: a move of -5 arrives as -5 and not
// as 65531.
void system_move_by(NuvraSystem* system, int32_t id, int dx, int dy) {
  objects_move_by(&system->objects, id, dx, dy);
}
void move_by(int32_t id, int dx, int dy) { system_move_by(g_system, id, dx, dy); }

void system_set_anchor(NuvraSystem* system, int32_t id, uint8_t edges) {
  objects_set_anchor(&system->objects, id, edges);
}
// The system form already takes a byte, so the cut is made here: bits of edges above the low eight
// are dropped before the manager sees them.
void set_anchor(int32_t id, int edges) { system_set_anchor(g_system, id, uint8_t(edges)); }

// ---- objects/looks.h

void system_copy_looks(NuvraSystem* system, int32_t id, int32_t source) {
  objects_copy_looks(&system->objects, id, source);
}
void copy_looks(int32_t id, int32_t source) { system_copy_looks(g_system, id, source); }

void system_set_prototype(NuvraSystem* system, int kind, int32_t source) {
  // The kind is narrowed here, whereas system_create passes it whole: 256 would name kind 0 in
  // this call but stay 256 in that one.
  objects_set_prototype(&system->objects, uint8_t(kind), source);
}
void set_prototype(int kind, int32_t source) { system_set_prototype(g_system, kind, source); }

// ---- ops/appearance.h

void system_set_text_offset(NuvraSystem* s, int32_t id, int16_t dx, int16_t dy) {
  objects_set_text_offset(&s->objects, id, dx, dy);
}
void system_set_text_align(NuvraSystem* s, int32_t id, uint8_t h, uint8_t v) {
  objects_set_text_align(&s->objects, id, h, v);
}
void system_set_text(NuvraSystem* s, int32_t id, const char* text) {
  objects_set_text(&s->objects, id, text);
}
// No length travels with the destination, so the caller must provide enough room for the object's
// text.
void system_get_text(NuvraSystem* s, int32_t id, char* destination) {
  objects_get_text(&s->objects, id, destination);
}
void system_add_list_line(NuvraSystem* s, int32_t id, const char* text) {
  objects_add_list_line(&s->objects, id, text);
}
void system_set_translucent(NuvraSystem* s, int32_t id, uint8_t t) {
  objects_set_translucent(&s->objects, id, t);
}
// The three values have one type, so a swapped pair would still compile; n, h, p must stay in this
// order through every form. The same holds for the borders and colours set per state below.
void system_set_state_alphas(NuvraSystem* s, int32_t id, uint8_t n, uint8_t h, uint8_t p) {
  objects_set_state_alphas(&s->objects, id, n, h, p);
}
void system_set_panel_alpha(NuvraSystem* s, int32_t id, uint8_t alpha) {
  objects_set_panel_alpha(&s->objects, id, alpha);
}
// These forms do not touch draw_changes themselves. Under REDRAW_ON_CHANGE, a call made outside an
// event or a redraw request brings a new frame only if the manager form counts it as a change.
void system_hide_object(NuvraSystem* s, int32_t id) { objects_hide_object(&s->objects, id); }
void system_show_object(NuvraSystem* s, int32_t id) { objects_show_object(&s->objects, id); }
void system_set_visible(NuvraSystem* s, int32_t id, uint8_t visible) {
  objects_set_visible(&s->objects, id, visible);
}
void system_set_state_borders(NuvraSystem* s, int32_t id, uint8_t n, uint8_t h, uint8_t p) {
  objects_set_state_borders(&s->objects, id, n, h, p);
}
void system_set_panel_border(NuvraSystem* s, int32_t id, uint8_t border) {
  objects_set_panel_border(&s->objects, id, border);
}
// The colour passes through as a whole 32-bit value; nothing in these forms reorders or masks its
// bytes.
void system_set_fill_colour(NuvraSystem* s, int32_t id, uint32_t colour) {
  objects_set_fill_colour(&s->objects, id, colour);
}
void system_set_state_colours(NuvraSystem* s, int32_t id, uint32_t n, uint32_t h, uint32_t p) {
  objects_set_state_colours(&s->objects, id, n, h, p);
}
void system_set_text_colour(NuvraSystem* s, int32_t id, uint32_t colour) {
  objects_set_text_colour(&s->objects, id, colour);
}
void system_set_state_text_colours(NuvraSystem* s, int32_t id, uint32_t n, uint32_t h,
                                   uint32_t p) {
  objects_set_state_text_colours(&s->objects, id, n, h, p);
}
void system_set_border_colour(NuvraSystem* s, int32_t id, uint32_t colour) {
  objects_set_border_colour(&s->objects, id, colour);
}
void system_set_disabled_text_colour(NuvraSystem* s, int32_t id, uint32_t colour) {
  objects_set_disabled_text_colour(&s->objects, id, colour);
}

void set_text_offset(int32_t id, int16_t dx, int16_t dy) {
  system_set_text_offset(g_system, id, dx, dy);
}
void set_text_align(int32_t id, uint8_t h, uint8_t v) { system_set_text_align(g_system, id, h, v); }
void set_text(int32_t id, const char* text) { system_set_text(g_system, id, text); }
void get_text(int32_t id, char* destination) { system_get_text(g_system, id, destination); }
void add_list_line(int32_t id, const char* text) { system_add_list_line(g_system, id, text); }
void set_translucent(int32_t id, uint8_t t) { system_set_translucent(g_system, id, t); }
void set_state_alphas(int32_t id, uint8_t n, uint8_t h, uint8_t p) {
  system_set_state_alphas(g_system, id, n, h, p);
}
void set_panel_alpha(int32_t id, uint8_t alpha) { system_set_panel_alpha(g_system, id, alpha); }
void hide_object(int32_t id) { system_hide_object(g_system, id); }
void show_object(int32_t id) { system_show_object(g_system, id); }
void set_visible(int32_t id, uint8_t visible) { system_set_visible(g_system, id, visible); }
void set_state_borders(int32_t id, uint8_t n, uint8_t h, uint8_t p) {
  system_set_state_borders(g_system, id, n, h, p);
}
void set_panel_border(int32_t id, uint8_t border) { system_set_panel_border(g_system, id, border); }
void set_fill_colour(int32_t id, uint32_t colour) { system_set_fill_colour(g_system, id, colour); }
void set_state_colours(int32_t id, uint32_t n, uint32_t h, uint32_t p) {
  system_set_state_colours(g_system, id, n, h, p);
}
void set_text_colour(int32_t id, uint32_t colour) { system_set_text_colour(g_system, id, colour); }
void set_state_text_colours(int32_t id, uint32_t n, uint32_t h, uint32_t p) {
  system_set_state_text_colours(g_system, id, n, h, p);
}
void set_border_colour(int32_t id, uint32_t colour) {
  system_set_border_colour(g_system, id, colour);
}
void set_disabled_text_colour(int32_t id, uint32_t colour) {
  system_set_disabled_text_colour(g_system, id, colour);
}

// ---- ops/images.h

void system_load_button_images(NuvraSystem* system, int32_t id, const char* normal,
                               const char* hover, const char* pressed) {
  // The paths must keep the order normal, hover, pressed: all three are plain strings, so a mix-up
  // would show only on the screen.
  objects_load_button_images(&system->objects, id, normal, hover, pressed);
}
void load_button_images(int32_t id, const char* normal, const char* hover, const char* pressed) {
  system_load_button_images(g_system, id, normal, hover, pressed);
}

void system_load_panel_image(NuvraSystem* system, int32_t id, const char* path) {
  objects_load_panel_image(&system->objects, id, path);
}
void load_panel_image(int32_t id, const char* path) { system_load_panel_image(g_system, id, path); }

// ---- ops/behaviour.h

void system_set_enabled(NuvraSystem* s, int32_t id, uint8_t on) {
  objects_set_enabled(&s->objects, id, on);
}
void set_enabled(int32_t id, uint8_t on) { system_set_enabled(g_system, id, on); }

// The pointer is handed on as it is. These forms neither copy nor free what it points to, so its
// lifetime stays with the application.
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
// The manager's byte is returned unchanged, so test it against zero rather than against 1.
uint8_t system_get_checked(NuvraSystem* s, int32_t id) {
  return objects_get_checked(&s->objects, id);
}
uint8_t get_checked(int32_t id) { return system_get_checked(g_system, id); }

// There is no object id here: the mask is given to the manager as a whole, not to a single button.
void system_set_press_buttons(NuvraSystem* s, uint8_t mask) {
  objects_set_press_buttons(&s->objects, mask);
}
void set_press_buttons(uint8_t mask) { system_set_press_buttons(g_system, mask); }
// ---- ops/list_choice.h

void system_set_list_selectable(NuvraSystem* system, int32_t id, uint8_t on) {
  objects_set_list_selectable(&system->objects, id, on);
}
void set_list_selectable(int32_t id, int on) {
  // The test against zero comes before the cut to a byte, so any nonzero value turns selection on:
  // 256 arrives as 1, where a bare cast would make it 0.
  system_set_list_selectable(g_system, id, uint8_t(on != 0));
}

// The line stays a signed int on the way in and out, so a negative value reaches the manager form
// unchanged.
void system_set_selected_line(NuvraSystem* system, int32_t id, int line) {
  objects_set_selected_line(&system->objects, id, line);
}
void set_selected_line(int32_t id, int line) { system_set_selected_line(g_system, id, line); }
int system_get_selected_line(NuvraSystem* system, int32_t id) {
  return objects_get_selected_line(&system->objects, id);
}
int get_selected_line(int32_t id) { return system_get_selected_line(g_system, id); }

void system_set_selection_colour(NuvraSystem* system, int32_t id, uint32_t colour) {
  objects_set_selection_colour(&system->objects, id, colour);
}
void set_selection_colour(int32_t id, uint32_t colour) {
  system_set_selection_colour(g_system, id, colour);
}

// As with the selected line, first_line is neither narrowed nor limited here; any limit to the
// lines present is up to the manager form.
void system_set_list_scroll(NuvraSystem* system, int32_t id, int first_line) {
  objects_set_list_scroll(&system->objects, id, first_line);
}
void set_list_scroll(int32_t id, int first_line) { system_set_list_scroll(g_system, id, first_line); }
int system_get_list_scroll(NuvraSystem* system, int32_t id) {
  return objects_get_list_scroll(&system->objects, id);
}
int get_list_scroll(int32_t id) { return system_get_list_scroll(g_system, id); }

void system_clear_list(NuvraSystem* system, int32_t id) { objects_clear_list(&system->objects, id); }
void clear_list(int32_t id) { system_clear_list(g_system, id); }

// ---- input/pointer.h

void system_handle_motion(NuvraSystem* system, uint16_t x, uint16_t y) {
  objects_handle_motion(&system->objects, x, y);
}
void system_handle_button(NuvraSystem* system, uint16_t x, uint16_t y, uint8_t button,
                          uint8_t type) {
  // The pump sends both presses and releases here; type carries the SDL event type, the only
  // argument that tells them apart.
  objects_handle_button(&system->objects, x, y, button, type);
}

void system_set_callback(NuvraSystem* system, int32_t id, int selector, Callback function) {
  objects_set_callback(&system->objects, id, selector, function);
}
void set_callback(int32_t id, int selector, Callback function) {
  system_set_callback(g_system, id, selector, function);
}

// ---- input/focus.h

void system_set_focusable(NuvraSystem* system, int32_t id, uint8_t on) {
  objects_set_focusable(&system->objects, id, on);
}
void set_focusable(int32_t id, uint8_t on) { system_set_focusable(g_system, id, on); }

void system_set_focus(NuvraSystem* system, int32_t id) { objects_set_focus(&system->objects, id); }
void set_focus(int32_t id) { system_set_focus(g_system, id); }

void system_set_focus_scope(NuvraSystem* system, int32_t handle) {
  objects_set_focus_scope(&system->objects, handle);
}
void set_focus_scope(int32_t handle) { system_set_focus_scope(g_system, handle); }

// The pump passes the result of gamepad_action here, so a gamepad and an application calling
// navigate take the same path. The action is cut to a byte only at the last step, for both.
void system_navigate(NuvraSystem* system, int action) {
  objects_navigate(&system->objects, uint8_t(action));
}
void navigate(int action) { system_navigate(g_system, action); }

// ---- input/keys.h

void system_handle_key(NuvraSystem* system, const SDL_KeyboardEvent* event) {
  // Key presses and releases both come this way. The event points into the pump's own SDL_Event,
  // which the next poll overwrites, so the pointer must not be kept beyond the call.
  objects_handle_key(&system->objects, event);
}
