// tests/support/window.cpp: real windows and reading their pixels.
#include "tests/support/window.h"

#include <GL/gl.h>
#include <SDL.h>
#ifndef _WIN32
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdio>

#include "nuvra.h"
#ifdef _WIN32
#include "platform/window_frame.h"
#endif

// "Nuvra System 초기화 중.....완료"
const char kStartupLine[] = "Nuvra System \xc3\xca\xb1\xe2\xc8\xad \xc1\xdf.....\xbf\xcf\xb7\xe1\n";

void PrintTo(const Rgba& colour, std::ostream* out) {
  *out << "rgba(" << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ", "
       << int(colour.a) << ")";
}

void start_system_quietly() {
  // GoogleTest allows one capture of stdout at a time, so no caller may have its own running here.
  testing::internal::CaptureStdout();
  create_system();
  // Ends the capture and drops the text; without this call stdout would stay redirected.
  testing::internal::GetCapturedStdout();
}

std::string open_test_window(int width, int height) {
  testing::internal::CaptureStdout();
  create_system();
  open_window(width, height, 32);
  return testing::internal::GetCapturedStdout();
}

void stop_frame_rate_tick() { SDL_QuitSubSystem(SDL_INIT_TIMER); }

std::vector<Rgba> pixels_in(int x, int y, int width, int height) {
  std::vector<Rgba> gl_rows(size_t(width) * size_t(height));
  // gl_rows holds exactly width * height pixels, so GL must not pad rows; an alignment of 8 would
  // pad odd widths.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL counts rows from the bottom edge.
  const int bottom = system_get_screen_height(g_system) - y - height;
  // On a screen 600 rows high, y = 50 and height = 100 give bottom = 450, the box's lowest row.
  glReadPixels(x, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, gl_rows.data());
  std::vector<Rgba> rows;
  rows.reserve(gl_rows.size());
  // GL returned the bottom row first, so copying from the last row back puts the top one first:
  // with width 3 and height 2, elements 3 to 5 go before 0 to 2.
  for (int row = height - 1; row >= 0; --row)
    rows.insert(rows.end(), gl_rows.begin() + row * width, gl_rows.begin() + (row + 1) * width);
  return rows;
}

Rgba pixel_at(int x, int y) { return pixels_in(x, y, 1, 1).front(); }

std::vector<int> viewport() {
  std::vector<int> box(4);
  glGetIntegerv(GL_VIEWPORT, box.data());
  return box;
}

void take_new_window_size() { SDL_GL_SwapBuffers(); }

std::string size_lock() {
#ifdef _WIN32
  return window_size_lock();
#else
  SDL_SysWMinfo info;
  // SDL_GetWMInfo checks this version and fails if it is not filled in.
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1) return "no window information";
  // The window the window manager handles, not the one classic SDL draws into; sdl12-compat has
  // one window for both and names it only as the window.
  const Window managed = info.info.x11.wmwindow ? info.info.x11.wmwindow : info.info.x11.window;
  // The display connection is SDL's own, so Xlib is called only under its lock, released before
  // any return below.
  if (info.info.x11.lock_func) info.info.x11.lock_func();
  XSizeHints hints{};
  long supplied = 0;
  const Status got = XGetWMNormalHints(info.info.x11.display, managed, &hints, &supplied);
  if (info.info.x11.unlock_func) info.info.x11.unlock_func();
  if (!got) return "";  // no hints: any size
  const long both = PMinSize | PMaxSize;
  if ((hints.flags & both) != both) return "";
  // One fixed dimension is enough to count as pinned: 800 to 800 by 100 to 600 is still reported.
  if (hints.min_width != hints.max_width && hints.min_height != hints.max_height) return "";
  return "pinned from " + std::to_string(hints.min_width) + " x " +
         std::to_string(hints.min_height) + " to " + std::to_string(hints.max_width) + " x " +
         std::to_string(hints.max_height);
#endif
}

int say_ready_and_wait_for_quit() {
  std::fputs("ready\n", stdout);
  // A piped stdout is buffered in full, so without the flush a waiting parent would not see the
  // line.
  std::fflush(stdout);
  SDL_Event event;
  while (SDL_WaitEvent(&event))
    if (event.type == SDL_QUIT) return 0;
  return 3;
}

void WindowTest::SetUp() { report_ = open_test_window(); }

void keep_libraries_loaded() {
#ifndef _WIN32
  dl_iterate_phdr(
      [](dl_phdr_info* library, size_t, void*) {
        // The main program is listed with an empty name. RTLD_NOLOAD loads nothing new, and
        // RTLD_NODELETE marks the library already there as never to be unloaded.
        if (library->dlpi_name && library->dlpi_name[0])
          dlopen(library->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

void WindowTest::TearDown() {
  // Comes first because RTLD_NOLOAD cannot find a library that the shutdown has already unloaded.
  keep_libraries_loaded();
  shutdown_system();
}
