// examples/tutorial/1-window.cpp: the tutorial's first step, a window on dark blue.
#include "nuvra.h"

int main(int, char**) {
  create_system();
  set_caption("Nuvra Quest");
  open_window(800, 600, 32);
  set_clear_colour(20, 30, 70, 0);  // dark blue

  run_frame_loop();  // until the window is closed
  shutdown_system();
}
