// core/system.h: the process-wide system record, start-up, the frame-rate tick and shut-down.
#pragma once
#include <SDL.h>
#include <cstdint>
#include "input/keys.h"
#include "objects/records.h"

struct NuvraSystem {
  uint32_t frame_count;  // frames since the last tick; shared with the timer thread
  uint32_t fps;          // frames of the last one-second period
  char fps_text[32];     // "%d / 60 fps" of fps; empty until the first tick
  SDL_Surface* screen;   // null until a window is open
  ObjectManager objects;
  uint8_t redraw_mode;        // REDRAW_ALWAYS or REDRAW_ON_CHANGE
  uint8_t redraw_requested;   // the next pass of the loop draws, whatever changed
  uint32_t drawn_changes;     // objects.draw_changes when the last frame was drawn
  uint8_t swap_interval_set;  // SDL_GL_SWAP_CONTROL is left alone until set_swap_interval
  int swap_interval;
  uint8_t gamepad_enabled;  // enable_gamepad was called: the pump maps joystick events
  GamepadAxes gamepad_axes;
};

extern NuvraSystem* g_system;  // set by create_system, never cleared

// Always 1; halts on failure. While a system runs (until shutdown_system) another call leaves it
// in place and does nothing else.
int    create_system();
void   system_init(NuvraSystem*);
Uint32 fps_timer_tick(Uint32 interval, void* param);
void   objects_init(ObjectManager*);
void   system_shutdown(NuvraSystem*);
void   shutdown_system();
[[noreturn]] void halt_with_message(const char* message);

// The main thread's side of the tick's handoff.
void system_count_frame(NuvraSystem*);
void system_copy_fps_text(NuvraSystem*, char (&out)[32]);
