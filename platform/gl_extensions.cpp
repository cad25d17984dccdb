// platform/gl_extensions.cpp: the GL extension entry points, found through gl_lookup.
#include "platform/gl_extensions.h"

#include "platform/gl_lookup.h"

// Both stay null until their lookup below succeeds; a later lookup that fails sets null again.
PFNGLBLENDCOLOREXTPROC ext_glBlendColorEXT = nullptr;
PFNGLWINDOWPOS2IARBPROC ext_glWindowPos2iARB = nullptr;

bool gl_find_blend_colour() {
  // gl_lookup answers null unless the driver lists the extension, whatever address the function
  // name alone might give.
  ext_glBlendColorEXT =
      reinterpret_cast<PFNGLBLENDCOLOREXTPROC>(gl_lookup("glBlendColorEXT", "GL_EXT_blend_color"));
  return ext_glBlendColorEXT != nullptr;
}

bool gl_find_window_pos() {
  ext_glWindowPos2iARB = reinterpret_cast<PFNGLWINDOWPOS2IARBPROC>(
      gl_lookup("glWindowPos2iARB", "GL_ARB_window_pos"));
  return ext_glWindowPos2iARB != nullptr;
}
