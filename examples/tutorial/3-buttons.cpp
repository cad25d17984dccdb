// examples/tutorial/3-buttons.cpp: the third step, the menu's four buttons, styled as a group;
// the status line describes the one under the pointer; Play and Credits are not in this demo,
// and Quit ends the program.
#include "nuvra.h"

int32_t title, status, menu;
SDL_Event quit_event{SDL_QUIT};

void not_in_demo() { set_text(status, "Not in this demo"); }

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

  // The menu: what each button does, and what the status line says of it.
  const char* texts[] = {"Play", "Settings", "Credits", "Quit"};
  Callback clicks[] = {not_in_demo, nullptr, not_in_demo, [] { SDL_PushEvent(&quit_event); }};
  Callback enters[] = {[] { set_text(status, "Start a new adventure"); },
                       [] { set_text(status, "Your name, the screen and the difficulty"); },
                       [] { set_text(status, "Who made this game"); },
                       [] { set_text(status, "Back to the desktop"); }};
  menu = create_group();
  for (int i = 0; i < 4; ++i) {
    const int32_t button = create_button(250, 210 + 75 * i, 300, 56);
    set_text(button, texts[i]);
    set_callback(button, ON_CLICK, clicks[i]);
    set_callback(button, ON_ENTER, enters[i]);
    add_to_group(menu, button);
  }
  // White on dark grey, lighter under the pointer and while pressed.
  set_state_colours(menu, 0x404040, 0x707070, 0x909090);
  set_text_colour(menu, 0xffffff);

  run_frame_loop();  // until Quit, or the window is closed
  shutdown_system();
}
