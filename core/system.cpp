// core/system.cpp: the system record, start-up, the frame-rate tick and shut-down.
#include "core/system.h"

#include <SDL_ttf.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/font.h"
#include "objects/pools.h"
#include "render/pass_cache.h"

NuvraSystem* g_system = nullptr;

namespace {

// Start-up texts, CP949 bytes.
// "Nuvra System 초기화 중....."
constexpr char kStarting[] = "Nuvra System \xc3\xca\xb1\xe2\xc8\xad \xc1\xdf.....";
// "완료"
constexpr char kDone[] = "\xbf\xcf\xb7\xe1";
// "NuvraSystem 초기화에 실패 했습니다."
constexpr char kAllocFailed[] =
    "NuvraSystem \xc3\xca\xb1\xe2\xc8\xad\xbf\xa1 \xbd\xc7\xc6\xd0 \xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9.";
// "\nSDL_Init 함수에서 에러가 발생 했습니다."
constexpr char kSdlInitFailed[] =
    "\nSDL_Init \xc7\xd4\xbc\xf6\xbf\xa1\xbc\xad \xbf\xa1\xb7\xaf\xb0\xa1 \xb9\xdf\xbb\xfd "
    "\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9.";
// "\nSDL_ttf 초기화에 실패 했습니다."
constexpr char kTtfInitFailed[] =
    "\nSDL_ttf \xc3\xca\xb1\xe2\xc8\xad\xbf\xa1 \xbd\xc7\xc6\xd0 \xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9.";
// "font 로드에 실패 했습니다.", CP949 like the rest of start-up; the font setters' failure says
// the same in UTF-8 (core/font.cpp).
constexpr char kFontFailed[] =
    "font \xb7\xce\xb5\xe5\xbf\xa1 \xbd\xc7\xc6\xd0 \xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9.";
// "\nSDL 에서 타이머를 생성하지 못했습니다."
constexpr char kTimerFailed[] =
    "\nSDL \xbf\xa1\xbc\xad \xc5\xb8\xc0\xcc\xb8\xd3\xb8\xa6 \xbb\xfd\xbc\xba\xc7\xcf\xc1\xf6 "
    "\xb8\xf8\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9.";

// A reader of fps_text gets the old or the new text whole, never a mixture.
std::mutex fps_text_lock;

// From create_system to the shut-down of the system it made.
bool g_system_running = false;

}  // namespace

int create_system() {
  // A second system would take g_system, and with it the application's window and objects.
  if (g_system_running) return 1;
  std::fputs(kStarting, stdout);
  g_system = static_cast<NuvraSystem*>(std::calloc(1, sizeof(NuvraSystem)));
  if (!g_system) halt_with_message(kAllocFailed);
  system_init(g_system);
  g_system_running = true;
  std::fputs(kDone, stdout);
  std::fputc('\n', stdout);
  return 1;
}

void system_init(NuvraSystem* system) {
  std::memset(static_cast<void*>(system), 0, sizeof *system);
  // sdl12-compat would otherwise draw every GL frame offscreen and scale it onto the window at
  // each swap, about a millisecond a frame, for a window that is never scaled. A user's own
  // choice stands; classic SDL ignores the variable.
  static char no_gl_scaling[] = "SDL12COMPAT_OPENGL_SCALING=0";
  if (!std::getenv("SDL12COMPAT_OPENGL_SCALING")) putenv(no_gl_scaling);
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) halt_with_message(kSdlInitFailed);
  if (TTF_Init() != 0) halt_with_message(kTtfInitFailed);
  objects_init(&system->objects);
  // The first pass of the process draws in every mode.
  system->redraw_requested = 1;
  // The timer runs until SDL shuts down, so its identifier is not kept.
  if (!SDL_AddTimer(1000, fps_timer_tick, system)) halt_with_message(kTimerFailed);
  std::atomic_ref(system->frame_count).store(0);
  std::atomic_ref(system->fps).store(0);
}

Uint32 fps_timer_tick(Uint32 interval, void* param) {
  auto* system = static_cast<NuvraSystem*>(param);
  // One exchange, so every frame counts in exactly one period.
  const uint32_t frames = std::atomic_ref(system->frame_count).exchange(0);
  std::atomic_ref(system->fps).store(frames);
  char text[sizeof system->fps_text];
  std::snprintf(text, sizeof text, "%u / 60 fps", unsigned(frames));
  const std::lock_guard hold(fps_text_lock);
  std::memcpy(system->fps_text, text, sizeof text);
  return interval;
}

void objects_init(ObjectManager* objects) {
  objects_lay_pools(objects);
  objects->font_size = DEFAULT_FONT_SIZE;
  objects->font = TTF_OpenFont(DEFAULT_FONT_PATH, DEFAULT_FONT_SIZE);
  if (!objects->font) halt_with_message(kFontFailed);
  objects_number_font(objects);
}

void system_shutdown(NuvraSystem* system) {
  if (system == g_system) g_system_running = false;
  // While the window's GL context still exists.
  render_cache_release();
  objects_close_fonts(&system->objects);
  TTF_Quit();
  SDL_Quit();
}

void shutdown_system() { system_shutdown(g_system); }

void halt_with_message(const char* message) {
  std::fputs(message, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  std::getchar();
  std::exit(1);
}

void system_count_frame(NuvraSystem* system) {
  std::atomic_ref(system->frame_count).fetch_add(1);
}

void system_copy_fps_text(NuvraSystem* system, char (&out)[32]) {
  const std::lock_guard hold(fps_text_lock);
  std::memcpy(out, system->fps_text, sizeof out);
}
