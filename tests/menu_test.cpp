// The menu example end to end: the real program in an X server of its own, driven by a real X
// pointer and real keys through xdotool, its window read back from the server. Texts are checked
// against SDL_ttf's own rendering of what they must say.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tests/support/own_display.h"

namespace {

constexpr Rgba kGround = rgb(20, 30, 70), kYellow = rgb(255, 216, 48), kWhite = rgb(255, 255, 255);
constexpr Rgba kNormal = rgb(64, 64, 64), kHover = rgb(112, 112, 112),
               kPressed = rgb(144, 144, 144);
constexpr Rgba kListFill = rgb(208, 208, 208), kBand = rgb(64, 160, 224);

struct Box {
  int x, y, width, height;
  int centre_x() const { return x + width / 2; }
  int centre_y() const { return y + height / 2; }
};
constexpr Box kTitle = {0, 50, 800, 110}, kStatus = {0, 540, 800, 40};
constexpr Box kMenu[] = {
    {250, 210, 300, 56}, {250, 285, 300, 56}, {250, 360, 300, 56}, {250, 435, 300, 56}};
enum { kPlay, kSettings, kCredits, kQuit };
constexpr Box kName = {370, 180, 280, 50}, kFullscreen = {370, 250, 280, 50},
              kDifficulty = {370, 330, 280, 100}, kBack = {250, 460, 300, 56};

// The fill of a button, entry or list at a point inside it, clear of its text and of the
// other screen's objects.
Rgba fill_of(const Picture& p, const Box& box) { return p.at(box.x + box.width - 4, box.y + 3); }

// The run folder's font at a size, opened once per test and closed by the fixture.
std::map<int, TTF_Font*> g_fonts;
TTF_Font* font(int size) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  TTF_Font*& font = g_fonts[size];
  if (!font) font = TTF_OpenFont("./Data/fonts/Solmar.ttf", size);
  return font;
}
void close_fonts() {
  for (const auto& [size, font] : g_fonts)
    if (font) TTF_CloseFont(font);
  g_fonts.clear();
  if (TTF_WasInit()) TTF_Quit();
}

uint8_t mix(uint8_t over, uint8_t under, uint8_t alpha) {
  return uint8_t((over * alpha + under * (255 - alpha) + 127) / 255);
}

bool close_to(const Rgba& a, const Rgba& b) {
  constexpr int kTolerance = 8;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance;
}

// Whether the box shows exactly this text, centred both ways in the run folder's font at that
// size and blended by its coverage over the fill, and nothing else: every pixel of the box.
bool shows_text(const Picture& shot, const Box& box, Rgba fill, Rgba ink, int size,
                const std::string& text) {
  Picture glyphs;
  if (!text.empty()) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font(size), text.c_str(), {0, 0, 0, 0});
    if (!surface) return false;
    glyphs = picture_from_surface(surface);
    SDL_FreeSurface(surface);
  }
  const int left = box.width / 2 - glyphs.width / 2, top = box.height / 2 - glyphs.height / 2;
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x) {
      const int gx = x - left, gy = y - top;
      const uint8_t coverage =
          gx >= 0 && gy >= 0 && gx < glyphs.width && gy < glyphs.height ? glyphs.at(gx, gy).a : 0;
      const Rgba want = rgb(mix(ink.r, fill.r, coverage), mix(ink.g, fill.g, coverage),
                            mix(ink.b, fill.b, coverage));
      if (!close_to(shot.at(box.x + x, box.y + y), want)) return false;
    }
  return true;
}

