// platform/console.cpp: the terminal that started the program is the console on Linux; Windows
// gets a console window of its own.
#include "platform/console.h"

#include <cstdio>

#ifdef _WIN32
#include "platform/windows.h"

#include <io.h>

#include <vector>
#endif

void console_take_streams() {
#ifdef _WIN32
  // Wine starts the new console's host as a child that inherits the streams' handles (stdout.txt
  // and stderr.txt, as SDL's main wrapper left them) and holds them while the console lasts, so
  // the wrapper could not remove them at exit.
  for (int stream : {1, 2}) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(stream));
    if (handle != INVALID_HANDLE_VALUE) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
  }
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
    for (SHORT y = 0; y < info.dwCursorPosition.Y; ++y) {
      DWORD got = 0;
      if (!ReadConsoleOutputCharacterA(console, row.data(), DWORD(row.size()), {0, y}, &got))
        break;
      while (got > 0 && row[got - 1] == ' ') --got;
      text.append(row.data(), got);
      text += '\n';
    }
  }
  CloseHandle(console);
  return text;
}

bool console_attach(unsigned long process_id) {
  FreeConsole();
  return AttachConsole(DWORD(process_id));
}

void console_place_window(int x, int y) {
  if (HWND window = GetConsoleWindow())
    SetWindowPos(window, HWND_BOTTOM, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}
#endif
