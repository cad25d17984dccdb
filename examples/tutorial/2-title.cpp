// examples/tutorial/2-title.cpp: the second step, a title in a large font of its own and a
// status line, both labels with the looks of a prototype.
#include "nuvra.h"

int32_t title, status;

int main(int, char**) {
  create_system();
  set_caption("Nuvra Quest");
  open_window(800, 600, 32);
  set_clear_colour(20, 30, 70, 0);  // dark blue

  // Labels yellow on the window's blue: the status line's looks, given to every label made
  // after it. Colours are packed red lowest.
  status = create_label(0, 540, 800, 40);
  set_fill_colour(status, 0x461e14);
  set_text_colour(status, 0x30d8ff);
  set_prototype(KIND_LABEL, status);
  title = create_label(0, 50, 800, 110);
  set_object_font(title, open_font(DEFAULT_FONT_PATH, 60));
  set_text(title, "NUVRA QUEST");
  set_text(status, "Welcome");

  run_frame_loop();  // until the window is closed
  shutdown_system();
}
