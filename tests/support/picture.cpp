// tests/support/picture.cpp: image files through SDL_image.
#include "tests/support/picture.h"

#include <SDL_image.h>

#include <cstring>

// Pixels are stored row by row from the top, so the one at (x, y) has index y * width + x.
Picture picture_from_surface(SDL_Surface* surface) {
  Picture picture;
  picture.width = surface->w;
  picture.height = surface->h;
  picture.bits_per_pixel = surface->format->BitsPerPixel;
  picture.has_alpha = surface->format->Amask != 0;
  const int bytes = surface->format->BytesPerPixel;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    // Rows are pitch bytes apart, which can be more than w * bytes because of padding.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      // Pixels of 3 bytes are not aligned; the value is taken in the machine's byte order.
      Uint32 value = 0;
      std::memcpy(&value, row + x * bytes, size_t(bytes));
      Rgba p;
      // For a format without an alpha mask SDL reports an alpha of 255.
      SDL_GetRGBA(value, surface->format, &p.r, &p.g, &p.b, &p.a);
      picture.pixels.push_back(p);
    }
  }
  SDL_UnlockSurface(surface);
  return picture;
}

Picture load_picture(const std::string& path) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  // An unreadable file gives a default Picture and no error, so callers have to check the result.
  if (!surface) return {};
  Picture picture = picture_from_surface(surface);
  // The pixels were copied, so the picture outlives the surface.
  SDL_FreeSurface(surface);
  return picture;
}
