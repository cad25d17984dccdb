// platform/console.cpp: the terminal that started the program is the console.
#include "platform/console.h"

#include <cstdio>

void console_take_streams() {
  // Must run before anything is written to either stream.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}
