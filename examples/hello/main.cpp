// examples/hello/main.cpp: a label, a button that answers a click, and the frame loop.
#include <cstdio>

#include "nuvra.h"

int main(int, char**) {
  create_system();
  set_caption("Hello, Nuvra");
  open_window(640, 360, 32);
  set_clear_colour(32, 36, 48, 0);

  const int32_t label = create_label(20, 20, 600, 60);
  set_fill_colour(label, 0xf0e0c0);
  set_text(label, "Hello, Nuvra");

  const int32_t button = create_button(220, 160, 200, 80);
  set_state_colours(button, 0x80c0f0, 0xa0e0ff, 0x4080c0);
  set_text(button, "Click me");
  set_text_colour(button, 0x402010);
  // Pressed and released on the button: a click.
  set_callback(button, ON_CLICK, [] { std::puts("clicked"); });

  run_frame_loop();  // until the window is closed
  shutdown_system();
  return 0;
}
