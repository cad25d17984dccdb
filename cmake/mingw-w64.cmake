# Cross-building for Windows x86_64 with Debian's mingw-w64, the posix-threads flavour (the C++
# standard library's threads need it):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DNUVRA_WINDOWS_PREFIX=/where/the/libraries/are
# NUVRA_WINDOWS_PREFIX holds SDL, SDL_ttf, SDL_image and theirs, built for Windows (scripts/windows
# builds them); their pkg-config files are the only ones read, and every program is linked
# statically, so it runs without DLLs beside it. The tests run under Wine through run_test.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(NUVRA_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${NUVRA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NUVRA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${NUVRA_MINGW}-windres)

set(NUVRA_WINDOWS_PREFIX "" CACHE PATH "Prefix of the Windows builds of the libraries")
set(CMAKE_FIND_ROOT_PATH /usr/${NUVRA_MINGW} ${NUVRA_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The libraries are static: pkg-config names their own dependencies too. The try-compile
# projects read this file again without the prefix, in the same process.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NUVRA_WINDOWS_PREFIX)
if(NUVRA_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${NUVRA_WINDOWS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(PKG_CONFIG_ARGN --static)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Programs of the build itself (the image painter) run under Wine.
find_program(NUVRA_WINE wine)
if(NUVRA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NUVRA_WINE})
endif()
