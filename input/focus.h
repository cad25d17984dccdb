// input/focus.h: keyboard focus: which objects take it, and moving, activating and cancelling it
// as the pointer entering, pressing, releasing and leaving would.
#pragma once
#include <cstdint>
#include "objects/records.h"
struct NuvraSystem;

inline constexpr uint8_t NAV_NEXT = 1;  // traversal order, wrapping
inline constexpr uint8_t NAV_PREVIOUS = 2;
inline constexpr uint8_t NAV_UP = 3;  // the nearest candidate within 45° of the direction
inline constexpr uint8_t NAV_DOWN = 4;
inline constexpr uint8_t NAV_LEFT = 5;
inline constexpr uint8_t NAV_RIGHT = 6;
inline constexpr uint8_t NAV_ACTIVATE_DOWN = 7;  // a button down, then up, inside the focused one
inline constexpr uint8_t NAV_ACTIVATE_UP = 8;
inline constexpr uint8_t NAV_CANCEL = 9;  // focus to nothing

// Buttons and entries (which start focusable); group handles as the group rule has them. Candidates are focusable, enabled, shown
// objects in the scope.
void objects_set_focusable(ObjectManager*, int32_t id, uint8_t on);
void system_set_focusable(NuvraSystem*, int32_t id, uint8_t on);
void set_focusable(int32_t id, uint8_t on);

// Focus to a candidate as a step onto it; 0 as NAV_CANCEL; anything else changes nothing.
void objects_set_focus(ObjectManager*, int32_t id);
void system_set_focus(NuvraSystem*, int32_t id);
void set_focus(int32_t id);

// Navigation stays among the members of the group the handle names when each step is taken; 0 is
// the whole tree. An object identifier (positive) changes nothing.
void objects_set_focus_scope(ObjectManager*, int32_t handle);
void system_set_focus_scope(NuvraSystem*, int32_t handle);
void set_focus_scope(int32_t handle);

// One NAV_* step; other values do nothing. Up and down on a focused list move its selection.
void objects_navigate(ObjectManager*, uint8_t action);
void system_navigate(NuvraSystem*, int action);
void navigate(int action);

// After a button down's own effects (input/pointer.cpp): the last candidate under the pointer takes
// focus, silently.
void objects_focus_pressed(ObjectManager*, uint16_t x, uint16_t y);