bool status_says(const Picture& p, const std::string& text) {
  return shows_text(p, kStatus, kGround, kYellow, 22, text);
}
bool title_says(const Picture& p, const std::string& text) {
  return shows_text(p, kTitle, kGround, kYellow, 60, text);
}
// Points of each screen that the other one leaves bare.
bool menu_shown(const Picture& p) {
  return fill_of(p, kMenu[kQuit]) != kGround && fill_of(p, kName) == kGround &&
         fill_of(p, kDifficulty) == kGround &&
         p.at(kBack.x + 3, kBack.y + kBack.height - 3) == kGround;
}
bool settings_shown(const Picture& p) {
  return fill_of(p, kMenu[kQuit]) == kGround && fill_of(p, kName) != kGround &&
         fill_of(p, kDifficulty) == kListFill &&
         p.at(kBack.x + 3, kBack.y + kBack.height - 3) != kGround;
}

// The top of a line of the difficulty list: 5 pixels in, each line its text's height and 5 more.
int line_top(int line) { return kDifficulty.y + 5 + line * (TTF_FontHeight(font(22)) + 5); }
int selected_line(const Picture& p) {
  for (int line = 0; line < 3; ++line)
    if (fill_of(p, {kDifficulty.x, line_top(line), kDifficulty.width, 1}) == kBand) return line;
  return -1;
}

// A program of the tutorial, or the menu, in an X server of its own.
class Program : public testing::Test {
 protected:
  void TearDown() override { close_fonts(); }

  // Started and its first picture taken: the window, 800 x 600.
  Picture start(const char* program) {
    EXPECT_NE(font(22), nullptr);
    // The programs write nothing of their own: the first picture says one is up.
    menu_ = std::make_unique<OwnDisplayProgram>(std::vector<std::string>{program}, "");
    EXPECT_TRUE(menu_->started());
    menu_->name_window({"--title", "Nuvra Quest"});
    const Picture first = menu_->shot();
    EXPECT_EQ(first.width, 800);
    EXPECT_EQ(first.height, 600);
    return first;
  }

  void move_to(const Box& box) { menu_->move_to(box.centre_x(), box.centre_y()); }
  void click(const Box& box) {
    move_to(box);
    menu_->xdotool({"click", "1"});
  }
  void until(const std::string& what, const std::function<bool(const Picture&)>& wanted) {
    SCOPED_TRACE("waiting for " + what);
    menu_->shot_until(wanted);
  }
  // Over the window, where no object is: X sends the keys to the window under the pointer.
  void move_away() { menu_->move_to(700, 20); }

  // Quit ends the program, by itself and with success. Its streams end when it does: a program
  // still running when the wait is over fails the test (and is killed with its server).
  void expect_ended() {
    const auto start = std::chrono::steady_clock::now();
    Child& program = menu_->program();
    program.read_stdout_until("\x01 never written", kOwnDisplayWaitMs, program.out().size());
    ASSERT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(kOwnDisplayWaitMs))
        << "the program did not end";
    const ChildResult result = program.finish();
    EXPECT_EQ(result.exit_status, 0) << result.err;
  }

  std::unique_ptr<OwnDisplayProgram> menu_;
};

class Menu : public Program {
 protected:
  void SetUp() override {
    const Picture first = start(NUVRA_MENU);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(title_says(first, "NUVRA QUEST"));
    EXPECT_TRUE(status_says(first, ""));
    for (const Box& button : kMenu) EXPECT_EQ(fill_of(first, button), kNormal);
    EXPECT_TRUE(menu_shown(first));
  }
};

