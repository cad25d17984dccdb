// input/pointer.h: pointer hit testing, object states, user events and callbacks.
#pragma once
#include <SDL.h>
#include <cstdint>
#include "objects/records.h"
struct NuvraSystem;

inline constexpr int USER_EVENT_HOVER = 1;  // SDL_UserEvent code
inline constexpr int USER_EVENT_PRESS = 2;
inline constexpr int USER_EVENT_CLICK = 6;  // toggles and objects with on_click, before it

// The one writer of an object's state: the pointer's grid keeps the objects not in normal state,
// and those armed for a click.
void pointer_set_state(ObjectManager*, ObjectNode*, uint8_t state);
void objects_handle_motion(ObjectManager*, uint16_t x, uint16_t y);
void system_handle_motion(NuvraSystem*, uint16_t x, uint16_t y);
void objects_handle_button(ObjectManager*, uint16_t x, uint16_t y, uint8_t button, uint8_t type);
void system_handle_button(NuvraSystem*, uint16_t x, uint16_t y, uint8_t button, uint8_t type);

void objects_set_callback(ObjectManager*, int32_t id, int selector, Callback function);
void system_set_callback(NuvraSystem*, int32_t id, int selector, Callback function);
void set_callback(int32_t id, int selector, Callback function);

// Pushes the user event `code` for the node (data1 = data2 = the node); a full queue loses it.
void push_user_event(ObjectNode*, int code);
// One object's part in a pointer event, for input that stands in for the pointer (focus): the
// pointer moving inside it or out of it, a button going down or up inside it, and the click that
// up makes (a toggle flips; user event 6 and on_click). pointer_over is the hit test: shown, inside
// the rectangle and inside a clipping parent's.
bool pointer_over(const ObjectNode*, uint16_t x, uint16_t y);
void pointer_arrive(ObjectManager*, ObjectNode*);
void pointer_depart(ObjectManager*, ObjectNode*);
void pointer_press(ObjectManager*, ObjectNode*);
void pointer_release(ObjectManager*, ObjectNode*);
void pointer_click(ObjectManager*, ObjectNode*);

// Read the object out of a user event pushed on hover or press.
uint8_t  event_object_kind(const SDL_Event* event);
uint32_t event_object_id(const SDL_Event* event);

// Both edges inclusive: a w x h rectangle answers on (w + 1) x (h + 1) pixels.
bool point_in_rect(uint16_t px, uint16_t py, uint16_t left, uint16_t top, uint16_t width,
                   uint16_t height);
