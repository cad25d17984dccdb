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
// The characters this process's console shows, row by row, each row without its trailing blanks
// and ended by a line end, blank rows at the end left out; empty without a console. The bytes
// are those of the console's output code page.
std::string console_text();
#endif
