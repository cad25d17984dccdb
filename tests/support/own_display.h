// tests/support/own_display.h: a whole program in an X server of its own, driven with a real X
// pointer through xdotool and read back from the server. Other tests' windows share the display
// the tests run on, at (0, 0) or centred, without a window manager, and would take the pointer's
// events.
// Built into the tests that use it, with NUVRA_X11_SHOT and NUVRA_X11_CLOSE naming the tools.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child.h"
#include "tests/support/picture.h"

inline constexpr int kOwnDisplayWaitMs = 30'000;

class OwnDisplayProgram {
 public:
  // Starts Xvfb on a free display, then the program `argv` names on it in the working directory,
  // and waits for `ready` in its output. Failures count against the test; started() tells.
  OwnDisplayProgram(const std::vector<std::string>& argv, const std::string& ready);
  ~OwnDisplayProgram();
  bool started() const { return started_; }
  const std::string& display() const { return display_; }  // ":N"

  // How x11_shot is to find the window: {"--title", TITLE} or {"--id", WINDOW}.
  void name_window(std::vector<std::string> how) { window_ = std::move(how); }
  // The program's client area is this size. Without a window manager an X program's window is
  // just that; a Windows program under Wine gets a frame drawn by Wine around it, with borders
  // alike left, right and below and the caption above. Pointer positions and pictures are then
  // taken relative to the client area, found from the next picture.
  void expect_client_size(int width, int height);

  ChildResult run(std::vector<std::string> argv);  // a tool on this display
  void xdotool(std::vector<std::string> args);
  void move_to(int x, int y);
  // Waits until the program has written `line` after the lines waited for before.
  void expect_line(const std::string& line);
  // The window as the server shows it, once it differs from the last one taken: after a console
  // line, the frame drawn in the pass whose callback wrote it. Call it after every event that
  // changes the picture, so that no frame of an earlier one passes for it.
  Picture shot();
  // For windows that also change by themselves: the first picture that is `wanted`, taken
  // again and again for at most 20 seconds; a failure when none was.
  Picture shot_until(const std::function<bool(const Picture&)>& wanted);
  // Closes the window with this title as a window manager does; the program's result.
  ChildResult close(const std::string& title);

  Child& program() { return *program_; }

 private:
  Picture take(bool changed);  // changed: only a picture other than the last one taken

  std::unique_ptr<Child> server_, program_;
  std::string display_;
  std::vector<std::string> window_;
  std::filesystem::path shots_;
  std::string last_shot_;
  int client_width_ = 0, client_height_ = 0;  // 0: the whole window
  int client_x_ = 0, client_y_ = 0;
  bool client_found_ = false;
  int shot_count_ = 0;
  size_t read_ = 0;  // how much of the output the lines waited for took
  bool started_ = false;
};
