// input/keys.cpp: the keys and gamepad events that navigate. Key repeat is SDL's own, as the
// application sets it with SDL_EnableKeyRepeat: each repeated down acts as a down.
#include "input/keys.h"

#include "input/entry_input.h"
#include "input/focus.h"
#include "input/list_input.h"

namespace {

constexpr Sint16 kHalfRange = 16384;

uint8_t hat_action(Uint8 value) {
  // Diagonals move nothing: the hat passes through them between two directions.
  switch (value) {
    case SDL_HAT_UP: return NAV_UP;
    case SDL_HAT_DOWN: return NAV_DOWN;
    case SDL_HAT_LEFT: return NAV_LEFT;
    case SDL_HAT_RIGHT: return NAV_RIGHT;
    default: return 0;
  }
}

// Axis 0 across, axis 1 down; an axis acts when it reaches a side it was not on.
uint8_t axis_action(GamepadAxes* axes, const SDL_JoyAxisEvent& event) {
  if (event.axis > 1) return 0;
  const int8_t side = event.value >= kHalfRange ? 1 : event.value <= -kHalfRange ? -1 : 0;
  int8_t& was = axes->side[event.which][event.axis];
  const int8_t before = was;
  was = side;
  if (side == 0 || side == before) return 0;
  if (event.axis == 0) return side > 0 ? NAV_RIGHT : NAV_LEFT;
  return side > 0 ? NAV_DOWN : NAV_UP;
}

// A focused object that takes keys of its own answers here before they navigate: an entry its
// typing and editing keys and Return, a selectable list Home and End (its Up and Down come through
// navigation, as the gamepad's do).
bool focused_takes_key(ObjectManager* objects, const SDL_KeyboardEvent* event) {
  ObjectNode* const focus = objects->focus;
  if (!focus) return false;
  if (entry_data(focus)) return entry_took_key(objects, focus, event);
  const SDLKey key = event->keysym.sym;
  if (key != SDLK_HOME && key != SDLK_END) return false;
  // Only selectable lists take focus.
  if (!list_data(focus)) return false;
  if (event->type == SDL_KEYDOWN)
    objects_move_selection(objects, focus, key == SDLK_HOME ? SELECTION_FIRST : SELECTION_LAST);
  return true;
}

}  // namespace

uint8_t key_action(const SDL_KeyboardEvent* event) {
  const bool down = event->type == SDL_KEYDOWN;
  switch (event->keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return down ? NAV_ACTIVATE_DOWN : NAV_ACTIVATE_UP;
    default: break;
  }
  if (!down) return 0;
  switch (event->keysym.sym) {
    case SDLK_TAB: return event->keysym.mod & KMOD_SHIFT ? NAV_PREVIOUS : NAV_NEXT;
    case SDLK_UP: return NAV_UP;
    case SDLK_DOWN: return NAV_DOWN;
    case SDLK_LEFT: return NAV_LEFT;
    case SDLK_RIGHT: return NAV_RIGHT;
    case SDLK_ESCAPE: return NAV_CANCEL;
    default: return 0;
  }
}

uint8_t gamepad_action(GamepadAxes* axes, const SDL_Event* event) {
  switch (event->type) {
    case SDL_JOYHATMOTION: return hat_action(event->jhat.value);
    case SDL_JOYAXISMOTION: return axis_action(axes, event->jaxis);
    case SDL_JOYBUTTONDOWN:
      return event->jbutton.button == 0 ? NAV_ACTIVATE_DOWN
             : event->jbutton.button == 1 ? NAV_CANCEL
                                          : 0;
    case SDL_JOYBUTTONUP: return event->jbutton.button == 0 ? NAV_ACTIVATE_UP : 0;
    default: return 0;
  }
}

void gamepad_open() {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (!SDL_JoystickOpened(i)) SDL_JoystickOpen(i);
  SDL_JoystickEventState(SDL_ENABLE);
}

void objects_handle_key(ObjectManager* objects, const SDL_KeyboardEvent* event) {
  if (focused_takes_key(objects, event)) return;
  if (const uint8_t action = key_action(event)) objects_navigate(objects, action);
}
