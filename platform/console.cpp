// platform/console.cpp: the terminal that started the program is the console on Linux; Windows
// gets a console window of its own.
#include "platform/console.h"

#include <cstdio>

#ifdef _WIN32
#include "platform/windows.h"

#include <vector>
#endif

void console_take_streams() {
#ifdef _WIN32
  FreeConsole();
  if (AllocConsole()) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
  }
#endif
  // Must run before anything is written to either stream.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

#ifdef _WIN32
std::string console_text() {
  // Its own handle: standard output may have been sent elsewhere since.
  HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
  if (console == INVALID_HANDLE_VALUE) return {};
  std::string text;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(console, &info) && info.dwSize.X > 0) {
    std::vector<char> row(size_t(info.dwSize.X));
    size_t kept = 0;  // the length of text up to its last row that was not blank
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
      DWORD got = 0;
      if (!ReadConsoleOutputCharacterA(console, row.data(), DWORD(row.size()), {0, y}, &got))
        break;
      while (got > 0 && row[got - 1] == ' ') --got;
      text.append(row.data(), got);
      text += '\n';
      if (got > 0) kept = text.size();
    }
    text.resize(kept);
  }
  CloseHandle(console);
  return text;
}
#endif
