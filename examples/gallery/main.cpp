// examples/gallery/main.cpp: one screen with every kind of object and every feature an
// application reaches: labels with alignments, a list, panels with a border, an image with
// translucency, buttons nested in a panel with text offsets and coloured texts, groups, a font
// size change, the frame rate in the caption, an object hidden and shown from a callback, a
// toggle that reaches what it controls through its user data, keys and a gamepad that reach the
// same buttons and toggle, and a layout that keeps its shape when the window is resized: the
// header and the footer stretched across, the footer on the bottom edge, the robot's panel and
// the toggle on the right, the long hint clipped to its label, and a list of save slots picked
// with the pointer and scrolled by the wheel, or focused and picked with Up, Down, Home and End.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "nuvra.h"
#include "platform/console.h"

namespace {

constexpr uint32_t colour(uint8_t r, uint8_t g, uint8_t b) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// The objects the callbacks change.
int32_t g_robot = 0, g_hide_button = 0, g_size_button = 0, g_fps_label = 0, g_veil = 0;
bool g_robot_hidden = false;
int g_font_size = 18;

int32_t current_object() {
  uint32_t id = 0;
  query_object(QUERY_ID, QUERY_CURRENT, &id);
  return int32_t(id);
}

// Once each time the pointer arrives, not on every motion over the button.
void on_enter() {
  const int32_t id = current_object();
  std::printf("pointer on %s\n", id == g_hide_button ? "the hide button" : "the size button");
}

void on_press() {
  if (current_object() == g_hide_button) {
    g_robot_hidden = !g_robot_hidden;
    set_visible(g_robot, !g_robot_hidden);
    set_text(g_hide_button, g_robot_hidden ? "Show the robot" : "Hide the robot");
    std::puts(g_robot_hidden ? "robot hidden" : "robot shown");
  } else {
    // One font serves every text, so all of them change size.
    g_font_size = g_font_size == 18 ? 24 : 18;
    set_font_size(g_font_size);
    std::printf("text size %d\n", g_font_size);
  }
}

void add_alignment_labels() {
  struct Row {
    const char* text;
    uint8_t h_align, v_align;
    uint32_t fill;
  };
  constexpr Row rows[] = {{"left, top", 0, 0, colour(250, 215, 160)},
                          {"centre, middle", 1, 1, colour(190, 230, 170)},
                          {"right, bottom", 2, 2, colour(170, 205, 245)}};
  int x = 20;
  for (const Row& row : rows) {
    const int32_t label = create_label(x, 80, 240, 70);
    set_fill_colour(label, row.fill);
    set_text(label, row.text);
    // After set_text, which centres.
    set_text_align(label, row.h_align, row.v_align);
    x += 260;
  }
}

void add_list() {
  const int32_t list = create_list(20, 170, 240, 210);
  set_fill_colour(list, colour(245, 245, 235));
  for (const char* line : {"A list holds lines,", "one below another,", "five pixels apart.",
                           "It never wraps", "and never clips."})
    add_list_line(list, line);
}

void on_slot_picked() {
  std::printf("save slot %d picked\n", get_selected_line(current_object()) + 1);
}

// Save slots to pick from: more than fit, so the wheel scrolls them. Being selectable they take
// focus too (Down from the size button), and the keys then pick them.
void add_save_slots() {
  const int32_t slots = create_list(330, 420, 220, 90);
  set_fill_colour(slots, colour(235, 240, 250));
  set_selection_colour(slots, colour(250, 200, 110));
  for (const char* line : {"Slot 1: the harbour", "Slot 2: the mill", "Slot 3: the caves",
                           "Slot 4: the summit", "Slot 5: empty", "Slot 6: empty"})
    add_list_line(slots, line);
  set_list_selectable(slots, 1);
  set_callback(slots, ON_SELECT, on_slot_picked);
  set_anchor(slots, ANCHOR_RIGHT | ANCHOR_TOP);
}

// A bordered panel with two buttons inside it, styled together as a group.
void add_button_panel() {
  const int32_t panel = create_panel(280, 170, 240, 210);
  set_fill_colour(panel, colour(90, 100, 130));
  set_panel_border(panel, 3);

  // Child positions count from the panel's corner.
  g_hide_button = create_button(20, 30, 200, 60);
  g_size_button = create_button(20, 120, 200, 60);
  attach_child(panel, g_hide_button);
  attach_child(panel, g_size_button);

  const int32_t buttons = create_group();
  add_to_group(buttons, g_hide_button);
  add_to_group(buttons, g_size_button);
  set_state_colours(buttons, colour(235, 235, 245), colour(255, 240, 150), colour(240, 150, 90));
  set_state_borders(buttons, 1, 2, 4);
  set_state_text_colours(buttons, colour(30, 40, 110), colour(120, 60, 0), colour(255, 255, 255));
  set_border_colour(buttons, colour(40, 50, 80));
  set_callback(buttons, ON_ENTER, on_enter);
  set_callback(buttons, ON_PRESS, on_press);
  // Focus arrives as the pointer does: the same callbacks and looks serve the keys.
  set_focusable(buttons, 1);

  set_text(g_hide_button, "Hide the robot");
  set_text(g_size_button, "Text size");
  // Left-aligned, moved in from the edge by an offset.
  set_text_align(g_size_button, 0, 1);
  set_text_offset(g_size_button, 14, 0);
}

// The robot as a translucent textured panel, and a translucent plain panel over the list and
// the button panel.
void add_translucent_panels() {
  g_robot = create_panel(555, 170, 210, 210);
  load_panel_image(g_robot, "./Data/Image/robot.png");
  set_translucent(g_robot, 1);
  set_panel_border(g_robot, 1);
  set_anchor(g_robot, ANCHOR_RIGHT | ANCHOR_TOP);

  g_veil = create_panel(20, 350, 500, 50);
  set_fill_colour(g_veil, colour(200, 40, 120));
  set_translucent(g_veil, 1);
  set_panel_alpha(g_veil, 110);
}

// What a toggle shows and hides, kept as the toggle's user data.
struct Shows {
  int32_t target;
  const char* shown;
  const char* hidden;
};

// A click has flipped the toggle already: its checked state says what to show.
void on_toggle_click() {
  const int32_t toggle = current_object();
  const Shows* shows = static_cast<const Shows*>(get_user_data(toggle));
  const bool on = get_checked(toggle);
  set_visible(shows->target, on);
  set_text(toggle, on ? shows->shown : shows->hidden);
  std::puts(on ? "veil shown" : "veil hidden");
}

// A toggle over the hint: pressed-looking while the veil is shown.
void add_veil_toggle() {
  static Shows veil = {g_veil, "Veil shown", "Veil hidden"};
  const int32_t toggle = create_button(560, 435, 200, 60);
  set_state_colours(toggle, colour(235, 235, 245), colour(255, 240, 150), colour(200, 40, 120));
  set_state_text_colours(toggle, colour(30, 40, 110), colour(120, 60, 0), colour(255, 255, 255));
  set_state_borders(toggle, 2, 2, 2);
  set_border_colour(toggle, colour(200, 40, 120));
  set_text(toggle, veil.shown);
  set_toggle(toggle, 1);
  set_checked(toggle, 1);
  set_anchor(toggle, ANCHOR_RIGHT | ANCHOR_TOP);
  set_user_data(toggle, &veil);
  set_callback(toggle, ON_CLICK, on_toggle_click);
  set_focusable(toggle, 1);
  set_anchor(toggle, ANCHOR_RIGHT | ANCHOR_TOP);
}

// The frame rate, once the first second has been counted, in the caption and on a label.
void show_frame_rate() {
  static bool told = false;
  char text[sizeof g_system->fps_text];
  system_copy_fps_text(g_system, text);
  if (!text[0]) return;
  show_fps_in_caption();
  set_text(g_fps_label, text);
  if (!told) std::printf("frame rate %s, in the caption too\n", text);
  told = true;
}

}  // namespace

