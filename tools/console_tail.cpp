// tools/console_tail.cpp (Windows): console_tail PROGRAM [ARGS...] runs the program and copies
// to standard output, line by line, what the console window it allocates shows; it exits with
// the program's status. Tests read the demonstration's console lines through it, as the user
// reads them in the window.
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
  if (argc < 2) {
    std::fputs("usage: console_tail PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);  // the console's line ends are "\n" already
  const std::vector<std::string> command(argv + 1, argv + argc);
  ProcessHandle program = process_start(command, {}, "", nullptr);
  if (!program) {
    std::fprintf(stderr, "console_tail: cannot start %s\n", argv[1]);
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
    if (!attached) attached = console_attach(process_id(program));
    // Attached, the console outlives the program, so its last lines can still be read.
    if (attached) copy_new_lines();
    if (ended) break;
  }
  process_close(program);
  return status;
}
