// platform/windows.h: <windows.h> for the platform layer's Windows side, and only for it.
#pragma once
#ifdef _WIN32

// The build defines these so that GL/gl.h does without <windows.h>; here it gives its own.
#undef APIENTRY
#undef WINGDIAPI
#undef CALLBACK
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
