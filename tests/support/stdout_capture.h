// tests/support/stdout_capture.h: the bytes a piece of code writes to standard output.
#pragma once
#include <functional>
#include <string>

// Runs `code` with file descriptor 1 sent to a temporary file and returns what reached it.
std::string capture_stdout(const std::function<void()>& code);
