// platform/gl_extensions.h: the GL extension entry points the window looks up and drawing calls.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

extern PFNGLBLENDCOLOREXTPROC  ext_glBlendColorEXT;   // null when absent
extern PFNGLWINDOWPOS2IARBPROC ext_glWindowPos2iARB;  // null when absent

// Each looks its entry point up in the current context: true when the driver offers it.
bool gl_find_blend_colour();
bool gl_find_window_pos();
