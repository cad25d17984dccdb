// tests/support/events.cpp: events made and pushed as SDL would deliver them, and the callbacks' log.
#include "tests/support/events.h"

#include <gtest/gtest.h>

#include "nuvra.h"

SDL_Event motion_event(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  // The event's coordinates are unsigned 16-bit, so a negative position wraps: -1 arrives as
  // 65535.
  event.motion.x = uint16_t(x);
  event.motion.y = uint16_t(y);
  return event;
}

SDL_Event button_event(Uint8 type, int x, int y, Uint8 button) {
  SDL_Event event{};
  event.type = type;
  event.button.x = uint16_t(x);
  event.button.y = uint16_t(y);
  event.button.button = button;
  // The state follows from the type, so the two cannot disagree; a type other than
  // SDL_MOUSEBUTTONDOWN counts as released.
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return event;
}

SDL_Event key_event(SDLKey key, Uint8 type, SDLMod mod) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  return event;
}

// ASSERT_EQ leaves only this function when it fails. Callers carry on, so push_stroke() still
// pushes its key-up after a refused key-down.
void push_event(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0); }

void push_type(Uint8 type) {
  SDL_Event event{};
  event.type = type;
  push_event(event);
}

void push_motion(int x, int y) { push_event(motion_event(x, y)); }

void push_button(Uint8 type, int x, int y, Uint8 button) {
  push_event(button_event(type, x, y, button));
}

void push_key(SDLKey key, Uint8 type, SDLMod mod) { push_event(key_event(key, type, mod)); }

void push_stroke(SDLKey key, SDLMod mod) {
  push_key(key, SDL_KEYDOWN, mod);
  push_key(key, SDL_KEYUP, mod);
}

void push_resize(int width, int height) {
  SDL_Event event{};
  event.type = SDL_VIDEORESIZE;
  event.resize.w = width;
  event.resize.h = height;
  push_event(event);
}

void push_hat(Uint8 value) {
  SDL_Event event{};
  event.type = SDL_JOYHATMOTION;
  event.jhat.value = value;
  push_event(event);
}

void push_axis(Uint8 axis, Sint16 value, Uint8 which) {
  SDL_Event event{};
  event.type = SDL_JOYAXISMOTION;
  event.jaxis.which = which;
  event.jaxis.axis = axis;
  event.jaxis.value = value;
  push_event(event);
}

void push_joy_button(Uint8 button, Uint8 type) {
  SDL_Event event{};
  event.type = type;
  event.jbutton.button = button;
  event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  push_event(event);
}

std::vector<int> take_codes() {
  std::vector<int> codes;
  SDL_Event event;
  // SDL_PollEvent also gathers pending input before it looks at the queue, so real events that
  // arrive meanwhile are dropped with the rest. The codes keep their queue order.
  while (SDL_PollEvent(&event))
    if (event.type == SDL_USEREVENT) codes.push_back(event.user.code);
  return codes;
}

// Nothing in this file empties the log, so entries add up until a test clears it.
std::vector<std::string> calls;

void log_call(const char* what) {
  // A marker value: if the query writes nothing, the log shows "hover 12345" instead of a
  // believable id.
  uint32_t current = 12345;
  query_object(QUERY_ID, QUERY_CURRENT, &current);
  calls.push_back(std::string(what) + " " + std::to_string(current));
}

void log_call_with_state(const char* what) {
  uint32_t current = 12345;
  query_object(QUERY_ID, QUERY_CURRENT, &current);
  // The record is queried even when no object is current, but its state is then ignored: with
  // current 0 the entry reads "hover 0 -1".
  ObjectNode record{};
  query_object(QUERY_RECORD, QUERY_CURRENT, &record);
  calls.push_back(std::string(what) + " " + std::to_string(current) + " " +
                  std::to_string(current ? int(record.state) : -1));
}
