// platform/console.h: puts the standard streams where the user sees them.
#pragma once

// On Linux the streams stay on the terminal that started the program; they are made
// unbuffered so every line shows at once, through a pipe too.
void console_take_streams();
