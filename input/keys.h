// input/keys.h: keys and gamepad events turned into navigation actions.
#pragma once
#include <SDL.h>
#include <cstdint>
#include "objects/records.h"
struct NuvraSystem;

// Which side of half range each of the first two axes of every joystick was last on: -1, 0, 1.
struct GamepadAxes {
  int8_t side[256][2];
};

// The NAV_* action of a key going down or up; 0 for every other key and for ups that act on
// nothing. Tab (with Shift: back), the arrows, Return, keypad Enter and Space, Escape.
uint8_t key_action(const SDL_KeyboardEvent*);
// The NAV_* action of a joystick event; 0 for the rest. Axes act on crossing half range.
uint8_t gamepad_action(GamepadAxes*, const SDL_Event*);
// SDL's joystick subsystem, and every joystick it finds, opened until SDL shuts down.
void gamepad_open();

// A key from the pump: the focused object's own keys first, then navigation.
void objects_handle_key(ObjectManager*, const SDL_KeyboardEvent*);
void system_handle_key(NuvraSystem*, const SDL_KeyboardEvent*);
