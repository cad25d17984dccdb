// core/window.cpp: the window, its projection, the GL report with the extension lookup, and the
// small window services.
#include "core/window.h"

#include <GL/glu.h>
#include <SDL.h>

#include <cstdio>

#include "core/system.h"
#include "objects/placement.h"
#include "platform/gl_extensions.h"
#include "render/pass_cache.h"

namespace {

constexpr Uint32 kWindowFlags = SDL_HWSURFACE | SDL_OPENGLBLIT | SDL_RESIZABLE;
// sdl12-compat refuses SDL_OPENGLBLIT on drivers without non-power-of-two textures; nothing here
// blits through the screen surface, so a plain GL window serves as well.
constexpr Uint32 kPlainGlWindowFlags = SDL_OPENGL | SDL_RESIZABLE;

// The flags of the mode the window was opened with, for its resizes: sdl12-compat leaves
// SDL_RESIZABLE out of the surface's flags, and handing those back would pin the window's size.
// SDL 1.2 has one window per process.
Uint32 opened_flags = kWindowFlags;

constexpr char kWindowFailed[] = "윈도우 창 생성에 실패 했습니다.";

// The GL report, CP949 bytes.
// "\nOpenGL 초기화 실행 ======="
constexpr char kGlStarting[] = "\nOpenGL \xc3\xca\xb1\xe2\xc8\xad \xbd\xc7\xc7\xe0 =======";
// "\nOpenGL 확장 초기화 실행 ======="
constexpr char kExtensionsStarting[] =
    "\nOpenGL \xc8\xae\xc0\xe5 \xc3\xca\xb1\xe2\xc8\xad \xbd\xc7\xc7\xe0 =======";
// "glBlendColor 함수 확장 중....."
constexpr char kBlendColorLooking[] =
    "glBlendColor \xc7\xd4\xbc\xf6 \xc8\xae\xc0\xe5 \xc1\xdf.....";
// "glBlendColorEXT 확장을 지원하지 않습니다. 다른 함수로 대체 됩니다."
constexpr char kBlendColorMissing[] =
    "glBlendColorEXT \xc8\xae\xc0\xe5\xc0\xbb \xc1\xf6\xbf\xf8\xc7\xcf\xc1\xf6 "
    "\xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9. \xb4\xd9\xb8\xa5 \xc7\xd4\xbc\xf6\xb7\xce "
    "\xb4\xeb\xc3\xbc \xb5\xcb\xb4\xcf\xb4\xd9.";
// "glWindowPos 함수 확장 중....."
constexpr char kWindowPosLooking[] = "glWindowPos \xc7\xd4\xbc\xf6 \xc8\xae\xc0\xe5 \xc1\xdf.....";
// "glWindowPos2iARB 확장을 지원하지 않습니다. 다른 함수로 대체 됩니다."
constexpr char kWindowPosMissing[] =
    "glWindowPos2iARB \xc8\xae\xc0\xe5\xc0\xbb \xc1\xf6\xbf\xf8\xc7\xcf\xc1\xf6 "
    "\xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9. \xb4\xd9\xb8\xa5 \xc7\xd4\xbc\xf6\xb7\xce "
    "\xb4\xeb\xc3\xbc \xb5\xcb\xb4\xcf\xb4\xd9.";
// "완료!"
constexpr char kLookedUp[] = "\xbf\xcf\xb7\xe1!";

const char* gl_text(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

void put_line(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
}

// The projection follows the surface SDL gave: for a zero width or height SDL keeps the current
// one, and drawing must match what is on screen. Anchored objects follow the same size.
void project_onto_screen(NuvraSystem* system) {
  system_set_projection(system, system->screen->w, system->screen->h);
  objects_window_resized(&system->objects, uint16_t(system->screen->w),
                         uint16_t(system->screen->h));
  ++system->objects.draw_changes;
}

// SDL reads it when it sets the next video mode; a driver without swap control ignores it.
void apply_swap_interval(NuvraSystem* system) {
  if (system->swap_interval_set) SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, system->swap_interval);
}

}  // namespace

