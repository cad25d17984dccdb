// tests/support/events.h: input events made as SDL makes them and pushed through its queue, the
// user events taken back out of it, and the log the tests' callbacks write.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

SDL_Event motion_event(int x, int y);
SDL_Event button_event(Uint8 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT);
SDL_Event key_event(SDLKey key, Uint8 type = SDL_KEYDOWN, SDLMod mod = KMOD_NONE);

// Each onto SDL's queue; a full queue fails the test.
void push_event(SDL_Event event);
void push_type(Uint8 type);
void push_motion(int x, int y);
void push_button(Uint8 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void push_key(SDLKey key, Uint8 type = SDL_KEYDOWN, SDLMod mod = KMOD_NONE);
void push_stroke(SDLKey key, SDLMod mod = KMOD_NONE);  // a key pressed and let go
void push_resize(int width, int height);
void push_hat(Uint8 value);
void push_axis(Uint8 axis, Sint16 value, Uint8 which = 0);
void push_joy_button(Uint8 button, Uint8 type);

// The codes of the user events waiting in SDL's queue, taken out of it with everything else.
std::vector<int> take_codes();

// What the callbacks saw, in call order: "hover 3" is on_hover with current_id 3. With the state,
// "hover 3 1" is on_hover while object 3 is in state 1 (-1 when no object is current).
extern std::vector<std::string> calls;
void log_call(const char* what);
void log_call_with_state(const char* what);
