// platform/gl_lookup.h (internal): finds a GL extension function, or null when the driver lacks it.
#pragma once

// Needs a current context. Null unless the driver lists `extension` in GL_EXTENSIONS: a bare
// name lookup answers with a stub for any name.
void* gl_lookup(const char* function, const char* extension);