int main(int argc, char** argv) {
  console_take_streams();
  create_system();
  set_caption("Nuvra gallery");
  open_window(800, 600, 32);
  set_clear_colour(52, 60, 78, 0);
  set_font_size(g_font_size);
  // Tab, the arrows, Enter or Space and Escape work from the start; a gamepad's hat, stick and
  // first two buttons once its joysticks are open.
  enable_gamepad();

  const int32_t title = create_label(20, 15, 760, 50);
  set_fill_colour(title, colour(255, 255, 255));
  set_text(title, "Nuvra gallery");
  set_anchor(title, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP);
  add_alignment_labels();
  add_list();
  add_button_panel();
  add_translucent_panels();
  const int32_t hint = create_label(20, 420, 300, 90);
  set_fill_colour(hint, colour(200, 205, 220));
  set_text(hint, "Pointer, or keys: Tab, arrows, Enter, Esc.");
  set_text_align(hint, 0, 1);
  set_anchor(hint, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP);
  set_clip(hint, 1);
  set_text_offset(hint, 10, 0);
  // The slots before the toggle: Tab takes them in reading order.
  add_save_slots();
  add_veil_toggle();
  g_fps_label = create_label(20, 530, 760, 50);
  set_fill_colour(g_fps_label, colour(220, 225, 235));
  set_text(g_fps_label, "counting frames...");
  set_anchor(g_fps_label, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);

  // `--redraw-on-change`: frames only when something changed, so no frame rate to show.
  if (argc > 1 && std::strcmp(argv[1], "--redraw-on-change") == 0) {
    set_text(g_fps_label, "frames drawn on change");
    set_redraw_mode(REDRAW_ON_CHANGE);
    run_frame_loop();
    shutdown_system();
    return 0;
  }

  // The application's own loop: the frame loop's steps with the frame rate shown in between.
  // A resize is told once its layout is on screen: the driver may draw the first frame after it
  // at the old size, so after the second.
  SDL_Event event;
  int frames_to_resized = 0;
  for (bool quit = false; !quit;) {
    clear_screen();
    while (poll_event(&event)) {
      if (event.type == SDL_QUIT) quit = true;
      if (event.type == SDL_VIDEORESIZE) frames_to_resized = 2;
    }
    show_frame_rate();
    render_frame();
    if (frames_to_resized > 0 && --frames_to_resized == 0)
      std::printf("window %d x %d\n", system_get_screen_width(g_system),
                  system_get_screen_height(g_system));
  }
  shutdown_system();
  return 0;
}
