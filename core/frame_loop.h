// core/frame_loop.h: the event pump, one frame, and the loop an application runs until quit.
#pragma once
#include <SDL.h>
struct NuvraSystem;

// 1 when an event was taken and dispatched, 0 when none; with a null record, 1 when one waits,
// taking none.
int  poll_event(SDL_Event* event);
void system_render_frame(NuvraSystem*);
void render_frame();
void run_frame_loop();  // clear, drain and dispatch, draw, swap; until a quit event
