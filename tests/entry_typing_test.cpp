// The settings example typed into with a real X keyboard (xdotool) in an X server of its own:
// what its name entry holds comes back in the program's output, and the window shows the text,
// the caret and the player label that on_submit sets.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/own_display.h"
// Last: its macros (None, Bool) would clash with googletest's names.
#include <X11/Xlib.h>

namespace {

constexpr Rgba kEntryFace = rgb(250, 250, 250);
// The name entry, inside its outline, and the player label.
constexpr int kNameLeft = 203, kNameTop = 93, kNameWidth = 414, kNameHeight = 38;
constexpr int kPlayerLeft = 20, kPlayerTop = 230, kPlayerWidth = 600, kPlayerHeight = 50;

// Dark pixels in a rectangle: text, and a caret.
int ink(const Picture& window, int left, int top, int width, int height) {
  int dark = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) dark += window.at(x, y).r < 128;
  return dark;
}
int name_ink(const Picture& p) { return ink(p, kNameLeft, kNameTop, kNameWidth, kNameHeight); }
int player_ink(const Picture& p) {
  return ink(p, kPlayerLeft, kPlayerTop, kPlayerWidth, kPlayerHeight);
}

// Each character's Unicode keysym on a key of its own, from keycode `first` on, as a keyboard
// layout with those keys has them. xdotool then types them with these keys; without, it binds each
// character to a spare key in turn and takes the binding away again, and a program that reads the
// key after that, as a loaded machine lets happen, finds another character or none.
void bind_keys(const std::string& display, int first, const std::u32string& characters) {
  Display* x = XOpenDisplay(display.c_str());
  ASSERT_NE(x, nullptr) << display;
  for (size_t i = 0; i < characters.size(); ++i) {
    KeySym both[2] = {KeySym(0x1000000 + characters[i]), KeySym(0x1000000 + characters[i])};
    XChangeKeyboardMapping(x, first + int(i), 2, both, 1);
  }
  XSync(x, False);
  XCloseDisplay(x);
}

// sdl12-compat says it is 1.2.50 or later; classic SDL 1.2 ended at 1.2.15.
bool on_sdl12_compat() { return SDL_Linked_Version()->patch >= 50; }

class Typing : public testing::Test {
 protected:
  void SetUp() override {
    settings_ = std::make_unique<OwnDisplayProgram>(std::vector<std::string>{NUVRA_SETTINGS},
                                                    "settings ready\n");
    ASSERT_TRUE(settings_->started());
    settings_->name_window({"--title", "Nuvra settings"});
    // Without a window manager the keyboard goes where the pointer is: over the title.
    settings_->move_to(300, 40);
  }
  void TearDown() override {
    if (!settings_ || !settings_->started()) return;
    const ChildResult result = settings_->close("Nuvra settings");
    EXPECT_EQ(result.exit_status, 0) << result.err;
  }
  std::unique_ptr<OwnDisplayProgram> settings_;
};

// Typed, edited with the arrows, Home, Backspace and Delete, submitted with Return.
TEST_F(Typing, RealKeysTypeEditAndSubmit) {
  const Picture before = settings_->shot();
  // Focused from the start: an empty face with the caret alone.
  const int caret = name_ink(before);
  EXPECT_GT(caret, 0);
  EXPECT_LT(caret, 40);
  const int player = player_ink(before);

  settings_->xdotool({"type", "--delay", "20", "Ada Lovelacx"});
  settings_->xdotool({"key", "BackSpace", "e", "Home", "Delete", "a", "Right", "Right", "Left",
                      "Return"});
  settings_->expect_line("name submitted: ada Lovelace\n");
  // The label takes the name: more of its text is inked.
  const Picture after = settings_->shot_until(
      [&](const Picture& p) { return player_ink(p) > player + 50; });
  EXPECT_GT(name_ink(after), caret + 200);

  // Tab goes on to the volume; typed letters are refused by its on_change, digits kept.
  settings_->xdotool({"key", "Tab", "BackSpace", "BackSpace", "7", "x", "5", "Tab", "Return"});
  settings_->expect_line("saved: name ada Lovelace, volume 75\n");
}

// Hangul through its Unicode keysyms, typed by xdotool on keys bound to them.
TEST_F(Typing, HangulThroughUnicodeKeysyms) {
  if (on_sdl12_compat())
    // Found with both libraries under Xvfb: SDL2 itself hands over the text of such a key, but
    // sdl12-compat 1.2.60 fills keysym.unicode only into a key down it holds back for the text to
    // come, and SDL2 sends no key down for a keycode that has no scancode, as xdotool's spare one;
    // the text is then dropped. Bound to a key with a scancode, a Hangul keysym does arrive, but
    // decoded wrongly: the third byte's bits are replaced by the second's (U+D55C comes as
    // U+D555, U+AC00 as U+AC30). Nothing in this framework can mend either.
    GTEST_SKIP() << "sdl12-compat 1.2.60 does not deliver the unicode of these keys";
  const int player = player_ink(settings_->shot());
  bind_keys(settings_->display(), 240, U"김하늘나래");
  settings_->xdotool({"type", "--delay", "20", "김하늘"});
  settings_->xdotool({"key", "BackSpace"});
  settings_->xdotool({"type", "--delay", "20", "나래"});
  settings_->xdotool({"key", "Return"});
  settings_->expect_line("name submitted: 김하나래\n");
  settings_->shot_until([&](const Picture& p) { return player_ink(p) > player + 50; });
}

}  // namespace
