// input/entry_input.h: typing and editing in a focused entry, and the caret a press places.
#pragma once
#include <SDL.h>
#include <cstdint>
#include "objects/records.h"

inline constexpr int USER_EVENT_CHANGE = 3;  // SDL_UserEvent code: an entry's text changed
inline constexpr int USER_EVENT_SUBMIT = 4;  // Return or keypad Enter in an entry

// A key for the focused entry. It takes every key but Tab, Up, Down and Escape, which still
// navigate: the editing keys by their sym, whatever their unicode (Backspace and Delete remove a
// whole character, Left, Right, Home and End move the caret by whole characters), Return and
// keypad Enter submit, and any other key down types the character its unicode carries, 32 and up
// but 127, UTF-16 pairs joined; a lone surrogate is dropped, and a character that would not fit
// the text's 63 bytes whole is refused. Each change: current_id, user event 3, on_change. A submit:
// current_id, user event 4, on_submit.
bool entry_took_key(ObjectManager*, ObjectNode* entry, const SDL_KeyboardEvent*);

// After a button down's own effects on `node`: an entry's caret to the character boundary nearest
// the pointer's x. `node` may have gone in those effects.
void entry_pressed(ObjectManager*, ObjectNode* node, uint32_t id, uint16_t x);
