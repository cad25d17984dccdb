// core/frame_loop.h: the event pump, one frame, and the loop an application runs until quit.
#pragma once
#include <SDL.h>
struct NuvraSystem;

inline constexpr int REDRAW_ALWAYS = 0;     // every pass draws
inline constexpr int REDRAW_ON_CHANGE = 1;  // a pass draws for an event or a change, else waits

// 1 when an event was taken and dispatched, 0 when none; with a null record, 1 when one waits,
// taking none.
int  poll_event(SDL_Event* event);
void system_render_frame(NuvraSystem*);
void render_frame();
void run_frame_loop();  // clear, drain and dispatch, draw, swap; until a quit event

// An unknown mode changes nothing; switching counts as a change.
void system_set_redraw_mode(NuvraSystem*, int mode);
void set_redraw_mode(int mode);
// The next pass draws; asked for from a callback, the pass after the one that called it. Another
// thread wakes a waiting loop by pushing an event (SDL_PushEvent), not by calling this.
void system_request_redraw(NuvraSystem*);
void request_redraw();

// SDL's joysticks opened; from then on the pump maps their hats, first two axes and first two
// buttons to navigation (also for events pushed into the queue without a device).
void system_enable_gamepad(NuvraSystem*);
void enable_gamepad();
