// examples/settings/main.cpp: a settings screen typed into. A name entry whose on_submit sets the
// player label, a right-aligned volume entry that keeps digits alone, and a button that saves
// both; Tab moves between them, a press places the caret, Return submits. Each submit and save is
// also written out, so a test can read what was typed.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "nuvra.h"
#include "platform/console.h"

namespace {

constexpr uint32_t colour(uint8_t r, uint8_t g, uint8_t b) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

int32_t g_name = 0, g_volume = 0, g_player = 0;

// Submitted: the player label shows the name, as typed in any script.
void on_name_submit() {
  char name[64];
  get_text(g_name, name);
  char line[80];
  std::snprintf(line, sizeof line, "Player: %s", name[0] ? name : "(none)");
  set_text(g_player, line);
  set_text_align(g_player, 0, 1);
  std::printf("name submitted: %s\n", name);
}

// Whatever is typed, only the digits stay; set_text puts the caret after them.
void on_volume_change() {
  char typed[64], digits[64];
  get_text(g_volume, typed);
  size_t kept = 0;
  for (const char* c = typed; *c; ++c)
    if (std::isdigit(static_cast<unsigned char>(*c)) && kept < 3) digits[kept++] = *c;
  digits[kept] = '\0';
  if (std::strcmp(typed, digits) != 0) set_text(g_volume, digits);
}

void on_save() {
  char name[64], volume[64];
  get_text(g_name, name);
  get_text(g_volume, volume);
  std::printf("saved: name %s, volume %s\n", name, volume);
}

int32_t add_label(int x, int y, int w, int h, const char* text, uint32_t fill) {
  const int32_t label = create_label(x, y, w, h);
  set_fill_colour(label, fill);
  set_text(label, text);
  set_text_align(label, 0, 1);
  set_text_offset(label, 10, 0);
  return label;
}

}  // namespace

int main(int, char**) {
  console_take_streams();
  create_system();
  set_caption("Nuvra settings");
  open_window(640, 360, 32);
  set_clear_colour(40, 46, 60, 0);
  set_font_size(20);

  add_label(20, 20, 600, 50, "Settings", colour(255, 255, 255));
  add_label(20, 90, 160, 44, "Name", colour(200, 205, 220));
  add_label(20, 150, 160, 44, "Volume", colour(200, 205, 220));

  // Entries look like buttons: a face per state, an outline, a text colour. A prototype gives
  // both the same looks.
  const int32_t looks = create_entry(0, 0, 1, 1);
  set_state_colours(looks, colour(250, 250, 250), colour(255, 250, 220), colour(255, 240, 200));
  set_state_borders(looks, 1, 2, 2);
  set_border_colour(looks, colour(60, 70, 100));
  set_text_colour(looks, colour(20, 20, 40));
  set_text_offset(looks, 8, 0);
  hide_object(looks);
  set_prototype(KIND_ENTRY, looks);

  g_name = create_entry(200, 90, 420, 44);
  set_callback(g_name, ON_SUBMIT, on_name_submit);

  g_volume = create_entry(200, 150, 120, 44);
  // Numbers read right-aligned; the offset keeps them off the outline.
  set_text_offset(g_volume, -8, 0);
  set_text_align(g_volume, 2, 1);
  set_text(g_volume, "80");
  set_callback(g_volume, ON_CHANGE, on_volume_change);

  const int32_t save = create_button(340, 150, 120, 44);
  set_state_colours(save, colour(190, 220, 250), colour(220, 240, 255), colour(120, 170, 230));
  set_state_borders(save, 1, 2, 2);
  set_text(save, "Save");
  set_focusable(save, 1);
  set_callback(save, ON_CLICK, on_save);

  g_player = add_label(20, 230, 600, 50, "Player: (none)", colour(220, 235, 210));

  // Typing goes to the name from the start.
  set_focus(g_name);
  std::puts("settings ready");
  run_frame_loop();
  shutdown_system();
  return 0;
}
