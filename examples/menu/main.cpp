// examples/menu/main.cpp: a game's main menu and its settings screen, by pointer and keyboard.
#include <initializer_list>

#include "nuvra.h"

// The title, the status line, the name entry and the two screens, each a group.
int32_t title, status, name, menu, settings;
SDL_Event quit_event{SDL_QUIT};
bool in_menu = false;

void not_in_demo() { set_text(status, "Not in this demo"); }

// Settings and Back swap the screens, and the start shows the menu. Focus leaves with the
// screen; the keys start again from the first control shown. The title takes the name typed,
// if any, after its 16 bytes (the dash takes 3).
void swap_screens() {
  in_menu = !in_menu;
  set_visible(menu, in_menu);
  set_visible(settings, !in_menu);
  char text[16 + 64] = "NUVRA QUEST — ";
  get_text(name, text + 16);
  set_text(title, text[16] ? text : "NUVRA QUEST");
}

int main(int, char**) {
  create_system();
  set_caption("Nuvra Quest");
  open_window(800, 600, 32);
  set_clear_colour(20, 30, 70, 0);  // dark blue

  // Looks set once: labels yellow on the window's blue; the entry, and every button after it,
  // white on dark grey, lighter under the pointer or focus. Colours are packed red lowest.
  status = create_label(0, 540, 800, 40);
  set_fill_colour(status, 0x461e14);
  set_text_colour(status, 0x30d8ff);
  set_prototype(KIND_LABEL, status);
  name = create_entry(370, 180, 280, 50);
  set_state_colours(name, 0x404040, 0x707070, 0x909090);
  set_text_colour(name, 0xffffff);
  set_prototype(KIND_BUTTON, name);
  title = create_label(0, 50, 800, 110);
  set_object_font(title, open_font(DEFAULT_FONT_PATH, 60));

  // The menu: what each button does, and what the status line says of it.
  const char* texts[] = {"Play", "Settings", "Credits", "Quit"};
  Callback clicks[] = {not_in_demo, swap_screens, not_in_demo, [] { SDL_PushEvent(&quit_event); }};
  Callback enters[] = {[] { set_text(status, "Start a new adventure"); },
                       [] { set_text(status, "Your name, the screen and the difficulty"); },
                       [] { set_text(status, "Who made this game"); },
                       [] { set_text(status, "Back to the desktop"); }};
  menu = create_group(), settings = create_group();
  for (int i = 0; i < 4; ++i) {
    const int32_t button = create_button(250, 210 + 75 * i, 300, 56);
    set_text(button, texts[i]);
    set_callback(button, ON_CLICK, clicks[i]);
    set_callback(button, ON_ENTER, enters[i]);
    add_to_group(menu, button);
  }

  // Settings, and their labels.
  const int32_t fullscreen = create_button(370, 250, 280, 50);
  set_text(fullscreen, "Fullscreen");
  set_toggle(fullscreen, 1);
  const int32_t level = create_list(370, 330, 280, 100);
  set_fill_colour(level, 0xd0d0d0);
  for (const char* line : {"Easy", "Normal", "Hard"}) add_list_line(level, line);
  set_list_selectable(level, 1);
  const int32_t back = create_button(250, 460, 300, 56);
  set_text(back, "Back");
  set_callback(back, ON_CLICK, swap_screens);
  const int32_t name_tag = create_label(150, 180, 200, 50);
  set_text(name_tag, "Player name");
  const int32_t level_tag = create_label(150, 330, 200, 40);
  set_text(level_tag, "Difficulty");
  for (auto id : {name, name_tag, fullscreen, level, level_tag, back}) add_to_group(settings, id);
  set_focusable(menu, 1);
  set_focusable(settings, 1);

  swap_screens();
  run_frame_loop();  // until Quit, or the window is closed
  shutdown_system();
}
