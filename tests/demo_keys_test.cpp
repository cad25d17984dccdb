// The demonstration's own code, unchanged, driven by keys: its buttons made focusable before its
// frame loop runs, Tab and Enter give the lines its pointer callbacks print for the pointer.
// demo/main.cpp is built into this test with its main and its call of the frame loop renamed
// (tests/CMakeLists.txt), so the test can step in between.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nuvra.h"
#include "tests/support/events.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/window.h"

int demo_main(int, char**);

namespace {

std::string demo_line(int id, const char* what) {
  return std::to_string(id) + " 적재된 모듈 테스트, 마우스 " + what + "!\n";
}

std::vector<std::string> demo_lines(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    end = end == std::string::npos ? out.size() : end + 1;
    const std::string line = out.substr(start, end - start);
    if (line.find(" 적재된 모듈 테스트") != std::string::npos) lines.push_back(line);
    start = end;
  }
  return lines;
}

}  // namespace

// The console is the test's standard output, on Windows too.
void demo_keys_take_streams() {}

// In place of the demonstration's run_frame_loop(): what an application adds for keys, then keys
// pressed, then the demonstration's own loop until the quit.
void demo_keys_loop() {
  // The demonstration's three buttons are the first objects it creates.
  for (int32_t id : {1, 2, 3}) set_focusable(id, 1);
  SDL_Event stray;
  while (SDL_PollEvent(&stray)) {
  }
  push_key(SDLK_TAB, SDL_KEYDOWN);     // onto the first
  push_key(SDLK_TAB, SDL_KEYUP);
  push_key(SDLK_TAB, SDL_KEYDOWN);     // onto the second
  push_key(SDLK_RETURN, SDL_KEYDOWN);  // pressed
  push_key(SDLK_RETURN, SDL_KEYUP);    // released
  push_key(SDLK_ESCAPE, SDL_KEYDOWN);  // left
  push_type(SDL_QUIT);
  run_frame_loop();
  // The demonstration shuts the system down itself, next.
  keep_libraries_loaded();
}

TEST(DemoKeys, TabAndEnterPrintTheDemonstrationsHoverPressAndLeaveLines) {
  const std::string out = capture_stdout([] {
    char name[] = "nuvra-demo";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(demo_main(1, argv), 0);
  });
  EXPECT_EQ(demo_lines(out),
            (std::vector<std::string>{demo_line(1, "오버"), demo_line(1, "아웃"),
                                      demo_line(2, "오버"), demo_line(2, "클릭"),
                                      demo_line(2, "오버"), demo_line(2, "아웃")}));
}
