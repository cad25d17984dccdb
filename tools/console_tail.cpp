// tools/console_tail.cpp (Windows): console_tail [--console-at X,Y] PROGRAM [ARGS...] runs the
// program and copies to standard output, line by line, what the console window it allocates
// shows; it exits with the program's status. Tests read the demonstration's console lines
// through it, as the user reads them in the window. --console-at moves that window out of the
// way of the program's own, where a real pointer would otherwise meet it.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/process.h"

namespace {

// A console has no event for new text: it is read again at this pace.
constexpr int kPollMs = 10;

}  // namespace

int main(int argc, char** argv) {
  int first = 1, console_x = 0, console_y = 0;
  bool place = false;
  if (argc > 2 && std::string(argv[1]) == "--console-at") {
    place = std::sscanf(argv[2], "%d,%d", &console_x, &console_y) == 2;
    first = 3;
  }
  if (argc <= first) {
    std::fputs("usage: console_tail [--console-at X,Y] PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);  // the console's line ends are "\n" already
  const std::vector<std::string> command(argv + first, argv + argc);
  ProcessHandle program = process_start(command, {}, "", nullptr);
  if (!program) {
    std::fprintf(stderr, "console_tail: cannot start %s\n", argv[first]);
    return 127;
  }
  bool attached = false;
  size_t copied = 0;  // bytes of the console's text already written out
  const auto copy_new_lines = [&] {
    const std::string text = console_text();
    if (text.size() > copied) {
      std::fwrite(text.data() + copied, 1, text.size() - copied, stdout);
      std::fflush(stdout);
      copied = text.size();
    }
  };
  int status = 0;
  for (;;) {
    const bool ended = process_wait(program, kPollMs, &status);
    if (!attached) {
      attached = console_attach(process_id(program));
      if (attached && place) console_place_window(console_x, console_y);
    }
    // Attached, the console outlives the program, so its last lines can still be read.
    if (attached) copy_new_lines();
    if (ended) break;
  }
  process_close(program);
  return status;
}
