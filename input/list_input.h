// input/list_input.h: picking a selectable list's lines and scrolling lists by the wheel.
#pragma once
#include <cstdint>
#include "objects/records.h"

inline constexpr int USER_EVENT_SELECT = 5;  // SDL_UserEvent code: a list line picked

// Moves of the selection, as the keys of a focused list make them.
inline constexpr uint8_t SELECTION_UP = 0;
inline constexpr uint8_t SELECTION_DOWN = 1;
inline constexpr uint8_t SELECTION_FIRST = 2;
inline constexpr uint8_t SELECTION_LAST = 3;

// Moves a selectable list's selection by one line or to an end, keeps it in view and reports it
// as a press on the line does (user event, current_id, on_select). Up or down with none selected
// picks line 0; a move that would leave the lines, or stay where it is, does nothing. False when
// nothing moved.
bool objects_move_selection(ObjectManager*, ObjectNode* list, uint8_t move);

// After a button down's own effects on `node`: the line under the pointer of a selectable list is
// selected and reported. `node` may have gone in those effects.
void list_pressed(ObjectManager*, ObjectNode* node, uint32_t id, uint16_t y);

// The wheel over a list that scrolls scrolls it by one line (button 5 down); it does nothing else
// there, down or up. True when the button is the wheel's and `node` such a list under the pointer.
bool list_took_wheel(ObjectManager*, ObjectNode* node, bool over, uint8_t button, uint8_t type);
