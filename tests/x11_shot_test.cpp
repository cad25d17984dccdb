// tools/x11_shot against a real window in an X server of its own: what it saves, how it waits
// for a change, and how it fails.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/own_display.h"

namespace {

// Runs the screenshot tool as a child process and judges it by its exit status, its standard error
// and the pixels of the pictures it saves. The fixture starts this same test binary again as the
// painted window, and `shoot` then runs the tool through the object that holds that window.
// Pictures go into a scratch directory that lasts for one test.
constexpr char kTitle[] = "nuvra x11_shot test";
constexpr Rgba kLeft = rgb(200, 30, 40), kRight = rgb(20, 60, 220);

// A 200 x 100 window, red on the left half and blue on the right, until it is closed.
CHILD_SCENARIO(painted_window) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
  SDL_Surface* screen = SDL_SetVideoMode(200, 100, 32, SDL_SWSURFACE);
  if (!screen) return 2;
  SDL_WM_SetCaption(kTitle, nullptr);
  SDL_Rect left = {0, 0, 100, 100}, right = {100, 0, 100, 100};
  SDL_FillRect(screen, &left, SDL_MapRGB(screen->format, kLeft.r, kLeft.g, kLeft.b));
  SDL_FillRect(screen, &right, SDL_MapRGB(screen->format, kRight.r, kRight.g, kRight.b));
  // Shown before the ready line is printed, so the fixture does not take its first shot of an
  // unpainted window.
  SDL_Flip(screen);
  return say_ready_and_wait_for_quit();
}

class X11Shot : public testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<OwnDisplayProgram>(
        std::vector<std::string>{"/proc/self/exe", "--child", "painted_window"}, "ready");
    ASSERT_TRUE(window_->started());
    // The process id keeps test processes running at the same time out of each other's files.
    // Tests within one process get the same path, so `TearDown` must empty it or an old picture
    // could pass for a new one.
    dir_ = std::filesystem::temp_directory_path() / ("nuvra-x11-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  ChildResult shoot(std::vector<std::string> args) {
    args.insert(args.begin(), NUVRA_X11_SHOT);
    return window_->run(args);
  }
  std::string file(const char* name) const { return dir_ / name; }

  std::unique_ptr<OwnDisplayProgram> window_;
  std::filesystem::path dir_;
};

TEST_F(X11Shot, SavesTheTitledWindowOrTheWholeScreen) {
  ASSERT_EQ(shoot({"--title", kTitle, file("window.png")}).exit_status, 0);
  const Picture window = load_picture(file("window.png"));
  ASSERT_EQ(window.width, 200);
  ASSERT_EQ(window.height, 100);
  // Red covers x 0 to 99 and blue 100 to 199, so 5 and 194 lie well inside each half. A mirrored
  // picture or swapped colour channels would fail here.
  EXPECT_EQ(window.at(5, 50), kLeft);
  EXPECT_EQ(window.at(194, 50), kRight);

  // Without a window manager the window sits where it asked to be: the screen's top-left corner.
  ASSERT_EQ(shoot({file("screen.png")}).exit_status, 0);
  const Picture screen = load_picture(file("screen.png"));
  ASSERT_EQ(screen.width, 1024);
  ASSERT_EQ(screen.height, 768);
  EXPECT_EQ(screen.at(5, 50), kLeft);
  EXPECT_EQ(screen.at(194, 50), kRight);
}

TEST_F(X11Shot, FailsWhenNothingCanBeSaved) {
  ASSERT_EQ(shoot({"--title", kTitle, file("before.png")}).exit_status, 0);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  // Status 1 means the window or the change did not turn up in time; 2 means the arguments, a file
  // or the display were unusable. The window is painted once, so it still equals before.png when
  // the 0.3 timeout ends.
  const Case cases[] = {
      {"the picture never changes",
       {"--title", kTitle, "--changed-from", file("before.png"), "--timeout", "0.3",
        file("after.png")},
       1},
      {"nobody has the title", {"--title", "nobody", "--timeout", "0.3", file("x.png")}, 1},
      {"no output named", {"--title", kTitle}, 2},
      {"an unknown option", {"--colour", file("x.png")}, 2},
      {"an unreadable picture to compare with",
       {"--changed-from", file("missing.png"), file("x.png")},
       2},
      {"an output that cannot be written", {"--title", kTitle, dir_ / "no/such/dir.png"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildResult result = shoot(c.args);
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_FALSE(result.err.empty());
  }
  // A wait that timed out must not leave a picture behind.
  EXPECT_FALSE(std::filesystem::exists(file("after.png")));

  ChildOptions no_display;
  no_display.env = {{"DISPLAY", ""}};
  // Started directly rather than through `shoot`, because this run needs an empty DISPLAY.
  Child without({NUVRA_X11_SHOT, file("x.png")}, no_display);
  const ChildResult result = without.finish();
  EXPECT_EQ(result.exit_status, 2) << "without a display";
  EXPECT_FALSE(result.err.empty());
}

}  // namespace