// The status line describes the button under the pointer, each lighter while under it; Play
// and Credits say they are not in this demo; Quit ends the program.
TEST_F(Menu, ThePointerHoversClicksAndQuits) {
  struct Case {
    int button;
    const char* about;
  };
  const Case cases[] = {{kPlay, "Start a new adventure"},
                        {kSettings, "Your name, the screen and the difficulty"},
                        {kCredits, "Who made this game"},
                        {kQuit, "Back to the desktop"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    move_to(kMenu[c.button]);
    until("the button lit and described", [&](const Picture& p) {
      for (int i = 0; i < 4; ++i)
        if (fill_of(p, kMenu[i]) != (i == c.button ? kHover : kNormal)) return false;
      return status_says(p, c.about);
    });
  }
  for (int button : {kPlay, kCredits}) {
    move_to(kMenu[kSettings]);
    until("Settings described", [](const Picture& p) {
      return status_says(p, "Your name, the screen and the difficulty");
    });
    click(kMenu[button]);
    until("not in this demo", [](const Picture& p) { return status_says(p, "Not in this demo"); });
  }
  click(kMenu[kQuit]);
  expect_ended();
}

// By the pointer: Settings shows the settings screen; the toggle flips and shows its state, a
// press on a line of the difficulty picks it; Back with no name typed keeps the title as it was.
TEST_F(Menu, ThePointerSetsTheSettingsAndGoesBack) {
  click(kMenu[kSettings]);
  until("the settings",
        [](const Picture& p) { return settings_shown(p) && selected_line(p) == -1; });

  click(kFullscreen);
  move_away();
  until("the toggle on", [](const Picture& p) { return fill_of(p, kFullscreen) == kPressed; });
  click(kFullscreen);
  move_away();
  until("the toggle off", [](const Picture& p) { return fill_of(p, kFullscreen) == kNormal; });

  for (int line : {2, 0}) {
    menu_->move_to(kDifficulty.x + 40, line_top(line) + 8);
    menu_->xdotool({"click", "1"});
    until("the line picked", [&](const Picture& p) { return selected_line(p) == line; });
  }

  click(kBack);
  until("the menu, its title unchanged",
        [](const Picture& p) { return menu_shown(p) && title_says(p, "NUVRA QUEST"); });
  click(kMenu[kQuit]);
  expect_ended();
}

// Keys alone, with the pointer over no object: Tab and the arrows move the focus through
// the menu, which lights and describes what it reaches; Return presses.
TEST_F(Menu, KeysReachEveryButtonOfTheMenu) {
  const struct {
    const char* keys;
    int focused;
    const char* status;
  } steps[] = {{"Tab", kPlay, "Start a new adventure"},
               {"Down", kSettings, "Your name, the screen and the difficulty"},
               {"Down", kCredits, "Who made this game"},
               {"Return", kCredits, "Not in this demo"},
               {"Down", kQuit, "Back to the desktop"},
               {"Up", kCredits, "Who made this game"},
               {"Up", kSettings, "Your name, the screen and the difficulty"},
               {"Up", kPlay, "Start a new adventure"},
               {"Return", kPlay, "Not in this demo"},
               {"shift+Tab", kQuit, "Back to the desktop"},
               {"Tab", kPlay, "Start a new adventure"}};
  move_away();
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.keys) + " to " + step.status);
    menu_->xdotool({"key", step.keys});
    until("the focused button lit and described", [&](const Picture& p) {
      for (int i = 0; i < 4; ++i)
        if (fill_of(p, kMenu[i]) != (i == step.focused ? kHover : kNormal)) return false;
      return status_says(p, step.status);
    });
  }
  menu_->xdotool({"key", "shift+Tab", "Return"});
  expect_ended();
}

