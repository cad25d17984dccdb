// tools/x11_close against a real SDL window: the close request arrives as SDL_QUIT.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/child.h"
#include "tests/support/window.h"

namespace {

constexpr char kTitleVariable[] = "NUVRA_TEST_WINDOW_TITLE";

// A plain window that waits to be closed; status 0 only when SDL reported the quit.
CHILD_SCENARIO(window_until_quit) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
      !SDL_SetVideoMode(200, 100, 32, SDL_OPENGL | SDL_RESIZABLE)) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 2;
  }
  SDL_WM_SetCaption(std::getenv(kTitleVariable), nullptr);
  // No SDL_Quit: it unloads the GL driver, and the leak checker could no longer name the driver's
  // blocks to pass them over.
  return say_ready_and_wait_for_quit();
}

ChildResult run_closer(const std::vector<std::string>& args, const ChildOptions& options = {}) {
  std::vector<std::string> argv = {NUVRA_X11_CLOSE};
  argv.insert(argv.end(), args.begin(), args.end());
  Child closer(argv, options);
  return closer.finish();
}

std::string unique_title(const char* what) {
  return std::string("nuvra x11_close test ") + what + " " + std::to_string(getpid());
}

TEST(X11Close, ClosesTheWindowWithTheTitleAsAWindowManagerWould) {
  const std::string title = unique_title("window");
  ChildOptions options;
  options.env = {{kTitleVariable, title}};
  Child window("window_until_quit", options);
  ASSERT_TRUE(window.read_stdout_until("ready\n")) << window.err();

  // Only the whole title names the window: neither a part of it nor more.
  for (const std::string& other : {title.substr(0, title.size() - 1), title + "0"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(run_closer({other}).exit_status, 1);
  }
  EXPECT_FALSE(window.has_exited());

  const ChildResult closer = run_closer({title});
  // On failure the window is still waiting; the Child's destructor ends it.
  ASSERT_EQ(closer.exit_status, 0) << closer.err;
  const ChildResult result = window.finish();
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

TEST(X11Close, FailsWhenNoWindowCanBeAsked) {
  ChildOptions no_display;
  no_display.env = {{"DISPLAY", ""}};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    ChildOptions options;
    int status;
  };
  const Case cases[] = {
      {"nobody has the title", {unique_title("nobody")}, {}, 1},
      {"no title given", {}, {}, 2},
      {"two titles given", {"a", "b"}, {}, 2},
      {"no display", {unique_title("nobody")}, no_display, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildResult result = run_closer(c.args, c.options);
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_FALSE(result.err.empty());
  }
}

}  // namespace
