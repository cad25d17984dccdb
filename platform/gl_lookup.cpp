// platform/gl_lookup.cpp: GL extension functions through SDL, checked against the driver's list.
#include "platform/gl_lookup.h"

#include <GL/gl.h>
#include <SDL.h>

#include <string_view>

namespace {

// Whole space-separated names only: "GL_EXT_blend" must not match "GL_EXT_blend_color".
bool driver_lists(std::string_view extension) {
  const auto* listed = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!listed || extension.empty()) return false;
  std::string_view rest(listed);
  while (!rest.empty()) {
    const size_t end = rest.find(' ');
    if (rest.substr(0, end) == extension) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

void* gl_lookup(const char* function, const char* extension) {
  if (!driver_lists(extension)) return nullptr;
  return SDL_GL_GetProcAddress(function);
}