// Keys alone reach every control of the settings screen: Tab to the entry, typed into, to the
// toggle, which Return flips, to the difficulty, whose line Down and Up move, to Back, which
// Return presses; the menu comes back with the name typed in its title, and without one once it
// is rubbed out; the keys take it to Quit.
TEST_F(Menu, KeysReachEveryControlOfTheSettings) {
  move_away();
  menu_->xdotool({"key", "Tab", "Down", "Return"});
  until("the settings", [](const Picture& p) { return settings_shown(p); });
  menu_->xdotool({"key", "Tab"});
  until("the entry focused", [](const Picture& p) { return fill_of(p, kName) == kHover; });
  menu_->xdotool({"type", "--delay", "20", "Ada"});
  menu_->xdotool({"key", "Tab", "Return"});
  until("the toggle focused and on", [](const Picture& p) {
    return fill_of(p, kName) == kNormal && fill_of(p, kFullscreen) == kHover;
  });
  menu_->xdotool({"key", "Tab"});
  until("the toggle shown on",
        [](const Picture& p) { return fill_of(p, kFullscreen) == kPressed; });
  for (const auto& [key, line] : {std::pair{"Down", 0}, {"Down", 1}, {"Down", 2}, {"Up", 1}}) {
    menu_->xdotool({"key", key});
    until(std::string(key) + " to line " + std::to_string(line),
          [&](const Picture& p) { return selected_line(p) == line; });
  }
  menu_->xdotool({"key", "Tab"});
  until("Back focused",
        [](const Picture& p) { return fill_of(p, kBack) == kHover && selected_line(p) == 1; });
  menu_->xdotool({"key", "Return"});
  until("the menu with the name in its title",
        [](const Picture& p) { return menu_shown(p) && title_says(p, "NUVRA QUEST — Ada"); });

  // The name rubbed out again: the title is the plain one.
  menu_->xdotool({"key", "Tab", "Down", "Return"});
  until("the settings again", [](const Picture& p) { return settings_shown(p); });
  menu_->xdotool({"key", "Tab", "BackSpace", "BackSpace", "BackSpace", "shift+Tab", "Return"});
  until("the menu with the plain title",
        [](const Picture& p) { return menu_shown(p) && title_says(p, "NUVRA QUEST"); });
  menu_->xdotool({"key", "shift+Tab", "Return"});
  expect_ended();
}

// Each step of docs/tutorial.md runs and shows what the tutorial says it does; the steps
// before Quit exists end when the window is closed.
using Tutorial = Program;

TEST_F(Tutorial, TheFirstStepIsAWindowOnDarkBlue) {
  const Picture first = start(NUVRA_TUTORIAL_1);
  ASSERT_FALSE(HasFailure());
  int other = 0;
  for (const Rgba& pixel : first.pixels) other += pixel != kGround;
  EXPECT_EQ(other, 0);
  const ChildResult result = menu_->close("Nuvra Quest");
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

TEST_F(Tutorial, TheSecondStepAddsTheTitleAndTheStatusLine) {
  const Picture first = start(NUVRA_TUTORIAL_2);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(title_says(first, "NUVRA QUEST"));
  EXPECT_TRUE(status_says(first, "Welcome"));
  const ChildResult result = menu_->close("Nuvra Quest");
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

TEST_F(Tutorial, TheThirdStepAddsTheButtonsForThePointer) {
  const Picture first = start(NUVRA_TUTORIAL_3);
  ASSERT_FALSE(HasFailure());
  for (const Box& button : kMenu) EXPECT_EQ(fill_of(first, button), kNormal);
  move_to(kMenu[kCredits]);
  until("Credits lit and described", [](const Picture& p) {
    return fill_of(p, kMenu[kCredits]) == kHover && status_says(p, "Who made this game");
  });
  click(kMenu[kPlay]);
  until("not in this demo", [](const Picture& p) { return status_says(p, "Not in this demo"); });
  // Focus is not theirs yet: keys change nothing, so the Tab is seen only by what follows.
  move_away();
  menu_->xdotool({"key", "Tab"});
  click(kMenu[kQuit]);
  expect_ended();
}

TEST_F(Tutorial, TheFourthStepTakesTheKeysToo) {
  start(NUVRA_TUTORIAL_4);
  ASSERT_FALSE(HasFailure());
  move_away();
  menu_->xdotool({"key", "Tab", "Down"});
  until("Settings focused", [](const Picture& p) {
    return fill_of(p, kMenu[kSettings]) == kHover && fill_of(p, kMenu[kPlay]) == kNormal &&
           status_says(p, "Your name, the screen and the difficulty");
  });
  menu_->xdotool({"key", "shift+Tab", "shift+Tab", "Return"});
  expect_ended();
}

}  // namespace
