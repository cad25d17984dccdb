// tests/support/windows_compat.h: the POSIX calls the tests use that mingw-w64 lacks. The
// Windows build includes it in every test source first.
#pragma once
#ifdef _WIN32
#include <direct.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>

// Like POSIX: replaces the trailing XXXXXX of `pattern` and makes that folder; null on failure.
inline char* mkdtemp(char* pattern) {
  if (_mktemp_s(pattern, strlen(pattern) + 1) != 0) return nullptr;
  return _mkdir(pattern) == 0 ? pattern : nullptr;
}
#endif
