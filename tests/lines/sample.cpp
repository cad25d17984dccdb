// tests/lines/sample.cpp: what scripts/check_lines.cmake counts, 7 lines of code. Never built.
#include <cstdio>

/* A comment over
   several lines; [with brackets] and \ backslashes. */
int values[] = {1, 2, 3};  // counts: code before a comment

/* counts: code after a comment */ int other = 4;
int main() {
  // does not count

  std::printf("[%d; %d]\n", values[0], other);
  /* does not count */
  return 0; /* counts */
}
