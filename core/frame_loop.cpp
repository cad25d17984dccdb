// core/frame_loop.cpp: the event pump, one frame, and the loop an application runs until quit.
#include "core/frame_loop.h"

#include "core/system.h"
#include "core/window.h"
#include "input/pointer.h"
#include "render/renderer.h"

int poll_event(SDL_Event* event) {
  // Without a record SDL only tells whether an event waits, and takes none to dispatch.
  if (!event) return SDL_PollEvent(nullptr);
  if (!SDL_PollEvent(event)) return 0;
  switch (event->type) {
    case SDL_MOUSEMOTION:
      system_handle_motion(g_system, event->motion.x, event->motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      system_handle_button(g_system, event->button.x, event->button.y, event->button.button,
                           event->type);
      break;
    case SDL_VIDEORESIZE:
      system_resize_window(g_system, uint16_t(event->resize.w), uint16_t(event->resize.h));
      break;
    default:
      break;
  }
  return 1;
}

void system_render_frame(NuvraSystem* system) {
  objects_render(&system->objects);
  system_count_frame(system);
  SDL_GL_SwapBuffers();
}

void render_frame() { system_render_frame(g_system); }

void run_frame_loop() {
  SDL_Event event;
  bool quit = false;
  while (!quit) {
    clear_screen();
    // A quit still lets the rest of the queue through and one more frame be drawn.
    while (poll_event(&event))
      if (event.type == SDL_QUIT) quit = true;
    render_frame();
  }
}
