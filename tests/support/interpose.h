// tests/support/interpose.h: a test's own function in place of a library's, which still reaches
// the original. On Linux the dynamic linker finds the test's first and the original next; on
// Windows, linked statically, the test is linked with --wrap=NAME (nuvra_interpose in
// tests/CMakeLists.txt), so that every call of NAME comes to __wrap_NAME and __real_NAME is the
// library's.
//   NUVRA_ORIGINAL_OF(TTF_RenderUTF8_Blended);   // at file scope
//   extern "C" SDL_Surface* NUVRA_REPLACED(TTF_RenderUTF8_Blended)(TTF_Font* font, ...) {
//     static const auto render = NUVRA_ORIGINAL(TTF_RenderUTF8_Blended); ...
#pragma once

#ifdef _WIN32
#define NUVRA_ORIGINAL_OF(name) extern "C" decltype(name) __real_##name
#define NUVRA_REPLACED(name) __wrap_##name
#define NUVRA_ORIGINAL(name) (&__real_##name)
#else
#include <dlfcn.h>
#define NUVRA_ORIGINAL_OF(name) static_assert(true)
#define NUVRA_REPLACED(name) name
#define NUVRA_ORIGINAL(name) reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name))
#endif
