// platform/console.h: puts the standard streams where the user sees them.
#pragma once

#ifdef _WIN32
#include <string>
#endif

// On Linux the streams stay on the terminal that started the program; they are made
// unbuffered so every line shows at once, through a pipe too. On Windows the program leaves the
// console it started with (SDL's main wrapper has sent both streams to stdout.txt and
// stderr.txt meanwhile), allocates a console window of its own and reopens standard output and
// then standard error on it; standard input is left as it is.
void console_take_streams();

#ifdef _WIN32
// The rows of this process's console above the cursor's, each without its trailing blanks and
// ended by a line end: the lines written in full so far (a line wider than the console takes
// more than one row). Empty without a console. The bytes are those of its output code page.
std::string console_text();
// Leaves this process's console, if any, for that of the process `process_id`; false when it
// has none (yet).
bool console_attach(unsigned long process_id);
// Moves this process's console window to (x, y) on the screen, below every other window.
void console_place_window(int x, int y);
#endif
