// platform/window_frame.h (Windows): what the frame of SDL's window lets the user do. For the
// tests; the framework itself does not ask.
#pragma once
#ifdef _WIN32
#include <string>

// Empty when the user may give the window other sizes (a sizing border, the maximise box);
// otherwise what keeps it at its size. SDL's window information brings <windows.h>, so it is
// read here.
std::string window_size_lock();
#endif
