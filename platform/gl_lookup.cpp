// platform/gl_lookup.cpp: GL extension functions through SDL (wglGetProcAddress on Windows),
// checked against the driver's list.
#include "platform/gl_lookup.h"

#ifdef _WIN32
#define GL_GLEXT_PROTOTYPES
#include "platform/windows.h"
#include <GL/gl.h>
#include <GL/glext.h>
#else
#include <GL/gl.h>
#include <SDL.h>
#endif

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
#ifdef _WIN32
  return reinterpret_cast<void*>(wglGetProcAddress(function));
#else
  return SDL_GL_GetProcAddress(function);
#endif
}

#ifdef _WIN32
// Windows' opengl32 exports GL 1.1 alone. The later core functions the framework calls are
// defined here and looked up in the driver at their first call, which has a current context;
// on a driver without one a call does nothing, where a call through null would crash.
namespace {

template <typename Function>
Function driver_entry(Function& kept, const char* name, const char* arb_name) {
  if (!kept) {
    for (const char* candidate : {name, arb_name}) {
      // Some drivers answer a missing name with 1, 2, 3 or -1 instead of null.
      const auto found = reinterpret_cast<intptr_t>(wglGetProcAddress(candidate));
      if (found > 3 || found < -1) {
        kept = reinterpret_cast<Function>(found);
        break;
      }
    }
  }
  return kept;
}

}  // namespace

extern "C" {

void APIENTRY glGenBuffers(GLsizei n, GLuint* buffers) {
  static PFNGLGENBUFFERSPROC kept;
  if (auto call = driver_entry(kept, "glGenBuffers", "glGenBuffersARB")) call(n, buffers);
}

void APIENTRY glDeleteBuffers(GLsizei n, const GLuint* buffers) {
  static PFNGLDELETEBUFFERSPROC kept;
  if (auto call = driver_entry(kept, "glDeleteBuffers", "glDeleteBuffersARB")) call(n, buffers);
}

void APIENTRY glBindBuffer(GLenum target, GLuint buffer) {
  static PFNGLBINDBUFFERPROC kept;
  if (auto call = driver_entry(kept, "glBindBuffer", "glBindBufferARB")) call(target, buffer);
}

void APIENTRY glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  static PFNGLBUFFERDATAPROC kept;
  if (auto call = driver_entry(kept, "glBufferData", "glBufferDataARB"))
    call(target, size, data, usage);
}

void APIENTRY glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
  static PFNGLBUFFERSUBDATAPROC kept;
  if (auto call = driver_entry(kept, "glBufferSubData", "glBufferSubDataARB"))
    call(target, offset, size, data);
}

void APIENTRY glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count,
                                  GLenum type, const void* indices) {
  static PFNGLDRAWRANGEELEMENTSPROC kept;
  if (auto call = driver_entry(kept, "glDrawRangeElements", "glDrawRangeElementsEXT"))
    call(mode, start, end, count, type, indices);
}

}  // extern "C"
#endif
