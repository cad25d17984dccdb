// platform/window_frame.cpp (Windows): the style of SDL's window.
#ifdef _WIN32
#include "platform/window_frame.h"

#include "platform/windows.h"

#include <SDL.h>
#include <SDL_syswm.h>

std::string window_size_lock() {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the structure, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1) return "no window information";
  const LONG_PTR style = GetWindowLongPtrA(info.window, GWL_STYLE);
  // A window lacking both styles reports only the border.
  if (!(style & WS_THICKFRAME)) return "no sizing border";
  if (!(style & WS_MAXIMIZEBOX)) return "no maximise box";
  return "";
}
#endif