void system_open_window(NuvraSystem* system, uint16_t width, uint16_t height, uint8_t bpp) {
  // What the drawing pass keeps belongs to the old window's context, still current: deleted now,
  // since a window opened again may come with a new context, and otherwise stays unused.
  if (system->screen) render_cache_release();
  apply_swap_interval(system);
  opened_flags = kWindowFlags;
  system->screen = SDL_SetVideoMode(width, height, bpp, opened_flags);
  if (!system->screen) {
    opened_flags = kPlainGlWindowFlags;
    system->screen = SDL_SetVideoMode(width, height, bpp, opened_flags);
  }
  if (!system->screen) halt_with_message(kWindowFailed);
  // Entries type the characters key downs carry.
  SDL_EnableUNICODE(1);
  project_onto_screen(system);
}

void open_window(int width, int height, int bpp) {
  system_open_window(g_system, uint16_t(width), uint16_t(height), uint8_t(bpp));
  put_line(kGlStarting);
  std::printf("OpenGL %s\n\n", gl_text(GL_VERSION));
  std::printf("Extension List -------------------\n%s\n", gl_text(GL_EXTENSIONS));
  put_line(kExtensionsStarting);

  std::fputs(kBlendColorLooking, stdout);
  if (!gl_find_blend_colour()) put_line(kBlendColorMissing);
  put_line(kLookedUp);

  std::fputs(kWindowPosLooking, stdout);
  if (!gl_find_window_pos()) put_line(kWindowPosMissing);
  // Looked up for the report only: drawing always blends without a constant colour.
  ext_glBlendColorEXT = nullptr;
  put_line(kLookedUp);
}

void system_set_projection(NuvraSystem*, int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0, width, 0, height);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void system_resize_window(NuvraSystem* system, uint16_t width, uint16_t height) {
  // Read before the call: SDL reuses or frees the old surface while it sets the new mode.
  const int old_width = system->screen->w;
  const int old_height = system->screen->h;
  const int bpp = system->screen->format->BitsPerPixel;
  // A zero would give the desktop's size on sdl12-compat; classic SDL keeps the current one.
  if (width == 0) width = uint16_t(old_width);
  if (height == 0) height = uint16_t(old_height);
  apply_swap_interval(system);
  system->screen = SDL_SetVideoMode(width, height, bpp, opened_flags);
  // Drawing reads the screen every frame, so a refused size falls back to the old one.
  if (!system->screen)
    system->screen = SDL_SetVideoMode(old_width, old_height, bpp, opened_flags);
  if (!system->screen) halt_with_message(kWindowFailed);
  project_onto_screen(system);
}

void system_set_swap_interval(NuvraSystem* system, int frames) {
  system->swap_interval = frames < 0 ? 0 : frames;
  system->swap_interval_set = 1;
}

void set_swap_interval(int frames) { system_set_swap_interval(g_system, frames); }

void set_clear_colour(int red, int green, int blue, int alpha) {
  if (g_system) ++g_system->objects.draw_changes;
  glClearColor(uint8_t(red) / 255.0f, uint8_t(green) / 255.0f, uint8_t(blue) / 255.0f,
               uint8_t(alpha) / 255.0f);
}

void system_clear_screen(NuvraSystem*) { glClear(GL_COLOR_BUFFER_BIT); }

void clear_screen() { system_clear_screen(g_system); }

void set_caption(const char* text) { SDL_WM_SetCaption(text, text); }

void show_fps_in_caption() {
  char text[sizeof g_system->fps_text];
  system_copy_fps_text(g_system, text);
  set_caption(text);
}

int system_get_screen_width(NuvraSystem* system) { return system->screen->w; }

int system_get_screen_height(NuvraSystem* system) { return system->screen->h; }
