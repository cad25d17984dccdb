// core/frame_loop.cpp: the event pump, one frame, and the loop an application runs until quit.
#include "core/frame_loop.h"

#include "core/system.h"
#include "core/window.h"
#include "input/focus.h"
#include "input/keys.h"
#include "input/pointer.h"
#include "render/renderer.h"

namespace {

void dispatch(const SDL_Event* event) {
  switch (event->type) {
    case SDL_MOUSEMOTION:
      system_handle_motion(g_system, event->motion.x, event->motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      system_handle_button(g_system, event->button.x, event->button.y, event->button.button,
                           event->type);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      system_handle_key(g_system, &event->key);
      break;
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (g_system->gamepad_enabled)
        system_navigate(g_system, gamepad_action(&g_system->gamepad_axes, event));
      break;
    case SDL_VIDEORESIZE:
      system_resize_window(g_system, uint16_t(event->resize.w), uint16_t(event->resize.h));
      break;
    default:
      break;
  }
}

}  // namespace

int poll_event(SDL_Event* event) {
  // Without a record SDL only tells whether an event waits, and takes none to dispatch.
  if (!event) return SDL_PollEvent(nullptr);
  if (!SDL_PollEvent(event)) return 0;
  dispatch(event);
  return 1;
}

void system_render_frame(NuvraSystem* system) {
  objects_render(&system->objects);
  // Taken after drawing: a lookup made while drawing is no change.
  system->drawn_changes = system->objects.draw_changes;
  system_count_frame(system);
  SDL_GL_SwapBuffers();
}

void render_frame() { system_render_frame(g_system); }

void run_frame_loop() {
  NuvraSystem* const system = g_system;
  SDL_Event event;
  bool quit = false;
  while (!quit) {
    if (system->redraw_mode != REDRAW_ON_CHANGE) {
      clear_screen();
      // A quit still lets the rest of the queue through and one more frame be drawn.
      while (poll_event(&event))
        if (event.type == SDL_QUIT) quit = true;
      render_frame();
      continue;
    }
    // A request made by this pass's callbacks is left for the next pass.
    const bool requested = system->redraw_requested;
    system->redraw_requested = 0;
    // A frame known to be due is cleared before the events, as in the other mode: the driver's
    // threads clear while this one takes the events.
    const bool due = requested || system->objects.draw_changes != system->drawn_changes;
    if (due) clear_screen();
    bool took = false;
    // Nothing to draw: sleep in SDL until an event comes.
    if (!due && SDL_WaitEvent(&event)) {
      took = true;
      dispatch(&event);
      if (event.type == SDL_QUIT) quit = true;
    }
    while (poll_event(&event)) {
      took = true;
      if (event.type == SDL_QUIT) quit = true;
    }
    if (!due) {
      if (!took && system->objects.draw_changes == system->drawn_changes) continue;
      clear_screen();
    }
    render_frame();
  }
}

void system_set_redraw_mode(NuvraSystem* system, int mode) {
  if (mode != REDRAW_ALWAYS && mode != REDRAW_ON_CHANGE) return;
  if (system->redraw_mode != mode) ++system->objects.draw_changes;
  system->redraw_mode = uint8_t(mode);
}

void set_redraw_mode(int mode) { system_set_redraw_mode(g_system, mode); }

void system_request_redraw(NuvraSystem* system) { system->redraw_requested = 1; }

void request_redraw() { system_request_redraw(g_system); }

void system_enable_gamepad(NuvraSystem* system) {
  gamepad_open();
  system->gamepad_enabled = 1;
}

void enable_gamepad() { system_enable_gamepad(g_system); }
