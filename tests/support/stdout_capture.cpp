// tests/support/stdout_capture.cpp: standard output sent to a temporary file for a while.
#include "tests/support/stdout_capture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// Points descriptor 1 at a temporary file while the code runs, then restores it and reads the file
// back.
std::string capture_stdout(const std::function<void()>& code) {
  // Text buffered earlier must leave first, or it would land in the capture.
  std::fflush(stdout);
  std::FILE* file = std::tmpfile();
  const int saved = dup(1);
  if (!file || saved < 0 || dup2(fileno(file), 1) < 0) std::abort();
  code();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string bytes;
  std::rewind(file);
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}
