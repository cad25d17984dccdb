// core/forms.cpp: the system_ and process-wide forms of the operations, in the order of nuvra.h's
// includes.
#include "core/frame_loop.h"
#include "core/system.h"
#include "core/window.h"

// ---- The window.

void system_set_swap_interval(NuvraSystem* system, int frames) {
  system->swap_interval = frames < 0 ? 0 : frames;
  system->swap_interval_set = 1;
}
void set_swap_interval(int frames) { system_set_swap_interval(g_system, frames); }

// ---- The frame loop.

void system_set_redraw_mode(NuvraSystem* system, int mode) {
  if (mode != REDRAW_ALWAYS && mode != REDRAW_ON_CHANGE) return;
  if (system->redraw_mode != mode) ++system->objects.draw_changes;
  system->redraw_mode = uint8_t(mode);
}
void set_redraw_mode(int mode) { system_set_redraw_mode(g_system, mode); }

void system_request_redraw(NuvraSystem* system) { system->redraw_requested = 1; }
void request_redraw() { system_request_redraw(g_system); }
