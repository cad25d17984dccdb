// tests/support/test_main.cpp: the main of every test binary. Runs GoogleTest, or one child
// scenario when asked with --child NAME.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "tests/support/child.h"

namespace {

// A process that exits in the middle of a test was halted; say what SDL last reported, so a
// display that refused us can be told from a real failure.
void report_exit_during_test() {
  const testing::UnitTest* unit = testing::UnitTest::GetInstance();
  if (unit && unit->current_test_info())
    std::fprintf(stderr, "\nexit during test %s; SDL error: \"%s\"\n",
                 unit->current_test_info()->name(), SDL_GetError());
}

// A child scenario that exits with SDL's error still set says it, for its parent to show.
void report_sdl_error() {
  if (*SDL_GetError()) std::fprintf(stderr, "\nSDL error: \"%s\"\n", SDL_GetError());
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The bytes the code writes, as on Linux: text mode would end every line with "\r\n".
  for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
#endif
  int status = 0;
  if (argc >= 2 && std::string_view(argv[1]) == "--child") std::atexit(report_sdl_error);
  if (run_child_scenario_from_args(argc, argv, &status)) return status;
  std::atexit(report_exit_during_test);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
